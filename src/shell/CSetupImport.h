#pragma once
// Unpacks a setup archive into the setups folder, all or nothing: the names are checked before
// anything is written, every entry is unpacked whole (its CRC checked), copied beside its target
// and only then renamed into place; any failure puts back the files that were there.
#include <vector>

#include "platform/CString.h"
#include "platform/ZipArchive.h"

class CSetupImport {
public:
    // False with *error set when the archive is refused or cannot be read; the setups folder is
    // then as it was. `imported` receives the relative names placed.
    static bool Import(const CString& archive, const CString& setupsFolder, CString* error,
                       std::vector<CString>* imported = nullptr, const ZipArchive::Progress& progress = {});
};
