#!/usr/bin/python3
"""Measurement setup fixtures (.tvm) written line by line in the documented key order of the
measurement setup and of each section it carries (measurement-selection bar, sound card, saving
defaults, tasks, level calibration with its 25 channel records, start-up options, window layout
and the start of the main-frame section). Run once; the files are committed under
tests/data/setups/."""
import os

OUT = "tests/data/setups"


def g(v):
    return format(v, "g")


def line(key, value):
    return f"[{key}]\t{value}\n"


def sound_card(play="default", switches=1, play_lines=(7, 9)):
    s = line("iPlayDev", play) + line("iPlayLine", 2) + line("iPlayMasterVol", 3)
    for i in range(12):
        s += line(f"GetRecDevID_{i}", "default" if i == 0 else "<NotUsed>")
    for k in ["iRecLine", "iSyncLine", "iVolMLSOut", "iVolSyncOut", "iVolSyncIn", "iVolCh1In", "iVolCh2In",
              "iTreble", "iBass", "bMixer", "bSyncInputCh", "bMuteFeedbackOutputLines", "bSaveToDisk",
              "nSyncMode", "bUseMLSAsSync", "nMixerLineOffset", "i1chMode", "iSoundCardDelay"]:
        s += line(k, -1 if k == "nMixerLineOffset" else 0)
    s += line("iPlayBits", 24) + line("iRecBits", 24) + line("RecordFilename", "_SaveDurMeas.wav")
    s += line("#_of_Boolean_controls", switches)
    for i in range(switches):
        s += line(f"mixerWaveOut{i}", 2) + line(f"BoolControl_idc{i}", 1002 + i) + line(f"BoolControl_value{i}", 1)
        s += line(f"BoolControl_type{i}", 536870914) + line(f"BoolControl_lineid{i}", 4294901760)
        s += line(f"BoolControl_namelen{i}", 4) + line(f"BoolControl_name{i}", "Mute")
    s += line("WaveOutCaps_Pid", 100) + line("WaveInCaps_Pid", 101)
    s += line("PlayLineNo", len(play_lines))
    for i, v in enumerate(play_lines):
        s += line(f"PlayLineID{i}", v)
    s += line("RecSyncLineNo", 0)
    return s


def saving_defaults():
    s = line("UseAutoNumbering", 1) + line("MasterFilename", "Meas") + line("Multichanneltag", "_ch")
    s += line("FileType", 0) + line("NameCountMin", 1) + line("NameCountMax", 1000) + line("NameCount", 5)
    s += line("Folder", "$(Setups)\\Data") + line("Title", "")
    s += line("number_of_comments", 24)
    for i in range(24):
        s += ("Left mic" if i == 0 else "") + "\n"
    return s


def tasks(run_new=0, delay=0.5):
    rows = [("Post_NotUsed", 0), ("Post_Average", 0), ("Post_AverageNo", 0), ("Post_NotUsed", 0),
            ("Post_RunNew", run_new), ("Post_SavingOfMeas", 2), ("Post_MemoryMagagementOfPrevMeas", 0),
            ("Post_DelayBefore", g(0)), ("Post_DelayInBetween", g(delay)), ("Post_RunExecutable", 0),
            ("Post_Executable", ""), ("Post_DisplLevelInfo", 1), ("Post_CalculateRoomAc", 0),
            ("Post_PerformPlot", 2), ("Post_ExportData", 0)]
    return "".join(line(k, v) for k, v in rows)


def calibration(generator=-6.0, unit="Pres. [Pa] (Microphone)"):
    s = line("Generator_dLevel", g(generator)) + line("SineSweep_dLevel", g(-12)) + line("LevelCal_bInput", 1)
    s += line("LevelCal_bOutput", 1) + line("LevelCal_strOutputMixerFile", "") + line("LevelCal_strInputMixerFile", "")
    s += line("LevelCal_nDisplayLevelsInput", 0) + line("LevelCal_nDisplayLevelsOutput", 0)
    s += line("LevelCal_bMixerInputCalibration", 0) + line("LevelCal_bMixerOutputCalibration", 0)
    s += line("MeasSettings_strMeasSysCompFile", "room") + line("MeasSettings_bMeasSysCompShowAllFiles", 0)
    s += line("LevelCal_InputChannelNr", 1) + line("MeasSettings_dMLSAmpl_dB", g(-13))
    s += line("MeasSettings_dPreFilterOffsetLevel", g(0)) + line("MeasSettings_dPostFilterOffsetLevel", g(0))
    s += line("MeasSettings_bInvertOutput", 0) + line("LevelCalAdvanced_bEmphasisFilterInTimeDomain", 1)
    s += line("LevelCalAdvanced_dCalibrationAmpl_dB", g(-6)) + line("LevelCalAdvanced_dMaxInput", g(-1.5))
    s += line("LevelCalAdvanced_dMaxOutput", g(-1.5)) + line("LevelCalAdvanced_dMinInput", g(-10))
    s += line("LevelCalAdvanced_dMinOutput", g(-10))
    for record in range(25):
        s += line("LevelCal_Input_Channel", record)
        s += line("InputLevelParams_bPreAmpGain", 1) + line("InputLevelParams_bTransducerSensitivity", 1)
        s += line("InputLevelParams_bUseTransducer", 1) + line("InputLevelParams_dPreampGain", g(0))
        s += line("InputLevelParams_dTotalConversion", g(0.2)) + line("InputLevelParams_dTransducerSensitivity", g(0.2))
        s += line("InputLevelParams_strTransducerUnit", unit if record == 1 else "")
        s += line("InputLevelParams_bCalibrateNotUsingMixer", 0) + line("InputLevelParams_dMixerLevel0dBMax", g(0))
        s += line("InputLevelParams_dSoundCard", g(0))
        s += line("InputLevelParams_strSoundCardCalDate", "") + line("InputLevelParams_strTransducerCalDate", "")
        s += line("InputLevelParams_strTotalCalDate", "Last cal: 10:00:00, 12Dec2026" if record == 1 else "")
        for k in ["InputLevelParams_dCalibratorFrequency", "InputLevelParams_dCalibratorLevel"]:
            for i in range(3):
                s += line(f"{k}{i}", g(1000 if "Frequency" in k else 94))
        for i in range(3):
            s += line(f"InputLevelParams_bCalibratorExternal{i}", 0)
    return s


def setup(order=18, channel=3, fs="48000", hardware=1, n_lines=10, description="a{:+:}b", end_after_22=False,
          play="default", generator=-6.0, run_new=0, delay=0.5, windows="A|B|C"):
    s = line("TAVL_ConfigID", "TAVS") + line("TAVL_ConfigVer", 1)
    s += line("ExcitationSignal", "Not used") + line("ShowSameMeasInBothComboboxes", 0)
    s += line("ShowReferenceMeasInCombobox", 1)
    s += line("MainSeqOrder", order) + line("MainAvgNo", 4) + line("MainSeqType", 0) + line("MainSampRate", fs)
    s += line("MainFreqCalibOn", 1) + line("MainChanInOut", channel) + line("MLS_Emphasis_File", "Pink")
    s += line("MLS_NrOfPreMLS", 1) + line("MLS_DeEmphasis", 0) + line("MLS_PreEmphasis", 1)
    s += line("PostProcessingSetup", "Frequency Response")
    s += sound_card(play)
    s += line("NumberOfLinesToRead", n_lines) + line("LoadHardwareSettings", hardware)
    s += line("SetupDescription", description)
    for _ in range(max(0, n_lines - 2)):
        s += line("NotUsed", 0)
    s += saving_defaults() + tasks(run_new, delay) + calibration(generator)
    if end_after_22:
        return s
    s += line("LoadPostProcSetupWhenLoadingMeasSetup", 0) + line("Post_NotUsed", 0)
    s += line("SoundCardSettingsOutputChannel_NotUsed", 2) + line("MixerCalLevel", "-10")
    s += line("Unused", 0)
    s += line("OpenWindowsOnStartupFlag", 1 if windows else 0) + line("OpenWindowsOnStartup", windows)
    s += line("OpenWindowsTiling", -1)
    # Window layout without windows, then the first lines of the main-frame section.
    s += line("WindowCount", 0) + line("ToolbarCount", 11)
    s += line("ToolBar_Top", 0) + line("ToolBar_Left", 0) + line("ToolBar_IsFloating", 0) + line("ToolBar_IsVisible", 1)
    return s


def write(name, text):
    with open(os.path.join(OUT, name), "w", newline="\n") as fh:
        fh.write(text)


os.makedirs(OUT, exist_ok=True)
write("full.tvm", setup())
write("ends_after_22.tvm", setup(end_after_22=True))
write("no_hardware.tvm", setup(hardware=0, play="hw:CARD=Other,DEV=0", generator=-30.0, order=12, channel=1))
write("Sound Cards_Default.tvm", setup(order=16, channel=0, fs="44100", hardware=0, n_lines=2, description=""))
write("series.tvm", setup(run_new=1, delay=0.5))
# A setup for a shortcut key's run through the loopback card: MLS of order 14 on two channels at
# 48 kHz, no hardware settings and no windows of its own.
write("order14.tvm", setup(order=14, channel=1, hardware=0, description="MLS of order 14", windows=""))


# ---- post-processing setup (.tvq): the guidelines section, the sections of the time plots with
# their filters, of the frequency response, phase and group delay with their smoothing, the curve
# styles, the general frequency-domain section, the two time-window sections, the waterfall section with its smoothing and the parameter plot section (the
# other dialogs' sections are their owners' and absent here), then the window's own lines in the
# documented order, for three plots.
def time_data(kind, x=1, y=0, speed=g(344), dc=0, process=0, filtering=0, special=0, shift=0, factor=g(0)):
    s = (line("Time_XAxis", x) + line("Time_YAxis", y) + line("Time_SpeedOfSoundInMeterPerSec", speed)
         + line("Time_RemoveDC", dc) + line("Time_ProcessType", process) + line("Time_Filtering", filtering)
         + line("Time_SchEtcSpecial", special) + line("Time_ETCZeropadding", 1) + line("Time_YAxisShiftType", shift)
         + line("Time_YAxisShiftFactor", factor))
    if kind == 0:
        s += line("Time_DisplayFFTWin", 1)
    return s


def time_filter(octave="1", centre="100", end="1000", several=0, cutoff="100", bp_order="6 (standard)",
                lp_order="6", kind=0, bp_dir=0, lp_dir=0):
    return (line("Filter_Octave", octave) + line("Filter_BP_BS_CenterFreq", centre)
            + line("Filter_BP_BS_CenterFreqEnd", end) + line("Filter_MultipleBands", several)
            + line("Filter_CutOff", cutoff) + line("Filter_BP_BS_Order", bp_order) + line("Filter_LP_HP_Order", lp_order)
            + line("Filter_Type", kind) + line("Filter_BP_BS_Type", bp_dir) + line("Filter_LP_HP_Type", lp_dir))


def freq_response():
    return (line("FreqResponse_XAxisScaling", 1) + line("FreqResponse_YAxisScaling", 0) + line("FreqResponse_Type", 0)
            + line("FreqResponse_UseSmoothing", 1) + line("FreqResponse_MicrophoneCompensation", 0)
            + line("FreqResponse_MicrophoneCompensationFile", "Mic_MultiCh1-4")
            + line("FreqResponse_MagnitudeCorrection", 3) + line("FreqResponse_MagCorrect_FixAtFrequency", g(1000))
            + line("FreqResponse_MagCorrect_FixMagnitude", g(0)) + line("FreqResponse_MagCorrect_ShiftMagnitude", g(-6.5))
            + line("FreqResponse_AddGuidelines", 0))


def phase():
    return (line("PhaseResponse_XAxisScaling", 1) + line("PhaseResponse_YAxisScaling", 1)
            + line("PhaseResponse_PhaseType", 1) + line("PhaseResponse_UseSmoothing", 0)
            + line("PhaseResponse_SubtractDelay", 1) + line("PhaseResponse_SubtractDelay_Value", g(2))
            + line("PhaseResponse_RemoveDelay", 0) + line("PhaseResponse_RemoveDelay_From", g(50))
            + line("PhaseResponse_RemoveDelay_To", g(10000)))


def group_delay():
    return (line("GroupDelay_XAxisScaling", 1) + line("GroupDelay_YAxisScaling", 0)
            + line("GroupDelay_ProcessingType", 2) + line("GroupDelay_Smoothing", 1))


def smoothing(kind, points="4", start="0", fraction="1", constant="100"):
    return (line("Smoothing_BandwidthType", kind) + line("Smoothing_PointsPerBandwidth", points)
            + line("Smoothing_StartWithOctave", start) + line("Smoothing_FractionBandwidth", fraction)
            + line("Smoothing_ConstantBandwidth", constant))


def curve_styles(codes, colours, wrap_index):
    """The "PlotStyle_" lines: codes of rows 16-18, then curves 1-16; four options; 20 colours."""
    s = line("PlotStyle_LineStyleFFTStart", codes[16]) + line("PlotStyle_LineStyleFFTEnd", codes[17])
    s += line("PlotStyle_LineStyleFFTShape", codes[18])
    for row in range(16):
        s += line(f"PlotStyle_LineStyle{row + 1}", codes[row])
    s += line("PlotStyle_UseDefault", 0) + line("PlotStyle_WrapIndex", wrap_index)
    s += line("PlotStyle_PlotSelection", -1) + line("PlotStyle_ActiveWidth", 0)
    for row in range(20):
        s += line(f"PlotStyle_Color{row}", colours[row])
    return s


def tab_list(key, values):
    return f"[{key}]\t" + "".join(f"{v}\t" for v in values) + "\n"


def guidelines():
    s = "".join(line(k, v) for k, v in [("GuideLinesOpt_GainAvg", 1), ("GuideLinesOpt_GainMin", 0),
                                         ("GuideLinesOpt_GainMax", 1)])
    s += "".join(line(f"GuideLinesOpt_GainUser{k}", 1 if k == 3 else 0) for k in range(1, 5))
    s += line("GuideLinesOpt_DisplayNumVal", 0) + line("GuideLinesOpt_NumValTransparent", 1)
    s += line("GuideLinesOpt_FreqMax", g(16000)) + line("GuideLinesOpt_FreqMin", g(31.5))
    s += "".join(line(f"GuideLinesOpt_UserVal{k + 1}", g(v)) for k, v in enumerate([3, -3, 6.5, -6.5]))
    # Row i's colour: red = green = int(i / 7 * 255), blue 255, as red + 256 green + 65536 blue.
    colours = [int(i / 7 * 255) * 257 + 255 * 65536 for i in range(7)]
    colours[1] = 255   # pure red
    for k, c in zip(["ColMax", "ColMin", "ColAvg", "ColUser1", "ColUser2", "ColUser3", "ColUser4"], colours):
        s += line(f"GuideLinesOpt_{k}", c)
    s += "".join(line(f"GuideLinesOpt_LineStyle{k}", k % 5 if k else -1) for k in range(7))
    s += "".join(line(f"GuideLinesOpt_LineWidth{k}", k) for k in range(7))
    return s


def waterfall():
    rows = [("Waterfall_nXAxis", 0), ("Waterfall_nYAxis", 0), ("Waterfall_nZAxis", 2), ("Waterfall_nMode", 1),
            ("Waterfall_strFFTSize", "2048"), ("Waterfall_dFloor", g(-45.5)), ("Waterfall_nAutoFloorPercentage", 7),
            ("Waterfall_strShiftSlices", "256"), ("Waterfall_nWindowType", 2), ("Waterfall_nFloorType", 1),
            ("Waterfall_bSmoothing", 1), ("Waterfall_bPerspective", 1), ("Waterfall_bReference", 0),
            ("Waterfall_nRefSliceNr", 3), ("Waterfall_bShiftMagn", 2), ("Waterfall_dShiftMagn", g(-3.25)),
            ("Waterfall_DisplayEachSlice", 0), ("Waterfall_LayoutMode", 3), ("Waterfall_nCyclesCSD", 25),
            ("Waterfall_bMicComp", 1)]
    return "".join(line(k, v) for k, v in rows) + smoothing(1, points="16", constant="20")


def parameter_plot():
    return (line("LevelsPlotType_nType", 12) + line("LevelsPlotType_bUseTimeDataProcessing", 1)
            + line("LevelsPlotType_strOctStart", "63") + line("LevelsPlotType_strOctEnd", "8000"))


def room_ac_plot():
    # Clarity with its 'edr' marks, points below 12.5 dB left out.
    return (line("RoomAcPlotType_bDisplaySNR", 1) + line("RoomAcPlotType_nPlotType", 5)
            + line("RoomAcPlotType_bDisplaySNRTransparent", 0) + line("RoomAcPlotType_dDontPlotSNRLimit", g(12.5))
            + line("RoomAcPlotType_bDontPlot", 1))


def user_defined():
    rows = [("RoomAcSettings_bC", 1), ("RoomAcSettings_bD", 1), ("RoomAcSettings_bEDT", 1), ("RoomAcSettings_bG", 0),
            ("RoomAcSettings_bIACC_E", 0), ("RoomAcSettings_strC_Early", "50&80"), ("RoomAcSettings_strD_Early", "50"),
            ("RoomAcSettings_strIACC_Early", "80"), ("RoomAcSettings_bIACC_L", 0),
            ("RoomAcSettings_strIACC_Late", "80"), ("RoomAcSettings_bIACC_T", 0), ("RoomAcSettings_bLF", 0),
            ("RoomAcSettings_strLF_Direct", "5"), ("RoomAcSettings_strLF_Early", "80"), ("RoomAcSettings_bLG", 0),
            ("RoomAcSettings_bMTF", 0), ("RoomAcSettings_bRasti", 1), ("RoomAcSettings_bRevUser", 1),
            ("RoomAcSettings_strRevUser_Lower", "-35"), ("RoomAcSettings_strRevUser_Upper", "-5"),
            ("RoomAcSettings_bST1", 0), ("RoomAcSettings_strST1_Direct", "10"), ("RoomAcSettings_strST1_Early", "20"),
            ("RoomAcSettings_strST1_Late", "100"), ("RoomAcSettings_bSTI", 1), ("RoomAcSettings_bT30", 1),
            ("RoomAcSettings_bTC", 0), ("RoomAcSettings_strLG_Late", "80"), ("RoomAcSettings_nMTFComp", 1),
            ("RoomAcSettings_nBandwidth", 1), ("RoomAcSettings_nIntegrationOpt", 0),
            ("RoomAcSettings_strNoiseMargin", ""), ("RoomAcSettings_nMikeType", 1), ("RoomAcSettings_bSendToGrid", 1),
            ("RoomAcSettings_bSendToFile", 0), ("RoomAcSettings_nDirEnergyOpt", 2),
            ("RoomAcSettings_fDirWindowLength", g(5)), ("RoomAcSettings_fTemperature", g(21.5)),
            ("RoomAcSettings_DirEnergyCompute_nWindowType", 2), ("RoomAcSettings_nManualSourceDist", 1),
            ("RoomAcSettings_dSourceDist", g(3))]
    s = "".join(line(k, v) for k, v in rows)
    s += "".join(line(f"RoomAcSettings_dDirEnergyOctCorr{k}", g(c))
                 for k, c in enumerate([0, 1.5, -0.3, 0, 0, 0, 0, 0, 93.9]))
    s += line("RoomAcSettings_DirEnergyCompute_fTemperature", g(20))
    s += "".join(line(f"RoomAcSettings_dMTFNoiseOctCorr{k}", g(c))
                 for k, c in enumerate([48.1, 39.9, 34, 30, 26.9, 24.7, 22.9]))
    s += "".join(line(f"RoomAcSettings_dMTFSpeechOctCorr{k}", g(0)) for k in range(7))
    return s


def plot_types_ex():
    # Per plot type: emphasis of the selected curve (flag, width entry), automatic statistics and
    # the statistics type. The response (4) emphasises with width "6" and shows the min/max
    # spread; the phase (5) adds its curves; the others keep width "4" and the mean.
    s = line("PlotOpt_PlotTypesNo_Ex", 11)
    for t in range(11):
        emphasise, width, use, kind = {4: (1, 5, 1, 2), 5: (0, 0, 1, 3)}.get(t, (0, 3, 0, 0))
        s += line("PlotInfoEx_PropertyCount", 4) + line("PlotInfoEx_EmphasizeSelectedCurve", emphasise)
        s += line("PlotInfoEx_SelectedCurveWidth", width) + line("Statistics_Use", use)
        s += line("Statistics_Type", kind)
    return s


def post_processing(ratio=50, plots=3):
    s = guidelines()
    s += time_data(0, x=2, speed=g(342.9), filtering=1) + time_filter(octave="1/3", centre="63", kind=0, bp_dir=1)
    s += time_data(1, dc=1, process=1) + time_filter()
    s += freq_response() + smoothing(0, fraction="1/3") + phase() + smoothing(1, points="8")
    s += group_delay() + smoothing(2, constant="50")
    s += time_data(2, special=3) + time_filter(kind=4, several=1, centre="125", end="4000")
    s += time_data(3, dc=1, shift=2, factor=g(0.5)) + time_filter(kind=5, centre="200", end="2000", lp_dir=2)
    # Row 0 width 2 dotted, row 9 width 10 dash-dot-dot, row 1 orange, repeating after two rows.
    codes = [7, 0, 0, 0, 0, 0, 0, 0, 0, 49] + [0] * 6 + [1, 2, 3, -1]
    colours = [255, 16744448] + [0] * 17 + [16777215]
    s += curve_styles(codes, colours, 1)
    # The general frequency-domain settings: divide by a reference from a file, fixed size 32768.
    s += line("DivideUsingRefMeasAsDivisor", 1) + line("InvertFrequencyResponse", 0) + line("FFTSizeFixed", "32768")
    s += line("FFTSize", 2) + line("ReferenceMeasFilename", "$(Setups)\\ref{:+:}mic.tvx")
    s += line("UseTimeDataProcessing", 1) + line("AddLineIndicatingFreqResolution", 0)
    s += line("UpdateRefMeasInMemoryOnMeas", 1) + line("FrequencyResponseMode", 3)
    s += line("DivisionMeasurementFromFile", 1)
    # The time window of the measurement, then the reference's (without the first line).
    s += line("DisplayWindowInTimeDataPlot_NOTUSED", 0) + line("WindowLowerLimit", g(0.5))
    s += line("WindowUpperLimit", g(250)) + line("UseWholeSizeOnNewMeas", 0) + line("WindowType", 6)
    s += line("WindowLowerLimit", g(0)) + line("WindowUpperLimit", g(100)) + line("UseWholeSizeOnNewMeas", 1)
    s += line("WindowType", 0)
    s += waterfall() + room_ac_plot() + parameter_plot() + user_defined()
    s += line("EraseBeforePlot", 1) + line("SoloActiveMeas", 0) + line("AutoRefresh", 2) + line("WhiteBackground", 1)
    s += line("NumberOfLinesToRead", 1) + line("SetupDescription", "Loudspeaker{:+:}on axis")
    # The add-curve dialog's last choice: statistics, mean and spread (min/max), with weights.
    s += line("AddCurveAlgorithm", 2) + line("WindowAddEarlyReflectionPicture", 0)
    # The limit test's curve look: red background on failure, the limits blue and green.
    s += line("LimitError_BKColour", 255) + line("LimitError_LineCol_Upper", 16711680)
    s += line("LimitError_LineStyle_Upper", 1) + line("LimitError_LineWidth_Upper", 2)
    s += line("LimitError_LineCol_Lower", 65280) + line("LimitError_LineStyle_Lower", 2)
    s += line("LimitError_LineWidth_Lower", 3)
    s += plot_types_ex()
    s += line("StatWeights", 2) + line("StatWeightsNo", g(0.5)) + line("StatWeightsNo", g(1.25))
    s += line("AddCurveUseWeights", 1)
    s += line("SmoothingFreqRes_RMS", 1) + line("SmoothingFreqRes_RMS", 0)
    for k in ["SmoothingFreqRes", "SmoothingWaterfall", "SmoothingPhase", "SmoothingGroupDelay"]:
        s += line(f"{k}_Interpolate", 1) + line(f"{k}_StopAtLowFreq", 0)
    s += line("PlotOpt_OnlySetupNameAsTitle", 0)
    # Test options: the picture and the failure background, spline limits, limit curves drawn.
    for k, v in [("ErrorLimits_bDispPicture", 1), ("ErrorLimits_bDispDialogbox", 0),
                 ("ErrorLimits_bBackgroundColor", 1), ("ErrorLimits_nInterpol", 1),
                 ("ErrorLimits_bDisplayLimCurves", 1), ("ErrorLimits_bErrorsToLogFile", 0)]:
        s += line(k, v)
    s += line("LimitError_LineCol_UpperAbove", 33023) + line("LimitError_LineStyle_UpperAbove", 3)
    s += line("LimitError_LineWidth_UpperAbove", 4) + line("LimitError_LineCol_LowerBelow", 8421504)
    s += line("LimitError_LineStyle_LowerBelow", 0) + line("LimitError_LineWidth_LowerBelow", 1)
    s += line("AddCurveType", 1) + line("StatisticsCurves", 1) + line("FreqResponse_Distortion", 0)
    s += line("FreqResponse_DistortionType", 0) + line("FreqResponse_ShiftMagnLin", g(1.5))
    for k in ["FreqResponse_MarkDecimals", "FreqResponse_AddMarks", "FreqResponse_SmoothType", "FreqResponse_TypeFast"]:
        s += line(k, 0)
    s += line("Airborne_Area", "10") + line("Airborne_RefReverb", "0.5") + line("Airborne_Volume", "50")
    s += line("Airborne_InfoToFooter", 0) + line("Airborne_ParameterType", 0) + line("Airborne_IfSmallArea", 0)
    s += line("WindowActive_FixedLimit", g(0.0123457)) + line("WindowActive_UseUpperLimit", 0)
    s += line("WindowReference_FixedLimit", g(0)) + line("WindowReference_UseFixedSize", 0)
    # The statistics curves: the mean blue, 3 px dashed; the spreads yellow and cyan, dotted.
    for row, colour, style, width in [("AutoStat", 16711680, 1, 2), ("Upper", 65535, 2, 0), ("Lower", 16776960, 2, 0)]:
        s += line(f"Statistics_LineCol_{row}", colour) + line(f"Statistics_LineStyle_{row}", style)
        s += line(f"Statistics_LineWidth_{row}", width)
    # The manual refresh's last choice: all curves, in all windows.
    s += line("PlotRefresh_ManualRefreshAllCurves", 1) + line("PlotRefresh_ManualRefreshAllPlots", 2)
    # The erase question's last choice: the visible curves in all windows; units in axis titles.
    s += line("PlotErase_AllCurves", 1) + line("PlotErase_ActivePlot", 2)
    s += line("LayoutText_AddAxisLabels", 1) + line("PlotLevel_SeveralSlices", 0)
    s += tab_list("SweepDistortion_Orders", [k % 2 for k in range(50)])
    s += tab_list("SweepDistortion_Weights", [k + 1 for k in range(50)])
    for k in ["SweepDistortion_UseWeights", "SweepDistortion_nWindowType", "SweepDistortion_nWinLenPercent",
              "SweepDistortion_nDisplayWinDebug", "SweepDistortion_nInterpType", "SweepDistortion_bDivWithFundamental",
              "SweepDistortion_nFreqRangePercent", "SweepDistortion_bPlotFundamental"]:
        s += line(k, 0)
    s += line("WindowActive_nTextInside", 0) + line("WindowActive_bAdaptiveWin", 1)
    s += line("WindowActive_strAdaptiveWinLen", "5") + line("WindowActive_strAdaptiveFreqStart", "100")
    s += line("WindowActive_strAdaptiveFreqEnd", "1000")
    s += line("WindowReference_bAdaptiveWin", 0) + line("WindowReference_strAdaptiveWinLen", "10")
    s += line("WindowReference_strAdaptiveFreqStart", "70") + line("WindowReference_strAdaptiveFreqEnd", "900")
    s += line("RoomAcPlotType_bDisplayMark", 0) + line("ErrorLimits_bEmpErrorCurve", 1)
    s += line("ErrorLimits_bLimitsAsTolerances", 0) + line("FFTsettings_DivideUsingSpecialRefMeasTimeWindow", 0)
    s += line("Gridlines_PlotsCount", 8) + tab_list("Gridlines_InPlot", [1, 0, 1, 0, 0, 0, 0, 0])
    s += line("PlotErase_ClearMemory", 1) + line("FrequencyDomain_UseTimeConstant", 0)
    s += line("FrequencyDomain_TimeConstantSeconds", "1.0 (Slow)") + line("Window_DetectAutoStart", 0)
    s += line("RoomAcAdvSettings_bAutoTruncation", 1) + line("RoomAcAdvSettings_bLimitUsingUpperTimeWinLimit", 0)
    s += line("RoomAcAdvSettings_bTruncationCompensation", 1) + line("RoomAcAdvSettings_nManualDetectionImpResStart", 0)
    s += line("IncludeAllOnExportPrint_NotUsed", 0) + line("PlotRouting_TwoPlotRatioInPercent", ratio)
    s += line("Waterfall_bConstantFFTsize", 0)
    s += line("LevelPlot_MarkDecimals", 0) + line("LevelPlot_AddMarks", 0) + line("LevelPlot_ChannelToSameCurve", 0)
    s += line("SpeechSettings_RevisedMTIandMTF", 0) + line("SpeechSettings_Speech_dBA", "60")
    for k in ["SpeechSettings_StandardNoise", "SpeechSettings_StandardSpeech", "SpeechSettings_Alcons",
              "SpeechSettings_STIrFem", "SpeechSettings_STIrMale", "SpeechSettings_Definition", "SpeechSettings_EDT",
              "SpeechSettings_MTI"]:
        s += line(k, 0)
    # Curve names with the file's extension and channel info, without the folder.
    s += line("TextRefreshing_ExtInCurveName", 1) + line("TextRefreshing_FolderInCurveName", 0)
    s += line("TextRefreshing_TagsInCurveName", 1)
    s += line("LayoutAdvanced_bUpdateCursorMax", 0) + line("ParameterPlot_PolarityLimit", 0)
    s += line("DivideFreqRefMeas", 0) + line("Airborne_DefaultValue", g(0)) + line("Airborne_BackgroundNoise", 0)
    s += line("SmoothingIntegration", 0) + line("ImpVolume", "") + line("ImpRefReverb", "") + line("ImpDefaultVal", g(0))
    s += line("ImpParameter", 0) + line("ImpFooter", 0) + line("TuneEQ_Compensation", 0)
    s += line("TuneEQ_CompensationFile", "") + line("PostProcName", "Frequency Response")
    s += line("Statistics_DisplayNumVal", 1) + line("Statistics_NumValTransparent", 0)
    s += line("OnFocusMeasurementSetup", "") + line("Airborne_VolumeSource", "") + line("Airborne_FieldMeasurement", 0)
    # Copied plots 640 x 480 pixels, the options asked for first.
    s += line("CopyOptions_UseDefault", 0) + line("CopyOptions_Width", 640) + line("CopyOptions_Height", 480)
    s += line("CopyOptions_OpenBeforeCopy", 1) + line("CustomButtonOperation", 0)
    s += line("ApplyOnFocusMeasurementSetup", 0) + line("AlsoLoadDefaultFilenameAndPath", 0)
    s += line("PlotFundamentalOption", 0)
    s += line("bSkipStart", 0) + line("strSkipFirstInSamples", "0") + line("strStartLimit_dB", "30")
    s += line("bStartLimit_dB", 0)
    s += line("TeeCount", plots)
    for k in range(plots):
        s += line("TeePath", f"$(Setups)\\Charts\\plot{k}.tee") + line("TempTeePath", f"temp_{k}.tee")
    for x in [100, 1000.5, 0.000123] + [0] * (plots - 3):
        s += line("MarkerXValue", g(x))
    return s


write("three_plots.tvq", post_processing())


# ---- the same setup as a plot window writes it: the advanced layout's "PlotOpt_" section with the
# eleven plot-type records first, the plot-type dialog's lines, and its limit lines after the
# window's first lines.
PLOT_TYPES = ["Time Data (Impulse Response)", "Integrated Time Data (Step Response)", "Energy-time Curve",
              "Schroeder Curve", "Frequency Response - Spectrum", "Phase Response - Function", "Group Delay",
              "Waterfall", "Imported Data", "Room Acoustics", "Parameter"]


def plot_opt(selected_type=0):
    s = line("PlotOpt_PlotTypesNo", 11)
    chart_files = {4: "Speaker", 7: "Spectrogram"}
    for t, name in enumerate(PLOT_TYPES):
        s += line("PlotInfo_Type", t) + line("PlotInfo_SelectedFile", chart_files.get(t, ""))
        s += line("PlotInfo_Name", name) + line("PlotInfo_SetupsName", name) + line("PlotInfo_AxesNo", 1)
        s += line("PlotInfo_SelectedSeries", 2 if t == 4 else 0)
    rows = [("AddComment", 0), ("AddMeasurementDate", 1), ("AddPlotDate", 0), ("AddName", 0), ("AddTitle", 1),
            ("AddType", 0), ("PlotSeparation", 8), ("IncPlotSpeedLimit", 50000), ("AlwaysScopeMode", 0),
            ("PlotLimitRange", 1), ("LimitStart", 10), ("LimitEnd", 900), ("AskUserSavePlot", 0),
            ("SaveOnExport_NOTUSED", 1), ("SaveTeeOnSavePlotSetup", 0), ("SelectedPlotType", selected_type)]
    return s + "".join(line(f"PlotOpt_{k}", v) for k, v in rows)


def view_post_processing():
    head = line("PlotTypeDlg_PlotNo", 3) + line("PlotTypeDlg_ChartNo", 8)
    head += "".join(line("PlotTypeDlg_SelectedPlotType", t) for t in [4, 5, 0, 0, 0, 0, 0, 0])
    limits = line("PlotTypeDlg_LimitNo", 8)
    routing = ["0", "1", "0,1", "-1", "-1", "-1", "-1", "-1"]
    for k in range(8):
        limits += line("PlotTypeDlg_RoutingID", k) + line("PlotTypeDlg_LimitFlag", 1 if k == 1 else 0)
        limits += line("PlotTypeDlg_LimitFile", "speaker.lim" if k == 1 else "") + line("PlotTypeDlg_Routing", routing[k])
    limits += line("PlotTypeDlg_Stack", 1) + line("PlotTypeDlg_Resize", 0) + line("PlotTypeDlg_Div_Update_Type", 1)
    limits += line("PlotTypeDlg_Div_Update_Channel", 0)
    text = post_processing(ratio=40, plots=8)
    at = text.index("[LimitError_BKColour]")
    return plot_opt() + head + text[:at] + limits + text[at:]


write("view_three_plots.tvq", view_post_processing())
