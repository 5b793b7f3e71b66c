#pragma once
// Which files a setup archive holds: the current measurement setup (and the temporary one), and
// every file it and its post-processing setups refer to, as names relative to the setups
// folder. Only names are collected; no setup file is changed.
#include <vector>

#include "platform/CString.h"
#include "platform/ZipArchive.h"

class CSetupExport {
public:
    struct Sources {
        CString setupsFolder;                        // with its trailing "/"
        CString setupName;                           // the current measurement setup
        std::vector<CString> startupWindows;         // post-processing setups opened at start
        std::vector<CString> openWindowTempSetups;   // temporary post-processing setups of the open windows
        CString correctionName;                      // the measurement-system correction in use
        CString addFileNamesFile;                    // the saving defaults' list of names to add
    };

    // Collects the names. False when it gave up (a post-processing setup without charts: its
    // message has been shown). Measurements that are missing or lie outside the setups folder
    // are shown in one message and left out.
    bool Collect(const Sources& sources);

    // Relative names, "/" separated and spelled as on disk, each file once, in the order found.
    const std::vector<CString>& Names() const { return m_names; }
    const std::vector<CString>& NotFound() const { return m_notFound; }
    const std::vector<CString>& Outside() const { return m_outside; }
    // The archive's entries: every collected name that names a file now.
    std::vector<ZipArchive::Entry> Entries() const;

private:
    bool Exists(const CString& relative) const;
    void Add(const CString& relative);
    void AddIfExists(const CString& relative);
    // A stored measurement or reference path: inside the setups folder it is added by its
    // relative name, otherwise it goes to the missing or outside list.
    void AddStoredPath(const CString& stored);
    void CollectFromSetup(const CString& setupRelative, const CString& wizardFolder, const CString& firstSetupTitle);
    bool CollectFromPostProcessing(const CString& windowName);
    void AddCompensation(const CString& folder, const CString& value);

    CString m_folder;
    std::vector<CString> m_names;
    std::vector<CString> m_notFound;
    std::vector<CString> m_outside;
};
