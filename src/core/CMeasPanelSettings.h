#pragma once
// What the measurement panel keeps in a measurement setup: the ten button captions, the folder
// that holds the snapshot files and, per button, the name of its snapshot file. The bar owns one
// of these; the setup writer and reader of the main window call Write and Read at the panel's
// place in the section, so these lines stay where older setups have them.
#include <array>
#include <iosfwd>

#include "platform/CString.h"

class CMeasPanelSettings {
public:
    static constexpr int kButtons = 10;

    CMeasPanelSettings();

    // Caption of button n (0..9); any other n gives "" (the plot asks for curve titles with the
    // snapshot number of whatever measurement it draws).
    CString GetCaption(int n) const;
    void SetCaption(int n, const CString& caption);

    // The folder as stored (may begin with "$(Setups)"); empty means the default.
    CString folder;
    // The folder as it opens here: "$(Setups)" expanded, an empty setting replaced by the
    // default, always with a trailing "/".
    CString GetFolderPath() const;
    static CString DefaultFolder();   // "$(Setups)MeasurementPanel\"
    // An empty setting becomes the default; every missing level of the folder is made. True when
    // the folder exists afterwards.
    bool EnsureFolder();

    // The name of button n's snapshot file, "" when it holds none.
    CString GetFileName(int n) const;
    void SetFileName(int n, const CString& name);

    // The file a new snapshot of button n is saved to: its caption with path separators and
    // drive colons made harmless, then ".tvx". Captions come from setups other people wrote, so
    // "L/R" or "..\..\x" must not name a folder.
    CString SnapshotFileName(int n) const;
    // The file button n's snapshot opens from: only the name part of the stored name is used,
    // inside the panel folder, so a stored name cannot point outside it. "" when none is stored.
    CString SnapshotPath(int n) const;

    // True when button n's caption equals, ignoring case, that of an earlier button: both would
    // save to the same file, so the later one is not offered.
    bool SharesCaptionWithEarlier(int n) const;

    // "Snapshots_Dir", "Snapshots_CaptionCount" (10) and the ten captions.
    bool WriteCaptions(std::ostream& os) const;
    // Positional (the key words are not compared). A count above ten: the surplus lines are read
    // and dropped so the next reader starts on its own line; below ten the remaining captions
    // stay. Throws InvalidConfigFileException when the stream fails.
    void ReadCaptions(std::istream& is);
    // "SnapshotsBar_FilenameCount" (10) and the ten file names; read as the captions are.
    bool WriteFileNames(std::ostream& os) const;
    void ReadFileNames(std::istream& is);

private:
    std::array<CString, kButtons> m_captions;
    std::array<CString, kButtons> m_fileNames;
};
