/*
 * Stores and restores the measurement panel's ten button captions, its snapshot folder and the
 * snapshot file name of each button, and maps a button to the file its snapshot is saved to or
 * opened from. Every per-button accessor checks the index, so an index outside 0..9 gives an empty
 * text, gives false or changes nothing. Paths start from the stored folder, with the default used
 * when it is empty and "$(Setups)" expanded, and a stored file name is cut to its name part before
 * it is joined to that folder. Captions and file names are written as the count ten followed by
 * one line each, and both are read back by the same counted reader.
 */
#include "core/CMeasPanelSettings.h"

#include <istream>
#include <ostream>

#include "core/FileUtilities.h"
#include "core/PathUtilities.h"
#include "core/SetupLines.h"
#include "platform/StoredPath.h"

namespace {

bool inRange(int n) { return n >= 0 && n < CMeasPanelSettings::kButtons; }

// A count line and then that many value lines; only the first ten are kept.
void readCounted(std::istream& is, std::array<CString, CMeasPanelSettings::kButtons>& values)
{
    // A count of zero or less reads no value lines and leaves every value as it was; lines past
    // the tenth are still read, so the stream ends where the writer's block ended.
    const int count = ReadNextSetupInt(is);
    // The count sits on a line of its own; the values follow on the next lines.
    for (int i = 0; i < count; ++i) {
        CString value = ReadNextSetupString(is);
        if (i < CMeasPanelSettings::kButtons)
            values[static_cast<size_t>(i)] = value;
    }
}

CString namePart(const CString& stored)
{
    // cut ends at the last separator or drive colon; it stays -1 when there is none, so Mid(0)
    // keeps the whole text. For example, "C:a.tvx" gives "a.tvx".
    int cut = -1;
    for (int i = 0; i < stored.GetLength(); ++i)
        if (StoredPath::IsSeparator(stored[i]) || stored[i] == ':')
            cut = i;
    return stored.Mid(cut + 1);
}

}  // namespace

CMeasPanelSettings::CMeasPanelSettings()
{
    // The default captions are "1" to "10", so a fresh panel has ten distinct captions and
    // SharesCaptionWithEarlier is false for every button.
    for (int n = 0; n < kButtons; ++n)
        m_captions[static_cast<size_t>(n)] = IntToString(n + 1);
}

CString CMeasPanelSettings::GetCaption(int n) const
{
    return inRange(n) ? m_captions[static_cast<size_t>(n)] : CString();
}

void CMeasPanelSettings::SetCaption(int n, const CString& caption)
{
    if (inRange(n))
        m_captions[static_cast<size_t>(n)] = caption;
}

CString CMeasPanelSettings::GetFileName(int n) const
{
    return inRange(n) ? m_fileNames[static_cast<size_t>(n)] : CString();
}

void CMeasPanelSettings::SetFileName(int n, const CString& name)
{
    if (inRange(n))
        m_fileNames[static_cast<size_t>(n)] = name;
}

CString CMeasPanelSettings::DefaultFolder() { return CString("$(Setups)MeasurementPanel\\"); }

CString CMeasPanelSettings::GetFolderPath() const
{
    // The empty setting falls back to the default before "$(Setups)" is expanded, and backslashes
    // become '/' so that the trailing-separator check below only has to look for '/'.
    std::string path = StoredPath::ExpandSetupsMacro(static_cast<const char*>(folder.IsEmpty() ? DefaultFolder() : folder));
    for (char& c : path)
        if (c == '\\')
            c = '/';
    if (path.empty() || path.back() != '/')
        path += '/';
    return CString(path);
}

bool CMeasPanelSettings::EnsureFolder()
{
    if (folder.IsEmpty())
        folder = DefaultFolder();
    return CreateFolderPath(GetFolderPath());
}

CString CMeasPanelSettings::SnapshotFileName(int n) const
{
    CString name = GetCaption(n);
    MakeFileNameSafe(name);
    return name + ".tvx";
}

CString CMeasPanelSettings::SnapshotPath(int n) const
{
    const CString name = namePart(GetFileName(n));
    if (name.IsEmpty())
        return CString();
    return CString(StoredPath::ToNative(static_cast<const char*>(GetFolderPath() + name)));
}

bool CMeasPanelSettings::SharesCaptionWithEarlier(int n) const
{
    if (!inRange(n))
        return false;
    // Only earlier buttons are compared, so the first of several equal captions still counts as
    // its own. For example, with captions "A", "B", "a", button 2 gives true and button 0 gives
    // false.
    for (int m = 0; m < n; ++m)
        if (m_captions[static_cast<size_t>(m)].CompareNoCase(m_captions[static_cast<size_t>(n)]) == 0)
            return true;
    return false;
}

bool CMeasPanelSettings::WriteCaptions(std::ostream& os) const
{
    WriteSetupString("Snapshots_Dir", folder, os);
    WriteSetupInt("Snapshots_CaptionCount", kButtons, os);
    for (const CString& caption : m_captions)
        WriteSetupString("Snapshots_Caption", caption, os);
    return static_cast<bool>(os);
}

void CMeasPanelSettings::ReadCaptions(std::istream& is)
{
    // The folder line is read first, matching the order in which WriteCaptions wrote it.
    folder = ReadNextSetupString(is);
    readCounted(is, m_captions);
}

bool CMeasPanelSettings::WriteFileNames(std::ostream& os) const
{
    WriteSetupInt("SnapshotsBar_FilenameCount", kButtons, os);
    for (const CString& name : m_fileNames)
        WriteSetupString("SnapshotsBar_Filename", name, os);
    return static_cast<bool>(os);
}

void CMeasPanelSettings::ReadFileNames(std::istream& is)
{
    readCounted(is, m_fileNames);
}
