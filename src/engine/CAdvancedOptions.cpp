/*
 * Parses, clamps and formats the advanced options' dialog values, and holds the program-wide
 * instance and the backup taken while the dialog is open. The dialog runs through a runner
 * function kept in a file-level variable that SetDialogRunner fills.
 */
#include "engine/CAdvancedOptions.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/CLocaleNumber.h"

CAdvancedOptions& CAdvancedOptions::Instance()
{
    // The instance is created on first use and shared for the rest of the program.
    static CAdvancedOptions options;
    return options;
}

float CAdvancedOptions::ClampPercentage(double percent)
{
    if (std::isnan(percent) || percent < 0.0)
        return 21.0f;
    if (percent > 100.0)
        return 100.0f;
    return static_cast<float>(percent);
}

float CAdvancedOptions::ParsePercentage(const CString& text)
{
    // As scanf's "%f" reads it, but with the decimal point whatever the process locale.
    const char* s = text.c_str();
    char* end = nullptr;
    // end stays at s when the text does not start with a number, which then counts as not a number
    // and gives 21; "12.5%" reads as 12.5.
    const double v = StrtodC(s, &end);
    return end == s ? ClampPercentage(std::nan("")) : ClampPercentage(v);
}

unsigned CAdvancedOptions::ParseLength(const CString& text)
{
    unsigned v = 0;
    return ParseWholeNumber(text, 0, 0xFFFFFFFFu, v) ? v : 0;
}

bool CAdvancedOptions::ParseWholeNumber(const CString& text, unsigned min, unsigned max, unsigned& value)
{
    std::string t = text.c_str();
    const auto first = t.find_first_not_of(" \t");
    const auto last = t.find_last_not_of(" \t");
    if (first == std::string::npos)
        return false;
    t = t.substr(first, last - first + 1);
    // At most ten digits keeps the value below 10^10, which fits in an unsigned long long, so
    // stoull cannot overflow; the min and max test then rejects 4294967296 and above when max is
    // 0xFFFFFFFF.
    if (t.size() > 10 || t.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const unsigned long long v = std::stoull(t);
    if (v < min || v > max)
        return false;
    value = static_cast<unsigned>(v);
    return true;
}

namespace {
CAdvancedOptions::DialogRunner g_runner;
}

void CAdvancedOptions::SetDialogRunner(DialogRunner runner)
{
    g_runner = std::move(runner);
}

bool CAdvancedOptions::ShowDialog(CWnd* parent)
{
    // Without a runner nothing is shown, yet the result is still true.
    if (g_runner)
        g_runner(*this, parent);
    return true;
}

CString CAdvancedOptions::FormatPercentage(double percent)
{
    return CString::Formatted("%3.1f", static_cast<double>(ClampPercentage(percent)));
}

void CAdvancedOptions::Backup()
{
    m_backup = m_values;
}

void CAdvancedOptions::RestoreBackup()
{
    m_values = m_backup;
}
