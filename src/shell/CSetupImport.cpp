#include "shell/CSetupImport.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/StoredPath.h"

namespace {

namespace fs = std::filesystem;

// The scratch folder goes when the import ends, whichever way.
struct ScratchFolder {
    fs::path path;
    ~ScratchFolder()
    {
        std::error_code ec;
        if (!path.empty())
            fs::remove_all(path, ec);
    }
};

}  // namespace

bool CSetupImport::Import(const CString& archive, const CString& setupsFolder, CString* error,
                          std::vector<CString>* imported, const ZipArchive::Progress& progress)
{
    const auto fail = [&](const std::string& why) {
        if (error)
            *error = why.c_str();
        return false;
    };
    std::string root = setupsFolder.str();
    if (root.empty() || root.back() != '/')
        root += '/';
    std::error_code ec;
    fs::create_directories(root, ec);
    // In the setups folder itself, so that the files are moved into place by renaming.
    std::string pattern = root + ".import-XXXXXX";
    if (!mkdtemp(pattern.data()))
        return fail("a scratch folder cannot be made in " + root);
    ScratchFolder scratch{pattern};

    std::vector<std::string> written;
    std::string why;
    if (!ZipArchive::ExtractAll(archive.str(), scratch.path.string(), progress, &written, &why))
        return fail(why);

    // Where each file goes (names matching folders that exist without regard to case land in
    // them); a file where a folder stands, or a folder where a file stands, is refused before
    // anything moves.
    std::vector<std::pair<fs::path, fs::path>> moves;
    for (const std::string& name : written) {
        const fs::path target = StoredPath::ToNative(root + name);
        if (fs::is_directory(fs::symlink_status(target, ec)))
            return fail(name + ": a folder of that name exists");
        for (fs::path up = target.parent_path(); up.string().size() > root.size(); up = up.parent_path())
            if (fs::exists(fs::symlink_status(up, ec)) && !fs::is_directory(up, ec))
                return fail(name + ": " + up.string() + " is not a folder");
        moves.emplace_back(scratch.path / name, target);
    }
    for (const auto& [from, to] : moves) {
        fs::create_directories(to.parent_path(), ec);
        if (ec)
            return fail(to.string() + ": " + ec.message());
        fs::rename(from, to, ec);
        if (ec)
            return fail(to.string() + ": " + ec.message());
        if (imported)
            imported->push_back(fs::relative(to, root, ec).generic_string().c_str());
    }
    return true;
}
