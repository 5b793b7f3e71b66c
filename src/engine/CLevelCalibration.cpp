/*
 * Holds the program-wide level calibration. The mixer-calibrated flags live in the current
 * measurement settings, while gain-step paths are built under the host's setups folder.
 * LoadMixerCalibrationFiles reads the selected input and output gain-step tables into those
 * settings for each calibrated side. Dialogs are reached through callbacks installed with
 * SetDialogRunners, so ShowDialog and CalibrateOutput do nothing until these are set.
 */
#include "engine/CLevelCalibration.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/CEngineHost.h"
#include "engine/CMeasurementSettings.h"
#include "platform/StoredPath.h"

CLevelCalibration& CLevelCalibration::Instance()
{
    static CLevelCalibration instance;
    return instance;
}

// The flags are read from and written to the current settings rather than this object, so they
// follow whichever settings are current.
bool CLevelCalibration::IsMixerInputCalibrated() const { return CMeasurementSettings::Current().mixerInputCalibrated; }
bool CLevelCalibration::IsMixerOutputCalibrated() const { return CMeasurementSettings::Current().mixerOutputCalibrated; }
void CLevelCalibration::SetMixerInputCalibrated(bool on) { CMeasurementSettings::Current().mixerInputCalibrated = on; }
void CLevelCalibration::SetMixerOutputCalibrated(bool on) { CMeasurementSettings::Current().mixerOutputCalibrated = on; }

// A voltageReference of 1 selects dBu; every other value selects dBV.
CString CLevelCalibration::GetVoltageReferenceUnit() const { return voltageReference == 1 ? "[dBu]" : "[dBV]"; }

double CLevelCalibration::OutputCalibrationLevel(const CString& text)
{
    // atof turns non-numeric text into 0. Example: "-85" clamps to -70 and "3" clamps to 0.
    return std::clamp(std::atof(text.c_str()), -70.0, 0.0);
}

CString CLevelCalibration::GainStepPath(bool input, const CString& name)
{
    CString folder = CEngineHost::Current().GetSetupsFolder();
    // A '/' is appended only to a non-empty folder that lacks it, so an empty folder yields a
    // relative path. Example: folder "S" and name "A" give "S/Mixer/Input/A.mxi".
    if (!folder.IsEmpty() && folder.Right(1) != "/")
        folder += "/";
    return folder + (input ? "Mixer/Input/" : "Mixer/Output/") + name + (input ? ".mxi" : ".mxo");
}

CString CLevelCalibration::AmpGainStepFolder(bool input)
{
    CString folder = CEngineHost::Current().GetSetupsFolder();
    if (!folder.IsEmpty() && folder.Right(1) != "/")
        folder += "/";
    return folder + (input ? "AmpGainSteps/Input/" : "AmpGainSteps/Output/");
}

CString CLevelCalibration::AmpGainStepPath(bool input)
{
    const CLevelCalibration& cal = Instance();
    // Appends the instance's selected amplifier file for the side.
    return AmpGainStepFolder(input) + (input ? cal.inputAmpGainStepFile : cal.outputAmpGainStepFile);
}

std::vector<CString> CLevelCalibration::GainStepFileNames(bool input)
{
    namespace fs = std::filesystem;
    std::vector<CString> names;
    // A placeholder name is used only to get the folder that GainStepPath builds.
    const fs::path folder = fs::path(GainStepPath(input, "x").str()).parent_path();
    std::error_code ec;
    // Errors go to ec instead of throwing, so a missing folder gives an empty list. Extensions are
    // matched ignoring case, and the stems come back in byte order.
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        if (!e.is_regular_file(ec))
            continue;
        std::string ext = e.path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        if (ext == (input ? ".mxi" : ".mxo"))
            names.emplace_back(e.path().stem().string());
    }
    std::sort(names.begin(), names.end(), [](const CString& a, const CString& b) { return a.str() < b.str(); });
    return names;
}

bool CLevelCalibration::ReadTwoColumnTable(const CString& path, std::vector<double>& first, std::vector<double>& second)
{
    std::ifstream in(StoredPath::Resolve(path.str()));
    if (!in)
        return false;
    // The tables are cleared only after the file has opened, so a failed open leaves the caller's
    // vectors unchanged.
    first.clear();
    second.clear();
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        double a = 0.0, b = 0.0;
        // A line that does not start with two numbers is skipped without failing the read.
        if (ls >> a >> b) {
            first.push_back(a);
            second.push_back(b);
        }
    }
    return true;
}

bool CLevelCalibration::LoadMixerCalibrationFiles(CString& message)
{
    CMeasurementSettings& s = CMeasurementSettings::Current();
    // The input side is loaded first, so an output failure leaves the new input table in the
    // settings. Each table is replaced only after its file has been read.
    if (IsMixerInputCalibrated()) {
        const CString path = GainStepPath(true, inputMixerFile);
        std::vector<double> p, g;
        if (!ReadTwoColumnTable(path, p, g)) {
            message = CString::Formatted("Could not read the mixer file:\n%s\n Select a mixer file from "
                                         "Measurement->Calibration",
                                         path.c_str());
            return false;
        }
        s.inputGainStepPositions = std::move(p);
        s.inputGainStepGains = std::move(g);
    }
    if (IsMixerOutputCalibrated()) {
        const CString path = GainStepPath(false, outputMixerFile);
        std::vector<double> p, g;
        if (!ReadTwoColumnTable(path, p, g)) {
            message = CString::Formatted("Could not read the mixer file:\n%s", path.c_str());
            return false;
        }
        s.outputGainStepPositions = std::move(p);
        s.outputGainStepGains = std::move(g);
    }
    return true;
}

namespace {
// Function-local, so that a runner installed during static initialisation stays installed.
struct Runners {
    CLevelCalibration::DialogRunner showDialog, calibrateOutput;
};
Runners& runners()
{
    static Runners r;
    return r;
}
}  // namespace

// The runners are moved in; an empty runner makes the matching call do nothing.
void CLevelCalibration::SetDialogRunners(DialogRunner showDialog, DialogRunner calibrateOutput)
{
    runners().showDialog = std::move(showDialog);
    runners().calibrateOutput = std::move(calibrateOutput);
}

void CLevelCalibration::ShowDialog(CWnd* parent)
{
    if (runners().showDialog)
        runners().showDialog(parent);
}

void CLevelCalibration::CalibrateOutput(CWnd* parent)
{
    if (runners().calibrateOutput)
        runners().calibrateOutput(parent);
}
