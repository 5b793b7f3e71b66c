/*
 * Builds the program-wide settings record and fills its run values from the sound-card setup.
 * Current makes the record once from Initial, which gives each of the 25 level records its owner
 * defaults. TakeSoundCardSetup copies the sync, device, sample-width and volume values, asks the
 * wave engine whether the cards play and record in step, and derives the calibrated mixer gains
 * through CalibratedMixerGain. Those gains read the calibrated flags and gain-step tables, so the
 * tables must already be loaded when TakeSoundCardSetup runs.
 */
#include "engine/CMeasurementSettings.h"

#include "engine/CSoundCardSetup.h"
#include "engine/CWaveEngine.h"
#include "engine/LevelsRules.h"

CMeasurementSettings CMeasurementSettings::Initial()
{
    // The calibration object sets up its 25 records as it is made, before any setup is read.
    CMeasurementSettings s;
    for (CInputLevelParams& r : s.levelParams)
        r.SetOwnerDefaults();
    return s;
}

CMeasurementSettings& CMeasurementSettings::Current()
{
    // A function-local static: it is made from Initial on the first call, and every later call
    // returns that same record.
    static CMeasurementSettings settings = Initial();
    return settings;
}

double CMeasurementSettings::GetOutputLevel(int type) const
{
    // Types outside the eight-entry array give 0 instead of reading past its end.
    if (type < 0 || type >= static_cast<int>(outputLevel.size()))
        return 0.0;
    return outputLevel[static_cast<size_t>(type)];
}

void CMeasurementSettings::TakeSoundCardSetup()
{
    CSoundCardSetup& setup = CSoundCardSetup::Instance();
    const CSoundCardSetup::Settings& v = setup.Values();
    loopbackSync = setup.IsLoopbackSync();
    syncMode = setup.GetEffectiveSyncMode();
    soundCardDelay = v.iSoundCardDelay;
    syncInputRight = setup.IsSyncInputRight();
    useMlsAsSync = v.bUseMLSAsSync;
    mixerControlled = v.bMixer;
    oneChannelMode = v.i1chMode;
    recordingBits = v.iRecBits;
    playbackBits = v.iPlayBits;
    saveRecording = v.bSaveToDisk;
    playbackDeviceName = setup.GetPlayDeviceName();
    for (size_t p = 0; p < recordingDeviceNames.size(); ++p)
        recordingDeviceNames[p] = setup.GetRecDeviceName(static_cast<int>(p));
    inputVolume1 = setup.GetCh1InputVolume();
    inputVolume2 = setup.GetCh2InputVolume();
    outputMasterVolume = v.iPlayMasterVol;
    outputVolume = setup.GetPlayVolume();
    // A calibration made at one volume stays valid at another by the gain between their steps.
    calibratedMixerInputGain = CalibratedMixerGain(false, inputVolume1);
    calibratedMixerOutputGain = CalibratedMixerGain(true, outputVolume);
    // IsSynchronisedCard reports its delay through the reference argument, and that value is kept
    // next to the flag.
    int delay = 0;
    synchronisedCard = CWaveEngine::Instance().IsSynchronisedCard(delay);
    synchronisedCardDelay = delay;
}

double CMeasurementSettings::CalibratedMixerGain(bool output, int volume) const
{
    // The table is built from the output or the input side's flag, positions and gains, as the
    // argument chooses.
    levels::GainStepTable table;
    table.calibrated = output ? mixerOutputCalibrated : mixerInputCalibrated;
    table.positions = output ? outputGainStepPositions : inputGainStepPositions;
    table.gains = output ? outputGainStepGains : inputGainStepGains;
    double gain = 0.0;
    int position = 0;
    // A failed lookup gives 0 dB; the position the lookup reports is not used.
    if (!levels::LookupMixerGainCalibration(table, volume, 0, gain, position))
        return 0.0;
    return gain;
}
