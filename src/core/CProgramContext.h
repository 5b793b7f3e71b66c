#pragma once
// What the measurement data ask of the rest of the program: the current measurement settings,
// the current plot view, the main frame's saving defaults and the sequencer. The application
// installs its own implementation before its main frame; tests install a fake.
#include <ctime>
#include <vector>

#include "platform/CString.h"

class CMeasurement;
class CTaveloDoc;

class CProgramContext {
public:
    virtual ~CProgramContext() = default;

    // The installed context; the program installs one before its main frame, and a call without
    // one stops the program.
    static CProgramContext& Current();
    // Returns the one installed before (null when none).
    static CProgramContext* Install(CProgramContext* context);

    // Measurement settings: the current sampling frequency and the sweep-count value that
    // multiple-sweep channels are divided by.
    virtual float GetSamplingRate() const = 0;
    virtual double GetSweepCount() const = 0;

    // The engine's calibration-test flag (set while the calibrator or the level test runs).
    virtual bool IsCalibrationTestOn() const = 0;

    // The current plot view: its scope mode (-1 when no view is current) and its title display
    // options (false when no view is current).
    virtual int GetCurrentViewScopeMode() const = 0;
    virtual bool GetCurrentViewTitleDisplay(int& folderDepth, bool& withExtension) const = 0;
    // The title of that channel of the measurement the active plot view shows; "Unknown" when
    // it shows none.
    virtual CString GetActiveViewChannelTitle(int channel) const = 0;

    // The main frame's saving defaults and measurement setup.
    virtual bool SavesTwoChannelsSeparately() const = 0;
    virtual CString GetSavingDefaultsComment(int channel) const = 0;
    // The saving-defaults folder, created (after asking) when missing.
    virtual CString GetSavingDefaultsFolder() const = 0;
    virtual CString GetInitialCurveTitle() const = 0;
    // The main frame's option to normalise WAV files when they are saved.
    virtual bool IsNormaliseWavOn() const = 0;
    virtual void SetNormaliseWav(bool on) = 0;

    // The main document has a measurement running.
    virtual bool IsMeasurementRunning() const = 0;

    // The processed time data of a channel as the current plot view shows it; false when no
    // plot view is current.
    virtual bool GetProcessedTimeData(CMeasurement& measurement, int channel, std::vector<float>& out) = 0;

    // Starts a measurement into the document through the sequencer; false when there is none.
    virtual bool StartMeasurement(CTaveloDoc* document) = 0;
};
