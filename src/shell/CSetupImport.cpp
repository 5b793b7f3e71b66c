#include "shell/CSetupImport.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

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

// A name beside `target` that no file holds yet: ".<name>.<what>-XXXXXX", made as an empty file.
bool makeHiddenName(const fs::path& target, const char* what, fs::path& made, std::error_code& ec)
{
    std::string pattern = (target.parent_path() / ("." + target.filename().string() + "." + what + "-XXXXXX")).string();
    const int fd = mkstemp(pattern.data());
    if (fd < 0) {
        ec.assign(errno, std::generic_category());
        made.clear();
        return false;
    }
    close(fd);
    made = pattern;
    ec.clear();
    return true;
}

// What an import changed, undone in reverse unless it was committed: files placed go, the files
// they replaced come back, staged copies and the folders made for them go.
struct Rollback {
    std::vector<fs::path> folders;                           // made, outermost first
    std::vector<fs::path> staged;                            // copies beside their targets
    std::vector<std::pair<fs::path, fs::path>> replaced;    // kept copy, original place
    std::vector<fs::path> placed;
    bool committed = false;

    bool makeFolders(const fs::path& folder, const std::string& root, std::error_code& ec)
    {
        std::vector<fs::path> missing;
        for (fs::path up = folder; up.string().size() > root.size() && !fs::exists(up, ec); up = up.parent_path())
            missing.push_back(up);
        for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
            if (!fs::create_directory(*it, ec) && ec)
                return false;
            folders.push_back(*it);
        }
        ec.clear();
        return true;
    }

    void commit()
    {
        committed = true;
        std::error_code ec;
        for (const auto& [kept, original] : replaced)
            fs::remove(kept, ec);
    }

    ~Rollback()
    {
        std::error_code ec;
        if (committed)
            return;
        for (auto it = placed.rbegin(); it != placed.rend(); ++it)
            fs::remove(*it, ec);
        for (auto it = replaced.rbegin(); it != replaced.rend(); ++it)
            fs::rename(it->first, it->second, ec);
        for (const fs::path& p : staged)
            if (!p.empty())
                fs::remove(p, ec);
        for (auto it = folders.rbegin(); it != folders.rend(); ++it)
            fs::remove(*it, ec);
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
    // Unpacked whole into a scratch folder first: nothing of a refused or damaged archive
    // reaches the setups.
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

    // Every file is first copied beside its target (so the last step is a rename on the target's
    // own file system, wherever a subfolder is mounted); a file it replaces is kept under a
    // hidden name until every file is in place. Any failure puts back what was there.
    Rollback undo;
    for (const auto& [from, to] : moves) {
        if (!undo.makeFolders(to.parent_path(), root, ec))
            return fail(to.string() + ": " + ec.message());
        fs::path staged;
        if (!makeHiddenName(to, "import", staged, ec))
            return fail(to.string() + ": " + ec.message());
        undo.staged.push_back(staged);
        fs::copy_file(from, staged, fs::copy_options::overwrite_existing, ec);
        if (ec)
            return fail(to.string() + ": " + ec.message());
    }
    for (size_t i = 0; i < moves.size(); ++i) {
        const fs::path& to = moves[i].second;
        if (fs::exists(fs::symlink_status(to, ec))) {
            fs::path kept;
            if (!makeHiddenName(to, "replaced", kept, ec))
                return fail(to.string() + ": " + ec.message());
            fs::rename(to, kept, ec);
            if (ec) {
                // The empty file that held the name goes too.
                std::error_code ignored;
                fs::remove(kept, ignored);
                return fail(to.string() + ": " + ec.message());
            }
            undo.replaced.emplace_back(kept, to);
        }
        fs::rename(undo.staged[i], to, ec);
        if (ec)
            return fail(to.string() + ": " + ec.message());
        undo.placed.push_back(to);
    }
    undo.commit();
    if (imported)
        for (const auto& [from, to] : moves)
            imported->push_back(fs::relative(to, root, ec).generic_string().c_str());
    return true;
}
