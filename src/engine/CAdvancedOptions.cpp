#include "engine/CAdvancedOptions.h"

#include <cmath>
#include <cstdio>

#include "platform/CLocaleNumber.h"

CAdvancedOptions& CAdvancedOptions::Instance()
{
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
    const double v = StrtodC(s, &end);
    return end == s ? ClampPercentage(std::nan("")) : ClampPercentage(v);
}

unsigned CAdvancedOptions::ParseLength(const CString& text)
{
    unsigned v = 0;
    if (std::sscanf(text.c_str(), "%u", &v) != 1)
        return 0;
    return v;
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
