#pragma once
// Paths as the system stores them (setup files, measurement records, the profile) may use
// backslashes, may begin with "$(Setups)" and may differ in letter case from the names on disk,
// because they were written where file names are compared without case. This turns them into
// paths that open here. Paths made by the program itself use "/", and every helper accepts
// both separators.
#include <functional>
#include <string>

class StoredPath {
public:
    // The setups root, always with a trailing "/". The application installs a provider giving
    // the folder as stored (it may follow a dialog's setting); what the provider returns is not
    // expanded again. Without a provider it is AppFolders::dataDir().
    static std::string SetupsRoot();
    static void SetSetupsRootProvider(std::function<std::string()> provider);   // empty: default

    // A leading "$(Setups)\", "$(Setups)/" or "$(Setups)" (any letter case) replaced by the
    // setups root; any other path is returned unchanged. Nothing else is touched.
    static std::string ExpandSetupsMacro(const std::string& path);

    // Backslashes become "/", then every part of the path that does not exist as written is
    // looked up without regard to case in its folder (the first match in name order wins).
    // Parts that match nothing are kept as written, so a path to a new file stays usable.
    static std::string ToNative(const std::string& path);

    // ExpandSetupsMacro, then ToNative: the name under which a stored path is opened.
    static std::string Resolve(const std::string& path);

    // True when c separates path parts in a stored path ("/" or "\").
    static bool IsSeparator(char c) { return c == '/' || c == '\\'; }
};
