#include "app/UserEmphasis.h"

#include <vector>

#include "engine/CMeasurementSettings.h"
#include "plot/DesignFilter.h"
#include "plotsettings/CFilterSettingsDlg.h"
#include "platform/PromptService.h"
#include "setups/CMeasBarSettings.h"
#include "setups/SetupsHost.h"
#include "shell/CShellSetupsHost.h"

namespace {

// One row of a design as the row vector the emphasis filters with.
mlib::M<double> RowOf(const mlib::M<double>& m, int row)
{
    std::vector<double> values(static_cast<size_t>(m.cols()));
    for (int c = 1; c <= m.cols(); ++c)
        values[static_cast<size_t>(c - 1)] = m(row, c);
    return mlib::M<double>::fromRow(std::move(values));
}

}  // namespace

void InstallUserEmphasis()
{
    CShellSetupsHost::SetFilterDialogRunner([](FilterSettings& filter, bool singleBand) {
        CFilterSettingsDlg dlg(filter);
        return dlg.DoModalWithMode(singleBand);
    });
    CMeasurementSettings::Current().userFilter = [](double fs, mlib::M<double>& A, mlib::M<double>& B) {
        FilterSettings& filter = CMeasBarSettings::Instance().Sheet().general.filter;
        mlib::M<double> a, b, fc;
        // The emphasis is one filter: a bank gives its first band (its own dialog shows one).
        const int code = DesignFilter(filter, fs, filter.roomAcousticsBandwidth, a, b, fc);
        if (code != kFilterDesignOk || a.rows() < 1 || b.rows() < 1) {
            // The user is told why and gets the choice to mend; this run goes without emphasis.
            AfxMessageBox(FilterDesignErrorMessage(code));
            SetupsHost::Current().RunFilterSettingsDialog(filter, true);
            return false;
        }
        A = RowOf(a, 1);
        B = RowOf(b, 1);
        return true;
    };
}
