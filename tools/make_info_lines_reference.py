#!/usr/bin/python3
"""Prints the expected measurement-information lines of the sweep channel used in
tests/core/ChannelRefTest.cpp, formatted by Python's own printf-style formatting, so the test
does not compare our formatting with itself. Run once; the lines are committed in the test."""
import struct


def float32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


LINES = [
    ("Title:         %s", ("Hall",)),
    ("Comment: %s", ("front row",)),
    ("Date and Time:                                %s", ("13:05:09, 12Dec2026",)),
    ("Channel:                                          %i, total # of channels: %d", (2, 3)),
    ("Sampling Frequency:                       %.2f", (48000.0,)),
    ("Length [seconds]:                            %3.2f,    [samples]: %i", (96000 / 48000.0, 96000)),
    ("Maximum Recording Level [dB]:       %.2f", (-3.25,)),
    ("Loop-back used:                               %s", ("no",)),
    ("Tavelo mixer used:                         %s", ("yes",)),
    ("Input audio device:                          %s", ("USB In",)),
    ("Bits per Sample:                                Input: %i, Output: %i", (24, 16)),
    ("Mixer input volume index:                 %i", (40000,)),
    ("Mixer input calibrated:                      %s", ("yes",)),
    ("Calibrated mixer input volume:         %.2f", (-1.5,)),
    ("Hardware input calibrated:               %s", ("yes",)),
    ("Input unit label:                                 %s", ("Pa",)),
    ("Input Conversion Factor in dB:         %.3f", (float32(93.979),)),
    ("Output audio device:                        %s", ("USB Out",)),
    ("Mixer output volume index:               %i", (30000,)),
    ("Mixer output calibrated:                    %s", ("no",)),
    ("Mixer output master volume index:   %i", (65535,)),
    ("Hardware output calibrated:             %s", ("no",)),
    ("Speed of Sound [m/s]:                      %.1f", (343.0,)),
    ("Measurement Mode:                         %s", ("Sine Sweep",)),
    ("Measurement System Correction:     %s", ("no",)),
    ("Pre-Emphasis:                                    %s", ("yes",)),
    ("De-Emphasis:                                     %s", ("no",)),
    ("Emphasis Type:                                  %s", ("pink",)),
    ("Cycle duration [seconds]:                  %3.2f,    [samples]: %i", (65536 / 48000.0, 65536)),
    ("No. of meas. cycles (averages):        %i", (1,)),
    ("No. of pre-sends cycles:                    %i", (1,)),
    ("Sweep duration [seconds]:                %3.5f,    [samples]: %i", (1.5, 72000)),
    ("Sweep start frequency [Hz]:             %3.2f", (20.0,)),
    ("Sweep end frequency [Hz]:               %3.2f", (20000.0,)),
    ("HighPass filtering to remove noise:               %s", ("yes",)),
]

for fmt, values in LINES:
    text = fmt.replace("%i", "%d") % values
    print('        "' + text.replace("\\", "\\\\").replace('"', '\\"') + '",')
