#pragma once
// The level calibration object's values: whether measured and played levels are shown calibrated,
// which input channel is calibrated, the voltage reference, the calibration gain, and the mixer
// gain-step tables with the files they come from (setups folder, "Mixer/Input/NAME.mxi" and
// "Mixer/Output/NAME.mxo"). The flags, the 25 records, the tables and the limits live in
// CMeasurementSettings, which the engine reads; the rest is here. One program-wide object.
#include <functional>
#include <vector>

#include "engine/CGainStepSearch.h"
#include "platform/CString.h"

class CWnd;

class CLevelCalibration {
public:
    static CLevelCalibration& Instance();

    int selectedChannel = 1;   // 0-based: channel 2
    CString inputMixerFile;    // names without folder and extension
    CString outputMixerFile;
    int displayLevelsInput = -1;
    int displayLevelsOutput = -1;
    int voltageReference = -1;   // 0 dBV, 1 dBu
    int emphasisFilterInTimeDomain = 1;
    // The output calibration level of the gain-step search, as typed ("MixerCalLevel").
    CString gainStepOutputLevelText = "0";
    // The amplifier gain-step files of the input and the output chain (names with extension, in
    // the setups folder's "AmpGainSteps/Input/" and "AmpGainSteps/Output/"), kept in the setup.
    CString inputAmpGainStepFile = "test.txt";
    CString outputAmpGainStepFile = "test.txt";
    // The search of the last "Finding mixer gain steps" (1 input, 0 output).
    CGainStepSearch search;
    bool searchForInput = true;

    bool IsMixerInputCalibrated() const;
    bool IsMixerOutputCalibrated() const;
    void SetMixerInputCalibrated(bool on);
    void SetMixerOutputCalibrated(bool on);
    // "[dBu]" or "[dBV]".
    CString GetVoltageReferenceUnit() const;

    // The output calibration level of the gain-step search: atof of the text, within -70..0.
    static double OutputCalibrationLevel(const CString& text);

    // The full path of a gain-step file.
    static CString GainStepPath(bool input, const CString& name);
    // The folder of a chain's amplifier gain-step files (with its closing '/'), and the path of
    // the chain's file.
    static CString AmpGainStepFolder(bool input);
    static CString AmpGainStepPath(bool input);
    // The names (without extension) of the gain-step files of a side, sorted.
    static std::vector<CString> GainStepFileNames(bool input);
    // Reads the two tables of the calibrated sides; false with the message (the path in it) when
    // a file cannot be read, the tables of that side then as they were.
    bool LoadMixerCalibrationFiles(CString& message);
    // A two-column table; lines that do not start with a number are skipped. False when the
    // file cannot be opened.
    static bool ReadTwoColumnTable(const CString& path, std::vector<double>& first, std::vector<double>& second);

    // The windows, which the program installs: the calibration dialog (the main frame's
    // calibration, the settings sheet's "&Options...") and the output calibration question (the
    // Levels page's "Cal..."). Nothing happens until they are installed.
    using DialogRunner = std::function<void(CWnd* parent)>;
    static void SetDialogRunners(DialogRunner showDialog, DialogRunner calibrateOutput);
    static void ShowDialog(CWnd* parent);
    static void CalibrateOutput(CWnd* parent);
};
