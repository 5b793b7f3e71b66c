#!/usr/bin/python3
"""The post-processing setup sections that fresh plot settings dialogs write, built line by line
from the dialogs' documented defaults and key orders (not from the program): waterfall with its
smoothing, guidelines, parameter plot, curve styles, the limit test's two look groups, the
statistics curves' look, the harmonic orders and weights lines and the advanced layout's
"PlotOpt_" section with the eleven plot-type records and their emphasis and statistics lines. Run once; the files are committed under
tests/data/plotsettings/."""
import os

OUT = "tests/data/plotsettings"


def g(v):
    # Doubles are stored with six significant digits.
    return format(v, "g")


def line(key, value):
    return f"[{key}]\t{value}\n"


def rgb(red, green, blue):
    # A Windows colour value: red + 256 green + 65536 blue.
    return red + 256 * green + 65536 * blue


def tab_list(key, values):
    return f"[{key}]\t" + "".join(f"{v}\t" for v in values) + "\n"


def smoothing():
    # Octave smoothing over 1/1 octave, 4 points per band, from 0 Hz; 100 Hz constant bandwidth.
    return (line("Smoothing_BandwidthType", 0) + line("Smoothing_PointsPerBandwidth", "4")
            + line("Smoothing_StartWithOctave", "0") + line("Smoothing_FractionBandwidth", "1")
            + line("Smoothing_ConstantBandwidth", "100"))


def waterfall():
    # Floor type and shift type start with nothing selected (-1); the CSD cycle count, which the
    # dialog leaves unset, starts at 10 slices.
    rows = [("Waterfall_nXAxis", 1), ("Waterfall_nYAxis", 0), ("Waterfall_nZAxis", 1), ("Waterfall_nMode", 0),
            ("Waterfall_strFFTSize", "1024"), ("Waterfall_dFloor", g(-60.0)), ("Waterfall_nAutoFloorPercentage", 5),
            ("Waterfall_strShiftSlices", "1024"), ("Waterfall_nWindowType", 0), ("Waterfall_nFloorType", -1),
            ("Waterfall_bSmoothing", 0), ("Waterfall_bPerspective", 0), ("Waterfall_bReference", 1),
            ("Waterfall_nRefSliceNr", 1), ("Waterfall_bShiftMagn", -1), ("Waterfall_dShiftMagn", g(0.0)),
            ("Waterfall_DisplayEachSlice", 1), ("Waterfall_LayoutMode", 0), ("Waterfall_nCyclesCSD", 10),
            ("Waterfall_bMicComp", 0)]
    return "".join(line(k, v) for k, v in rows) + smoothing()


def guidelines():
    s = line("GuideLinesOpt_GainAvg", 1) + line("GuideLinesOpt_GainMin", 1) + line("GuideLinesOpt_GainMax", 1)
    s += "".join(line(f"GuideLinesOpt_GainUser{k}", 1 if k <= 2 else 0) for k in range(1, 5))
    s += line("GuideLinesOpt_DisplayNumVal", 1) + line("GuideLinesOpt_NumValTransparent", 0)
    s += line("GuideLinesOpt_FreqMax", g(20000.0)) + line("GuideLinesOpt_FreqMin", g(20.0))
    s += "".join(line(f"GuideLinesOpt_UserVal{k + 1}", g(v)) for k, v in enumerate([2.5, -2.5, 5.0, -5.0]))
    # Rows maximum, minimum, average, offsets 1-4: blue, lighter row by row.
    shades = [0, 36, 72, 109, 145, 182, 218]
    for k, shade in zip(["ColMax", "ColMin", "ColAvg", "ColUser1", "ColUser2", "ColUser3", "ColUser4"], shades):
        s += line(f"GuideLinesOpt_{k}", rgb(shade, shade, 255))
    s += "".join(line(f"GuideLinesOpt_LineStyle{k}", -1) for k in range(7))
    s += "".join(line(f"GuideLinesOpt_LineWidth{k}", -1) for k in range(7))
    return s


def parameter_plot():
    return (line("LevelsPlotType_nType", 3) + line("LevelsPlotType_bUseTimeDataProcessing", 0)
            + line("LevelsPlotType_strOctStart", "31.5") + line("LevelsPlotType_strOctEnd", "5000"))


def curve_styles():
    # Rows 16-18 (the time window's lines) first, then curves 1 to 16: no code chosen (-1).
    s = line("PlotStyle_LineStyleFFTStart", -1) + line("PlotStyle_LineStyleFFTEnd", -1)
    s += line("PlotStyle_LineStyleFFTShape", -1)
    s += "".join(line(f"PlotStyle_LineStyle{k}", -1) for k in range(1, 17))
    s += line("PlotStyle_UseDefault", 0) + line("PlotStyle_WrapIndex", -1) + line("PlotStyle_PlotSelection", -1)
    s += line("PlotStyle_ActiveWidth", 0)
    s += "".join(line(f"PlotStyle_Color{k}", 0) for k in range(20))
    return s


def limit_colour(i):
    # Position i of the list upper, lower, background, above, below: red = green = int(i 255 0.2).
    shade = int(i * 255 * 0.2)
    return rgb(shade, shade, 255)


def limit_styles():
    return (line("LimitError_BKColour", limit_colour(2)) + line("LimitError_LineCol_Upper", limit_colour(0))
            + line("LimitError_LineStyle_Upper", 0) + line("LimitError_LineWidth_Upper", 0)
            + line("LimitError_LineCol_Lower", limit_colour(1)) + line("LimitError_LineStyle_Lower", 0)
            + line("LimitError_LineWidth_Lower", 0))


def limit_styles_extended():
    return (line("LimitError_LineCol_UpperAbove", limit_colour(3)) + line("LimitError_LineStyle_UpperAbove", 0)
            + line("LimitError_LineWidth_UpperAbove", 0) + line("LimitError_LineCol_LowerBelow", limit_colour(4))
            + line("LimitError_LineStyle_LowerBelow", 0) + line("LimitError_LineWidth_LowerBelow", 0))


def statistics_styles():
    # The mean or sum green, both spreads magenta; solid, width entry 1 ("2").
    s = ""
    for row, colour in [("AutoStat", rgb(0, 255, 0)), ("Upper", rgb(255, 0, 255)), ("Lower", rgb(255, 0, 255))]:
        s += line(f"Statistics_LineCol_{row}", colour) + line(f"Statistics_LineStyle_{row}", 0)
        s += line(f"Statistics_LineWidth_{row}", 1)
    return s


def harmonics_lines():
    # Orders 0 to 49, order 2 alone selected; weights of orders 2 to 51, 100 each.
    return tab_list("SweepDistortion_Orders", [1 if k == 2 else 0 for k in range(50)]) + tab_list(
        "SweepDistortion_Weights", [100] * 50)


PLOT_TYPES = ["Time Data (Impulse Response)", "Integrated Time Data (Step Response)", "Energy-time Curve",
              "Schroeder Curve", "Frequency Response - Spectrum", "Phase Response - Function", "Group Delay",
              "Waterfall", "Imported Data", "Room Acoustics", "Parameter"]


def advanced_layout():
    s = line("PlotOpt_PlotTypesNo", len(PLOT_TYPES))
    for t, name in enumerate(PLOT_TYPES):
        s += line("PlotInfo_Type", t) + line("PlotInfo_SelectedFile", "") + line("PlotInfo_Name", name)
        s += line("PlotInfo_SetupsName", name) + line("PlotInfo_AxesNo", 1) + line("PlotInfo_SelectedSeries", 0)
    # The texts: the comment in the footer only. Every 5th point above 70000 points, no range.
    # "SaveTeeOnSavePlotSetup" starts off in this program: a window saves its chart files with
    # its setup only once asked to (the dialog documents 1).
    rows = [("AddComment", 1), ("AddMeasurementDate", 0), ("AddPlotDate", 0), ("AddName", 0), ("AddTitle", 0),
            ("AddType", 0), ("PlotSeparation", 5), ("IncPlotSpeedLimit", 70000), ("AlwaysScopeMode", 0),
            ("PlotLimitRange", 0), ("LimitStart", 0), ("LimitEnd", 10000), ("AskUserSavePlot", 0),
            ("SaveOnExport_NOTUSED", 1), ("SaveTeeOnSavePlotSetup", 0), ("SelectedPlotType", 0)]
    return s + "".join(line(f"PlotOpt_{k}", v) for k, v in rows)


def plot_types_ex():
    # Every type: the selected curve not emphasised, emphasis width entry 3 ("4"), no automatic
    # statistics, statistics type 0 (mean).
    s = line("PlotOpt_PlotTypesNo_Ex", len(PLOT_TYPES))
    for _ in PLOT_TYPES:
        s += line("PlotInfoEx_PropertyCount", 4) + line("PlotInfoEx_EmphasizeSelectedCurve", 0)
        s += line("PlotInfoEx_SelectedCurveWidth", 3) + line("Statistics_Use", 0) + line("Statistics_Type", 0)
    return s


def write(name, text):
    with open(os.path.join(OUT, name), "w", newline="\n") as fh:
        fh.write(text)


os.makedirs(OUT, exist_ok=True)
write("fresh_waterfall.txt", waterfall())
write("fresh_guidelines.txt", guidelines())
write("fresh_parameter_plot.txt", parameter_plot())
write("fresh_curve_styles.txt", curve_styles())
write("fresh_limit_styles.txt", limit_styles())
write("fresh_limit_styles_extended.txt", limit_styles_extended())
write("fresh_statistics_styles.txt", statistics_styles())
write("fresh_harmonics_lines.txt", harmonics_lines())
write("fresh_advanced_layout.txt", advanced_layout())
write("fresh_plot_types_ex.txt", plot_types_ex())
