#pragma once
// One plot window's placement in a measurement setup: its normal rectangle in the MDI client's
// coordinates, whether it is minimised or maximised, and its name (the window's post-processing
// setup name). Seven setup lines, their keys given by the caller.
#include <iosfwd>

#include "platform/CString.h"

class CMDIChildWnd;

class CWindowPlacementEntry {
public:
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool iconic = false;
    bool zoomed = false;
    CString name;

    struct Keys {
        const char* id;
        const char* top;
        const char* left;
        const char* width;
        const char* height;
        const char* iconic;
        const char* zoomed;
    };

    // Puts the window at the entry's normal rectangle and shows it minimised (without
    // activating it), maximised or normal.
    void Apply(CMDIChildWnd* window) const;
    // Reads the seven lines (right = left + width, bottom = top + height, saturating); the name
    // also into `nameOut`. Throws InvalidConfigFileException on a line that cannot be read.
    static void Read(std::istream& is, CWindowPlacementEntry& entry, CString& nameOut);
    // Writes the window's seven lines; `manyViews` writes zoomed 0.
    static void Write(std::ostream& os, const CMDIChildWnd* window, const CString& name, const Keys& keys,
                      bool manyViews);
    // The lines of an entry as it stands.
    void WriteEntry(std::ostream& os, const Keys& keys) const;
};
