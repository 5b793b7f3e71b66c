/*
 * Computes octave-band strength corrections from a set of reference measurement files. Each file
 * is read through a `Reader`, checked against the first file's length and sampling frequency,
 * scaled by its calibration factor, and passed to ComputeStrengthOctCorr. That call returns
 * per-band reference energies, which are summed and then averaged over the files used. Up to nine
 * band means become corrections through `Correction`. They are written to `calibration.octCorr`
 * only after the user confirms. `FileReader` supplies the usual reader, and tests can pass another
 * one.
 */
#include "plot/StrengthCalibrationRun.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>

#include "core/CChannelInfo.h"
#include "core/CMeasFileIO.h"
#include "mlib/M.h"
#include "platform/PromptService.h"
#include "rat/ComputeStrengthOctCorr.h"

using mlib::M;

namespace {

// Samples of a calibrated pressure channel become pressure relative to 20 uPa.
constexpr double kReferencePressure = 0.00002;

}  // namespace

double StrengthCalibrationRun::Correction(double meanEnergy)
{
    // The value is scaled by 100 before truncation so that the cut falls at 0.1 dB. For example,
    // 2.0 gives 30.103, then 30, then 3.0 dB. Truncation is toward zero, so 0.5 gives -3.0 dB.
    return std::trunc(100 * std::log10(meanEnergy)) * 0.1;
}

StrengthCalibrationRun::Reader StrengthCalibrationRun::FileReader(const CScopeSettings& scope)
{
    // The lambda captures its own copy of `scope`, so the reader stays usable after the caller's
    // settings change or go away.
    return [scope](const CString& path, Reference& reference) {
        CMeasFileIO io;
        std::vector<float> samples;
        CChannelInfo record;
        CString comment;
        // A file that opens but holds no samples counts as unreadable.
        if (!io.ReadFile(path, samples, 0, record, comment) || samples.empty())
            return false;
        // Only a copy is altered, so the caller's scope settings keep their own transfer-function
        // mode.
        CScopeSettings calibrated = scope;
        calibrated.transferFunctionsInScope = true;
        reference.samples.assign(samples.begin(), samples.end());
        reference.fs = record.samplingFrequency;
        reference.factor = record.GetCalibrationFactor(calibrated);
        reference.unit = record.GetUnitText();
        return true;
    };
}

bool StrengthCalibrationRun::Run(const std::vector<CString>& paths, StrengthCalibration& calibration,
                                 const CalculationOptions& start, const Reader& read, bool* finished)
{
    // `finished` is cleared first, so every early return reports the run as unfinished.
    if (finished)
        *finished = false;
    const int count = static_cast<int>(paths.size());
    if (count == 0) {
        AfxMessageBox("You have not selected any measurements. To select multiple measurements, click <SHIFT> while "
                      "marking the measurement.");
        return false;
    }
    // A single file and any count other than 29 both need a yes answer. Only the single-file
    // question adds the selection hint.
    if (count == 1) {
        const CString q = CString::Formatted(
            "Warning! In order to compute the correction according to the standard,\n29 measurements must be "
            "specified.\n\nWould you like to compute the correction from the %d measurement(s) you have "
            "specified?\n\n(To select multiple measurements, click <SHIFT> while marking the measurement.)",
            count);
        if (AfxMessageBox(q, MB_YESNO) != IDYES)
            return false;
    } else if (count != kStandardCount) {
        const CString q = CString::Formatted(
            "Warning! In order to compute the correction according to the standard, 29 measurements must be "
            "specified.\n\nWould you like to compute the correction from the %d measurement(s) you have specified?",
            count);
        if (AfxMessageBox(q, MB_YESNO) != IDYES)
            return false;
    }

    // The first file fixes the length and sampling frequency that every other file must match. The
    // loop below reads it again as file 0.
    Reference first;
    if (!read(paths[0], first)) {
        AfxMessageBox("Could not read the first file.");
        return false;
    }
    const size_t length = first.samples.size();
    const double fs = first.fs;

    if (calibration.sourceDistanceMode == 0)
        calibration.sourceDistance = 0;
    // A window the list does not have (an edited setup) is the whole response.
    if (calibration.windowType < 0 || calibration.windowType > 2)
        calibration.windowType = 0;
    // The window type, temperature and distance are passed to the computation as one row in this
    // order.
    const M<double> options = M<double>::fromRow(
        {static_cast<double>(calibration.windowType), static_cast<double>(calibration.temperature),
         calibration.sourceDistance});
    // A level text that is not a number reads as 0 dB.
    const double levelDb = std::atof(start.searchAboveLevelDB.c_str());
    const bool autoDetect = start.manualDetectionImpResStart == 0;

    std::vector<double> sum;
    M<double> centres;
    int used = 0;
    bool startFailed = false;
    for (int n = 0; n < count; ++n) {
        Reference r;
        // An unreadable file is left out, also of the mean.
        if (!read(paths[n], r))
            continue;
        if (r.samples.size() != length) {
            AfxMessageBox("The measurements must have the same length");
            return false;
        }
        if (r.fs != fs) {
            AfxMessageBox("The measurements must have the same sampling frequency");
            return false;
        }
        double factor = r.factor;
        // Only a unit text of exactly "Pres. [Pa]" is rescaled. A factor of 1 then becomes 50000,
        // and samples in any other unit keep their factor.
        if (r.unit == "Pres. [Pa]")
            factor /= kReferencePressure;
        M<double> column(static_cast<int>(length), 1);
        for (size_t k = 0; k < length; ++k)
            column.re()[k] = factor * r.samples[k];
        M<double> eref, fc, err;
        try {
            ComputeStrengthOctCorr(column, M<double>(fs), options, levelDb, start.searchAboveLevel, autoDetect, eref,
                                   fc, err);
        } catch (const std::exception& e) {
            AfxMessageBox(CString("There was an error during computation of correction.\n") + e.what());
            return false;
        }
        // A nonzero first error value marks a failed start detection. The file is skipped but the
        // loop goes on, so every failing response is reported.
        if (!err.isempty() && err(1) != 0) {
            AfxMessageBox(CString::Formatted(
                "There was an error during computation of correction.\nThe start detection failed at response nr. %d",
                n + 1));
            startFailed = true;
            continue;
        }
        // The first successful file sets the number of bands. Bands a later file has beyond that
        // number are dropped by the loop bound.
        if (sum.empty())
            sum.assign(static_cast<size_t>(eref.numel()), 0.0);
        for (int k = 1; k <= eref.numel() && k <= static_cast<int>(sum.size()); ++k)
            sum[static_cast<size_t>(k - 1)] += eref(k);
        // The band centres shown come from the last file that succeeded.
        centres = fc;
        ++used;
    }
    // A single failed start detection discards the whole run, even when other files succeeded. The
    // run still counts as finished.
    if (startFailed) {
        if (finished)
            *finished = true;
        return false;
    }
    // When every file was unreadable, the run ends here without a message.
    if (used == 0)
        return false;

    // At most nine bands are used. Entries of `octCorr` beyond `bands` keep their old values.
    const int bands = std::min(static_cast<int>(sum.size()), 9);
    double corrections[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    CString lines;
    for (int k = 0; k < bands; ++k) {
        // For example, a band sum of 4.0 over 2 files gives a mean of 2.0, which becomes a 3.0 dB
        // correction.
        const double mean = sum[static_cast<size_t>(k)] / used;
        // The reported centre is 0 when fewer centres than bands were returned.
        const int centre = static_cast<int>(std::lround(centres.numel() > k ? centres(k + 1) : 0.0));
        // A band without energy has no finite correction: keep every band as it was.
        if (!(mean > 0) || !std::isfinite(mean)) {
            AfxMessageBox(CString::Formatted(
                "The reference energy is zero in the %d Hz band. No corrections were computed.", centre));
            return false;
        }
        corrections[k] = Correction(mean);
        lines += CString::Formatted("%d Hz : %1.1f dB\n", centre, corrections[k]);
    }
    const CString question =
        CString("Calibration computation is finished.\nClick 'OK' to update octave bands values in the dialog box with "
                "the values shown below?\n(Note that it is not possible to cancel\nthis operation if you answer "
                "'OK'.\n") + lines;
    // `finished` is set before the question, so a cancelled confirmation still reports a finished
    // run.
    if (finished)
        *finished = true;
    if (AfxMessageBox(question, MB_OKCANCEL) != IDOK)
        return false;
    // The corrections are written only after OK. Any earlier return leaves `octCorr` untouched.
    for (int k = 0; k < bands; ++k)
        calibration.octCorr[k] = corrections[k];
    return true;
}
