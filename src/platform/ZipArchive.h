#pragma once
// Zip archives over libzip, for moving setups between installations.
// Writing: the archive appears under its name only when every file was read and written (libzip
// writes a temporary file beside it and renames it on close); entries larger than 4 GiB or more
// than 65535 of them get zip64 records. A failure or a cancel leaves no file behind.
// Reading: names are checked before anything is written, and every entry is read whole, so a
// truncated archive or a damaged entry (CRC) is found before the caller moves anything.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class ZipArchive {
public:
    // Called with the fraction done (0..1); returning false cancels the operation.
    using Progress = std::function<bool(double fraction)>;

    struct Entry {
        std::string name;         // name in the archive, "/" separated, relative
        std::string sourcePath;   // the file it is read from
    };

    struct Item {
        std::string name;         // as stored in the archive
        uint64_t size = 0;
        bool directory = false;
        bool link = false;        // a symbolic link (Unix file type in the external attributes)
    };

    // Writes a new archive (an existing file of that name is an error). False with *error set;
    // no archive and no temporary file are left then.
    static bool Write(const std::string& archivePath, const std::vector<Entry>& entries, const Progress& progress,
                      std::string* error);

    // The archive's entries in stored order.
    static bool List(const std::string& archivePath, std::vector<Item>& items, std::string* error);

    // False for a name that would leave the folder it is unpacked into: empty, absolute ("/" or
    // "\" first), with a drive ("C:"), or with a ".." part ("/" and "\" both separate parts).
    static bool IsSafeName(const std::string& name);

    // Unpacks every entry below `folder` (an existing folder): refused before any write when an
    // entry's name is not safe or it is a link; each file is read whole and its CRC checked.
    // `written` receives the relative paths of the files made ("/" separated). On failure what
    // was written stays for the caller to remove (unpack into a scratch folder).
    static bool ExtractAll(const std::string& archivePath, const std::string& folder, const Progress& progress,
                           std::vector<std::string>* written, std::string* error);

    // The entry name with "\" turned into "/" and "./" parts dropped.
    static std::string NormalizeName(const std::string& name);
};
