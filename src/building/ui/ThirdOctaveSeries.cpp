/*
 * Collects one chart series' points between 50 Hz and 5 kHz and fits them, in order, to the 21
 * nominal third-octave bands. Through CMissingValueDlg it asks the user for every band that has no
 * point.
 */
#include "building/ui/ThirdOctaveSeries.h"

#include <cmath>
#include <vector>

#include "building/ui/CMissingValueDlg.h"
#include "chart/ChartModel.h"
#include "chart/ChartSeries.h"
#include "platform/PromptService.h"

namespace {

// Nominal bands as the plots' third-octave points give them after rounding (1260 Hz, 3160 Hz).
const double kBands[21] = {50,  63,  80,  100, 125,  160,  200,  250,  315,  400, 500,
                           630, 800, 1000, 1260, 1600, 2000, 2500, 3160, 4000, 5000};

// The integrated third-octave curves put their 19th point at 3150 Hz, the other plots at 3160 Hz:
// both are that band.
bool matchesBand(double rounded, int band)
{
    return rounded == kBands[band] || (band == 18 && rounded == 3150.0);
}

}  // namespace

bool ReadThirdOctaveSeries(int series, const ChartModel& chart, mlib::M<double>& out, const CString& windowName,
                           double defaultValue)
{
    std::vector<double> freq, value;
    if (const ChartSeries* s = chart.Series(series)) {
        const int n = s->Count();
        for (int d = 0; d < n; ++d) {
            const double x = s->XValue(d);
            // Points outside 50 to 5000 Hz are dropped. A missing series leaves both lists empty,
            // so every band is asked.
            if (x >= 50.0 && x <= 5000.0) {
                freq.push_back(x);
                value.push_back(s->YValue(d));
            }
        }
    }
    // One dialog serves the whole call. Its value starts at defaultValue and keeps the user's last
    // answer as the proposal for the next band.
    CMissingValueDlg dlg;
    dlg.m_dValue = defaultValue;
    std::vector<double> bands;
    size_t r = 0;
    for (int j = 0; j < 21; ++j) {
        // The points are consumed in order, and a band takes the next point only when its rounded
        // frequency matches. For example, points at 50, 63 and 100 Hz fill the first two bands,
        // leave 80 Hz to be asked, and then fill 100 Hz.
        if (r < freq.size() && matchesBand(std::round(freq[r]), j)) {
            bands.push_back(value[r]);
            ++r;
            continue;
        }
        // After "OK to all" the dialog is not shown again, and every later missing band takes the
        // last value.
        if (dlg.m_nChoice != CMissingValueDlg::IDC_OK_TO_ALL) {
            dlg.m_dFrequency = kBands[j];
            dlg.m_strWindow = windowName;
            dlg.DoModal();
            if (dlg.m_nChoice == 2)
                return false;
        }
        bands.push_back(dlg.m_dValue);
    }
    out = mlib::M<double>::fromRow(bands);
    if (out.numel() != 21) {
        AfxMessageBox(CString::Formatted("Error. The data in window '%s'. does not have the correct number of "
                                         "elements.\nPlease check that it has a value for each of the 1/3 octave "
                                         "bands. ",
                                         windowName.c_str()),
                      MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}
