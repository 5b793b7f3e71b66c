#!/usr/bin/env python3
"""Writes the Setups bar's button icons as 16x16 XPM files into res/icons/:
265 save measurement setup (a disk with a level meter), 266 save post-processing setup (a disk
with a curve), 279 and 278 the same while the setup is modified (a red mark in the corner), and
345 a new plot window. Run from the repository root: python3 tools/make_setup_bar_icons.py"""
import os

DISK = [
    "################",
    "#..#wwwwwwww#..#",
    "#..#wwwwwwww#..#",
    "#..#wwwwwwww#..#",
    "#..#wwwwwwww#..#",
    "#..##########..#",
    "#..............#",
    "#..............#",
    "#..##########..#",
    "#..#gggggggg#..#",
    "#..#gggggggg#..#",
    "#..#gggggggg#..#",
    "#..#gggggggg#..#",
    "#..#gggggggg#..#",
    "#..#gggggggg#..#",
    "################",
]

# What the label of each disk shows, drawn over rows 1-4 (columns 4-11).
LEVELS = ["wwwwwwww", "wwwbwwbw", "wbwbwbbw", "bbbbbbbb"]
CURVE = ["wwwwwwbw", "wbwwwbwb", "bwbwbwww", "wwwbwwww"]

MARK = ["rrr", "rrr", "rrr"]

WINDOW = [
    "                ",
    "##############  ",
    "#bbbbbbbbbbbb#  ",
    "##############  ",
    "#wwwwwwwwwwww#  ",
    "#wwwwwwwwwwww#  ",
    "#wwbwwwwwwwww#  ",
    "#wwbwwwbwwwww#  ",
    "#wwbwwbwbwwww#  ",
    "#wbwbbwwwb######",
    "#wwwwwwwwww#ggg#",
    "############gkg#",
    "           #kkk#",
    "           #gkg#",
    "           #ggg#",
    "           #####",
]

COLOURS = {
    " ": "None",
    "#": "#1F1F1F",
    ".": "#3C5A8C",
    "w": "#FFFFFF",
    "g": "#A0A0A0",
    "b": "#1F3F9F",
    "r": "#D01010",
    "k": "#108010",
}


def disk(label, modified):
    rows = [list(r) for r in DISK]
    for i, line in enumerate(label):
        rows[1 + i][4:12] = list(line)
    if modified:
        for i, line in enumerate(MARK):
            rows[9 + i][12:15] = list(line)
    return ["".join(r) for r in rows]


def write(folder, number, rows):
    used = sorted({c for r in rows for c in r})
    lines = ["/* XPM */", f"static const char* icon_{number}[] = {{", f'"16 16 {len(used)} 1",']
    lines += [f'"{c} c {COLOURS[c]}",' for c in used]
    lines += [f'"{r}",' for r in rows[:-1]] + [f'"{rows[-1]}"', "};", ""]
    with open(os.path.join(folder, f"{number}.xpm"), "w") as f:
        f.write("\n".join(lines))


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "res", "icons")
    write(folder, 265, disk(LEVELS, False))
    write(folder, 279, disk(LEVELS, True))
    write(folder, 266, disk(CURVE, False))
    write(folder, 278, disk(CURVE, True))
    for r in WINDOW:
        assert len(r) == 16, r
    write(folder, 345, WINDOW)


if __name__ == "__main__":
    main()
