/*
 * Turns the arguments after the program name into start-up settings. ParseCommandLine sorts each
 * argument into a flag or a bare word and hands it to ParseParam, which keeps state between calls
 * so that "/M" and "/F" claim the next bare word. A missing flag parameter or a help request
 * clears m_bCommandLineValid and shows the usage text.
 */
#include "shell/CTaveloCommandLineInfo.h"

#include <cstdio>
#include <filesystem>

#include "framework/UnattendedMode.h"
#include "platform/PromptService.h"

namespace {
// Relative names are taken against the folder the program was started in, once, at start.
CString absolutePath(const CString& path)
{
    std::error_code ec;
    const std::filesystem::path p(path.c_str());
    if (p.is_absolute())
        return path;
    // A relative name is resolved against the current folder and normalised, so "a/../b.dat"
    // started in /home/x becomes /home/x/b.dat; if that fails, the name is kept as given.
    const std::filesystem::path abs = std::filesystem::absolute(p, ec);
    return ec ? path : CString(abs.lexically_normal().string());
}
}  // namespace

CTaveloCommandLineInfo::CTaveloCommandLineInfo() : m_strUsage(UsageText()) {}

CString CTaveloCommandLineInfo::UsageText()
{
    return "Usage\n"
           "\n"
           "Tavelo [/M MeasSetupfile] [/R] [/F FileName]\n"
           "or\n"
           "Tavelo /H\n"
           "\n"
           "Where:\n"
           "        /M: MeasSetupfile is the short name of a\n"
           "        measurement setup to load.\n"
           "        /R: If RunAndExitAfterMeas is set then\n"
           "        the measurement start immediately and.\n"
           "        exits afterwards.\n"
           "        /F: Filename is the name of a file to save\n"
           "        /H: Show this help.\n"
           "\n"
           "Example:\n"
           "        Tavelo /M LSP_Setup /F LSP_Filename /R\n"
           "        This example will load the settings in the setup LSP_Setup,\n"
           "        perform a measurement and save the result as LSP_Filename.\n"
           "\t\t  before it exits.\n"
           "\n";
}

void CTaveloCommandLineInfo::ParseCommandLine(const std::vector<CString>& args)
{
    for (size_t i = 0; i < args.size(); ++i) {
        const CString& a = args[i];
        const bool isLast = i + 1 == args.size();
        // Only two-character arguments count as flags: "/m" and "-M" are flags, but "/Mfoo" is a
        // bare word.
        const bool isFlag = a.GetLength() == 2 && (a[0] == '/' || a[0] == '-');
        ParseParam(isFlag ? a.Mid(1) : a, isFlag, isLast);
    }
}

void CTaveloCommandLineInfo::ParseParam(const CString& text, bool isFlag, bool isLast)
{
    if (isFlag) {
        if (text.CompareNoCase("M") == 0) {
            // A trailing "/M" reports the error but still sets the expectation; no word follows to
            // fill it.
            if (isLast)
                ReportMissingParameter("M");
            m_bExpectSetupName = true;
            m_bShowSplash = false;
        } else if (text.CompareNoCase("R") == 0) {
            m_bRunAndExit = true;
            m_bShowSplash = false;
        } else if (text.CompareNoCase("F") == 0) {
            if (isLast)
                ReportMissingParameter("F");
            m_bExpectFileName = true;
            m_bShowSplash = false;
        } else if (text.CompareNoCase("H") == 0 || text == "?") {
            ShowUsage();
        }
        // Unknown flags are ignored without a message.
        return;
    }
    // The setup name is checked before the file name, so in "/M /F x y" the x becomes the setup
    // name and y the file name.
    if (m_bExpectSetupName) {
        m_strMeasSetupName = text;
        m_bExpectSetupName = false;
        m_bShowSplash = false;
    } else if (m_bExpectFileName) {
        m_strFileName = absolutePath(text);
        m_bExpectFileName = false;
        m_bShowSplash = false;
    } else if (m_bFirstBareArgument) {
        m_bFirstBareArgument = false;
        m_bFileGiven = true;
        m_strFileName = absolutePath(text);
    }
}

void CTaveloCommandLineInfo::ReportMissingParameter(const char* flag)
{
    m_bCommandLineValid = false;
    m_bParameterMissing = true;
    CString text;
    text.Format("Error: The flag %s needs a parameter.\n", flag);
    MessageBoxRequest request;
    // The error line comes before the full usage text so the user sees both in one box.
    request.text = text + m_strUsage;
    request.caption = "Tavelo";
    request.type = MB_OK | MB_ICONERROR;
    PromptService::current().messageBox(request);
}

void CTaveloCommandLineInfo::ShowUsage()
{
    // A user who asked in a terminal reads the answer there too.
    std::fputs(m_strUsage.c_str(), stdout);
    std::fflush(stdout);
    // With nobody to see a box it would only say the same text again, on standard error, as if
    // the answer were a complaint.
    if (!UnattendedMode::IsOn()) {
        MessageBoxRequest request;
        request.text = m_strUsage;
        request.caption = "Tavelo";
        request.type = MB_OK | MB_ICONINFORMATION;
        PromptService::current().messageBox(request);
    }
    m_bCommandLineValid = false;
    m_bUsageShown = true;
}
