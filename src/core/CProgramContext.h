#pragma once
// What the measurement data ask of the rest of the program: the current measurement settings,
// the current plot view, the main frame's saving defaults and the sequencer. The application
// installs its own implementation once those exist; until then (and in tests that install a
// fake) the defaults below answer.
#include <ctime>
#include <vector>

#include "platform/CString.h"

class CMeasurement;
class CTaveloDoc;

class CProgramContext {
public:
    virtual ~CProgramContext() = default;

    // The installed context (never null); Install(nullptr) restores the defaults.
    static CProgramContext& Current();
    static void Install(CProgramContext* context);

    // Measurement settings: the current sampling frequency and the sweep-count value that
    // multiple-sweep channels are divided by.
    virtual float GetSamplingRate() const { return 48000.0f; }
    virtual double GetSweepCount() const { return 1.0; }

    // The engine's calibration-test flag (set while the calibrator or the level test runs).
    virtual bool IsCalibrationTestOn() const { return false; }

    // The current plot view: its scope mode (-1 when no view is current) and its title display
    // options (false when no view is current).
    virtual int GetCurrentViewScopeMode() const { return -1; }
    virtual bool GetCurrentViewTitleDisplay(int& folderDepth, bool& withExtension) const
    {
        (void)folderDepth;
        (void)withExtension;
        return false;
    }
    // The title of that channel of the measurement the active plot view shows; "Unknown" when
    // it shows none.
    virtual CString GetActiveViewChannelTitle(int channel) const
    {
        (void)channel;
        return "Unknown";
    }

    // The main frame's saving defaults and measurement setup.
    virtual bool SavesTwoChannelsSeparately() const { return false; }
    virtual CString GetSavingDefaultsComment(int channel) const
    {
        (void)channel;
        return "";
    }
    // The saving-defaults folder, created (after asking) when missing.
    virtual CString GetSavingDefaultsFolder() const;
    virtual CString GetInitialCurveTitle() const { return "Meas"; }
    // The main frame's option to normalise WAV files when they are saved.
    virtual bool IsNormaliseWavOn() const { return false; }
    virtual void SetNormaliseWav(bool on) { (void)on; }

    // The main document has a measurement running.
    virtual bool IsMeasurementRunning() const { return false; }

    // The processed time data of a channel as the current plot view shows it; false when no
    // plot view is current.
    virtual bool GetProcessedTimeData(CMeasurement& measurement, int channel, std::vector<float>& out)
    {
        (void)measurement;
        (void)channel;
        (void)out;
        return false;
    }

    // Starts a measurement into the document through the sequencer; false when there is none.
    virtual bool StartMeasurement(CTaveloDoc* document)
    {
        (void)document;
        return false;
    }
};
