#!/usr/bin/env python3
"""The wizard demonstration setup the end-to-end test loads, made from the shipped default.

Reads res/setups/SetupsMeasurement/Sound Cards_Default.tvm and changes it by key only:
a short one-channel MLS measurement (order 12, 4 averages) without the settings sheet first,
automatic saving with numbering under the name "WizDemo" from 1, and a wizard of three steps in
place of the empty wizard lines that follow "[SnapshotsDlgBar_IsVisible]". Writes, under
tests/data/wizard-demo:

  SetupsMeasurement/WizDemo.tvm
  WizardSteps/WizDemo_en - English.txt, WizardSteps/WizDemo_de - German.txt
  Pictures/microphone.png (20 x 10, red, made here without any imaging library)

The steps: 1 locks the program and shows the picture centred; 2 starts a measurement at
'Next' and wants two; 3 waits for one measurement of the user. Run from the repository root;
the output is committed, so the tests need no Python.
"""
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE = os.path.join(ROOT, "res", "setups", "SetupsMeasurement", "Sound Cards_Default.tvm")
OUT = os.path.join(ROOT, "tests", "data", "wizard-demo")
NAME = "WizDemo"
PICTURE = "microphone.png"

# Measurement and saving keys, replaced where they stand in the shipped setup.
CHANGED = {
    "MainSeqOrder": "12",
    "MainAvgNo": "4",
    "MLS_NrOfPreMLS": "1",
    "MainChanInOut": "0",
    "MeasSettings_Type": "2",
    "MeasSettingsImpRes_StimulusType": "2",
    "MeasSettingsImpRes_DontDisplayBeforeMeas": "1",
    "MeasSettingsImpRes_strFs": "48000",
    "Post_SavingOfMeas": "3",
    "MeasSettingsImpRes_SavingOfMeas": "3",
    "UseAutoNumbering": "1",
    "MasterFilename": NAME,
    "FileType": "0",
    "NameCountMin": "1",
    "NameCountMax": "1000",
    "NameCount": "1",
    "Folder": "",
}

# (measurements required, after 'Next', locked, picture, picture mode)
STEPS = [
    (1, 1, 1, PICTURE, "Center"),
    (2, 0, 0, "", "Center"),
    (1, 2, 0, "", "Center"),
]

TEXTS = {
    "en - English": [
        ("Connect the microphone", "Plug the microphone into the left input.\nThen press 'Next'."),
        ("Measure twice", "'Next' starts the first measurement.\nPress F2 for the second one."),
        ("Once more", "Press F2 for the last measurement."),
    ],
    "de - German": [
        ("Mikrofon anschliessen", "Das Mikrofon am linken Eingang anschliessen.\nDann 'Weiter' druecken."),
        ("Zweimal messen", "'Weiter' startet die erste Messung.\nF2 fuer die zweite."),
        ("Noch einmal", "F2 fuer die letzte Messung."),
    ],
}


def wizard_lines():
    lines = ["[Guides_EnabledFlag]\t1", "[Guides_Count]\t%d" % len(STEPS)]
    for required, after, locked, picture, mode in STEPS:
        lines += [
            "[Guide_SettingsCount]\t10",
            "[Guide_MeasurementsCount]\t%d" % required,
            "[Guide_EnabledFlag]\t1",
            "[Guide_AfterNext]\t%d" % after,
            "[Guide_Title]\t<Untitled>",
            "[Guide_Text]\t<No text>",
            "[Guide_Picture]\t%s" % picture,
            "[Guide_PictureMode]\t%s" % mode,
            "[Guide_ShowAsModal]\t%d" % locked,
            "[Guide_HelpID]\t",
        ]
    return lines


def make_setup():
    with open(SOURCE, "rb") as f:
        source = f.read().decode("utf-8").replace("\r\n", "\n").split("\n")
    out, seen, skip_wizard = [], set(), False
    for line in source:
        if skip_wizard and line.startswith(("[Guides_", "[Guide_")):
            continue
        skip_wizard = False
        key = line[1:line.index("]")] if line.startswith("[") and "]" in line else None
        if key in CHANGED and key not in seen:
            seen.add(key)
            out.append("[%s]\t%s" % (key, CHANGED[key]))
        else:
            out.append(line)
        if key == "SnapshotsDlgBar_IsVisible":
            out += wizard_lines()
            skip_wizard = True
    missing = set(CHANGED) - seen
    if missing:
        raise SystemExit("keys not in the shipped setup: %s" % ", ".join(sorted(missing)))
    if not any(l.startswith("[Guides_Count]") for l in out):
        raise SystemExit("no [SnapshotsDlgBar_IsVisible] line in the shipped setup")
    return "\n".join(out).encode("utf-8")


def language_file(language):
    lines = ["[Total_Steps]\t%d" % len(STEPS), "[Individual_Settings]\t2"]
    for title, text in TEXTS[language]:
        lines += ["[Guide_Title]\t" + title, "[Guide_Text]\t" + text]
    return ("\n".join(lines) + "\n").encode("utf-8")


def png(width, height, rgb):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    row = b"\x00" + bytes(rgb) * width
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(row * height, 9)) + chunk(b"IEND", b""))


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def main():
    write(os.path.join(OUT, "SetupsMeasurement", NAME + ".tvm"), make_setup())
    for language in TEXTS:
        write(os.path.join(OUT, "WizardSteps", "%s_%s.txt" % (NAME, language)), language_file(language))
    write(os.path.join(OUT, "Pictures", PICTURE), png(20, 10, (255, 0, 0)))


if __name__ == "__main__":
    main()
