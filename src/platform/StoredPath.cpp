#include "platform/StoredPath.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

#include "platform/AppFolders.h"

namespace fs = std::filesystem;

namespace {

std::mutex& providerMutex()
{
    static std::mutex m;
    return m;
}

std::function<std::string()>& provider()
{
    static std::function<std::string()> p;
    return p;
}

bool equalNoCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

bool startsWithNoCase(const std::string& s, const std::string& prefix)
{
    return s.size() >= prefix.size() && equalNoCase(s.substr(0, prefix.size()), prefix);
}

// The entry of `folder` whose name equals `name` without regard to case; the first in name
// order when several do (a case-sensitive file system may hold both "A" and "a").
bool findNoCase(const fs::path& folder, const std::string& name, std::string& found)
{
    std::error_code ec;
    fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec);
    if (ec)
        return false;
    std::vector<std::string> hits;
    for (const fs::directory_entry& e : it) {
        const std::string n = e.path().filename().string();
        if (equalNoCase(n, name))
            hits.push_back(n);
    }
    if (hits.empty())
        return false;
    found = *std::min_element(hits.begin(), hits.end());
    return true;
}

}  // namespace

std::string StoredPath::SetupsRoot()
{
    std::function<std::string()> p;
    {
        std::lock_guard<std::mutex> lock(providerMutex());
        p = provider();
    }
    // Called outside the lock: the application's provider may expand paths itself.
    std::string root = p ? p() : std::string();
    if (root.empty())
        root = AppFolders::dataDir();
    std::replace(root.begin(), root.end(), '\\', '/');
    if (root.back() != '/')
        root += '/';
    return root;
}

void StoredPath::SetSetupsRootProvider(std::function<std::string()> p)
{
    std::lock_guard<std::mutex> lock(providerMutex());
    provider() = std::move(p);
}

std::string StoredPath::ExpandSetupsMacro(const std::string& path)
{
    static const std::string macro = "$(Setups)";
    if (!startsWithNoCase(path, macro))
        return path;
    size_t rest = macro.size();
    if (rest < path.size() && IsSeparator(path[rest]))
        ++rest;   // the root ends in a separator already
    return SetupsRoot() + path.substr(rest);
}

std::string StoredPath::ToNative(const std::string& path)
{
    std::string p = path;
    std::replace(p.begin(), p.end(), '\\', '/');
    std::error_code ec;
    if (p.empty() || fs::exists(fs::symlink_status(p, ec)))
        return p;

    // Walk the parts; the first one missing as written is looked up without case, and so on.
    const bool absolute = p[0] == '/';
    std::string built = absolute ? "/" : "";
    bool lost = false;   // once a part matches nothing, the rest cannot exist either
    size_t k = absolute ? 1 : 0;
    while (k <= p.size()) {
        size_t e = p.find('/', k);
        if (e == std::string::npos)
            e = p.size();
        std::string part = p.substr(k, e - k);
        const bool last = e == p.size();
        if (!part.empty() && part != "." && part != ".." && !lost) {
            const fs::path candidate = fs::path(built.empty() ? "." : built) / part;
            if (!fs::exists(fs::symlink_status(candidate, ec))) {
                std::string found;
                if (findNoCase(built.empty() ? fs::path(".") : fs::path(built), part, found))
                    part = found;
                else
                    lost = true;
            }
        }
        built += part;
        if (!last)
            built += '/';
        k = e + 1;
    }
    return built;
}

std::string StoredPath::Resolve(const std::string& path) { return ToNative(ExpandSetupsMacro(path)); }
