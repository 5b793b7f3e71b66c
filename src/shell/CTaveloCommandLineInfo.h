#pragma once
// The program's command line: "/M setup" names the measurement setup to load, "/R" runs one
// measurement and exits, "/F file" names the result file, "/H" and "/?" show the usage; the
// first bare argument is a file to open. Flags may start with "-" as well and ignore case; a
// flag is "/" or "-" with exactly one character, so "/home/u/m.tvx" is a file.
#include <vector>

#include "platform/CString.h"

class CTaveloCommandLineInfo {
public:
    CTaveloCommandLineInfo();

    // Parses the arguments after the program name (the toolkit's own options already removed).
    void ParseCommandLine(const std::vector<CString>& args);
    // One argument; `isFlag` without its "/" or "-".
    void ParseParam(const CString& text, bool isFlag, bool isLast);
    void ReportMissingParameter(const char* flag);
    void ShowUsage();

    static CString UsageText();

    // The framework's member: the splash window shows unless a flag switched it off.
    bool m_bShowSplash = true;

    CString m_strUsage;
    bool m_bCommandLineValid = true;
    bool m_bRunAndExit = false;
    bool m_bFileGiven = false;
    bool m_bFirstBareArgument = true;
    CString m_strMeasSetupName;
    CString m_strFileName;
    bool m_bUsageShown = false;
    bool m_bParameterMissing = false;

private:
    bool m_bExpectSetupName = false;
    bool m_bExpectFileName = false;
};
