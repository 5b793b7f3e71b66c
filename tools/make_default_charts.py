#!/usr/bin/env python3
"""Writes the default chart file of every plot type, res/Chart/<type>/Standard.tee.

Run once from the repository root; the files are committed. They hold only what differs from a
fresh chart: axis titles and scales, and a cursor that follows the mouse.
"""
import os

TYPES = [
    ("Time Data (Impulse Response)", "Time [ms]", "Amplitude", None),
    ("Integrated Time Data (Step Response)", "Time [ms]", "Amplitude", None),
    ("Energy-time Curve", "Time [ms]", "Level [dB]", None),
    ("Schroeder Curve", "Time [ms]", "Level [dB]", None),
    ("Frequency Response - Spectrum", "Frequency [Hz]", "Level [dB]", (20, 20000)),
    ("Phase Response - Function", "Frequency [Hz]", "Phase [deg]", (20, 20000)),
    ("Group Delay", "Frequency [Hz]", "Group delay [ms]", (20, 20000)),
    ("Waterfall", "Frequency [Hz]", "Level [dB]", (20, 20000)),
    ("Imported Data", "x", "y", None),
    ("Room Acoustics", "Frequency [Hz]", "Value", (50, 10000)),
    ("Parameter", "Frequency [Hz]", "Value", (20, 20000)),
]

for name, bottom, left, log_range in TYPES:
    lines = ["TaveloChart 1"]
    lines.append("[Axis4.Title]\t" + bottom)
    if log_range:
        lines += ["[Axis4.Logarithmic]\t1", "[Axis4.Automatic]\t0",
                  "[Axis4.Minimum]\t%g" % log_range[0], "[Axis4.Maximum]\t%g" % log_range[1]]
    lines.append("[Axis1.Title]\t" + left)
    if name == "Waterfall":
        lines.append("[View3D.Enabled]\t1")
        lines.append("[Axis5.Title]\tTime [ms]")
    lines += ["[Series]\t0", "[Tools]\t1", "[T0.Type]\t0", "[T0.FollowMouse]\t1", "[End]\t1"]
    folder = os.path.join("res", "Chart", name)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "Standard.tee"), "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")
