/*
 * Builds the "Measurement information" lines for one channel of a measurement. Each line goes
 * through a local lambda that formats it with CString::Format and appends it, in a fixed order.
 * Mixer lines appear only for a mixer-controlled record, and calibration lines only when that part
 * is calibrated. The closing block depends on whether the mode text contains "MLS" or "Sweep". The
 * dialog shows the lines in this order, with the padding inside the formats, so adding a line
 * moves every line after it.
 */
#include "core/MeasurementInfoLines.h"

#include <cmath>
#include <limits>

#include "core/CMeasurement.h"
#include "core/SaturatingInt.h"

namespace {

const char* yesNo(bool v)
{
    return v ? "yes" : "no";
}

}  // namespace

void BuildMeasurementInfoLines(const CChannelRef& reference, std::vector<CString>& lines)
{
    // Cleared first so that both early returns leave an empty list instead of the lines of a
    // channel shown before.
    lines.clear();
    const CMeasurement* m = reference.measurement;
    if (!m)
        return;
    // A measurement with no channels has no record to read, so GetChannelInfo is never reached and
    // only a bare "Name: " line is listed.
    if (m->GetChannelCount() == 0) {
        lines.push_back("Name: ");
        return;
    }
    const CChannelInfo& r = m->GetChannelInfo(reference.channel);
    // Format receives the values as variadic arguments, so each one must match its conversion:
    // string fields are passed through c_str() for %s, and the other fields are cast to double for
    // %f.
    auto add = [&lines](const char* format, auto... values) {
        CString line;
        line.Format(format, values...);
        lines.push_back(line);
    };
    // Every seconds value divides by this, so a sampling frequency of 0 prints inf or nan there.
    const double fs = r.samplingFrequency;

    add("Title:         %s", r.GetName().c_str());
    add("Comment: %s", r.GetComment().c_str());
    add("Date and Time:                                %s", r.GetDateTimeText().c_str());
    // The channel is shown 1-based: channel index 0 prints as "1".
    add("Channel:                                          %i, total # of channels: %d", reference.channel + 1, m->GetChannelCount());
    add("Sampling Frequency:                       %.2f", fs);
    // For example, 48000 samples at 48000 Hz print as "1.00,    [samples]: 48000".
    add("Length [seconds]:                            %3.2f,    [samples]: %i", r.length / fs, r.length);
    add("Maximum Recording Level [dB]:       %.2f", static_cast<double>(r.maxRecordingLevel));
    add("Loop-back used:                               %s", yesNo(r.loopBack));
    add("Tavelo mixer used:                         %s", yesNo(r.mixerControlled));
    add("Input audio device:                          %s", CChannelInfo::GetText(r.inputDevice).c_str());
    add("Bits per Sample:                                Input: %i, Output: %i", r.inputBits, r.outputBits);
    // The input mixer and calibration lines are listed only for a mixer-controlled record, and
    // each calibrated value only when its flag is set.
    if (r.mixerControlled) {
        add("Mixer input volume index:                 %i", r.mixerInputVolume);
        add("Mixer input calibrated:                      %s", yesNo(r.mixerInputCalibrated));
        if (r.mixerInputCalibrated)
            add("Calibrated mixer input volume:         %.2f", static_cast<double>(r.mixerInputGain));
        add("Hardware input calibrated:               %s", yesNo(r.inputCalibrated));
        if (r.inputCalibrated) {
            add("Input unit label:                                 %s", CChannelInfo::GetText(r.inputUnit).c_str());
            add("Input Conversion Factor in dB:         %.3f", static_cast<double>(r.inputConversion));
        }
    }
    add("Output audio device:                        %s", CChannelInfo::GetText(r.outputDevice).c_str());
    if (r.mixerControlled) {
        add("Mixer output volume index:               %i", r.mixerOutputVolume);
        add("Mixer output calibrated:                    %s", yesNo(r.mixerOutputCalibrated));
        if (r.mixerOutputCalibrated)
            add("Calibrated mixer output volume:      %.2f", static_cast<double>(r.mixerOutputGain));
        add("Mixer output master volume index:   %i", r.mixerOutputMasterVolume);
        add("Hardware output calibrated:             %s", yesNo(r.outputCalibrated));
        if (r.outputCalibrated) {
            add("Output unit label:                              %s", CChannelInfo::GetText(r.outputUnit).c_str());
            add("Output Conversion Factor:              %.3f", static_cast<double>(r.outputConversion));
        }
    }
    add("Speed of Sound [m/s]:                      %.1f", static_cast<double>(r.speedOfSound));
    add("Measurement Mode:                         %s", r.GetMeasurementMode().c_str());
    add("Measurement System Correction:     %s", yesNo(r.systemCorrection));
    add("Pre-Emphasis:                                    %s", yesNo(r.preEmphasis));
    add("De-Emphasis:                                     %s", yesNo(r.deEmphasis));
    if (r.preEmphasis || r.deEmphasis)
        add("Emphasis Type:                                  %s", CChannelInfo::GetText(r.emphasisText).c_str());

    // A sequence value below 22 is an MLS order, anything else a length in samples.
    const double cycle = r.sequenceOrder < 22 ? std::pow(2.0, r.sequenceOrder) : r.sequenceOrder;
    // Order 16 gives 2^16 = 65536 samples, which is 1.37 s at 48000 Hz. A stored 44100 is taken as
    // 44100 samples.
    add("Cycle duration [seconds]:                  %3.2f,    [samples]: %i", cycle / fs, TruncToInt(cycle));
    add("No. of meas. cycles (averages):        %i", r.averages);
    add("No. of pre-sends cycles:                    %i", r.preSends);

    const CString mode = r.GetMeasurementMode();
    // The match is on a substring of the mode text. "MLS" is tested first, so a text holding both
    // words gets the MLS line, and a text holding neither adds no further lines.
    if (mode.Find("MLS") >= 0) {
        add("Type of MLS:                                    %s", CChannelInfo::GetText(r.mlsType).c_str());
    } else if (mode.Find("Sweep") >= 0) {
        // The samples are duration × fs: 1.5 s at 48000 Hz prints 72000.
        add("Sweep duration [seconds]:                %3.5f,    [samples]: %i", r.sweepDuration, TruncToInt(r.sweepDuration * fs));
        add("Sweep start frequency [Hz]:             %3.2f", r.sweepStart);
        add("Sweep end frequency [Hz]:               %3.2f", r.sweepEnd);
        add("HighPass filtering to remove noise:               %s", yesNo(r.highPassNoiseFilter));
    }
}
