#!/usr/bin/env python3
"""Writes the small buttons' icons of the measurement settings pages as 16x16 XPM files into
res/icons/: 348 the system delay (a stopwatch), 349 the sound card (a card with its jacks), 350
the saving defaults (a disk) and 351 the measurement tasks (a list of ticked tasks).
Run from the repository root: python3 tools/make_sheet_button_icons.py"""
import os

STOPWATCH = [
    "      ###       ",
    "       #        ",
    "     #####   #  ",
    "   ##wwwww## ## ",
    "  #wwwwbwwww##  ",
    " #wwwwwbwwwww#  ",
    " #wwwwwbwwwww#  ",
    "#wwwwwwbwwwwww# ",
    "#wwwwwwbbbbbww# ",
    "#wwwwwwwwwwwww# ",
    " #wwwwwwwwwww#  ",
    " #wwwwwwwwwww#  ",
    "  #wwwwwwwww#   ",
    "   ##wwwww##    ",
    "     #####      ",
    "                ",
]

CARD = [
    "                ",
    "                ",
    "##############  ",
    "#kkkkkkkkkkkk## ",
    "#kggkkkkkkkkk#o#",
    "#kggkkgggkkkk## ",
    "#kkkkkgggkkkk#o#",
    "#kkkkkkkkkkkk## ",
    "#kyykkkkkkkkk#o#",
    "#kkkkkkkkkkkk## ",
    "##############  ",
    "  #y#y#y#y#y#   ",
    "  ###########   ",
    "                ",
    "                ",
    "                ",
]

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
    "#..#g####ggg#..#",
    "#..#gggggggg#..#",
    "#..#g######g#..#",
    "#..#gggggggg#..#",
    "#..#gggggggg#..#",
    "################",
]

TASKS = [
    "                ",
    "#######         ",
    "#wwwwk#  #######",
    "#wwwkk#         ",
    "#kwkkw#  #####  ",
    "#kkkww#         ",
    "#wkwww#         ",
    "#######         ",
    "                ",
    "#######         ",
    "#wwwwk#  #######",
    "#wwwkk#         ",
    "#kwkkw#  #####  ",
    "#kkkww#         ",
    "#wkwww#         ",
    "#######         ",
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
    "o": "#E0A000",
    "y": "#D8C040",
}


def write(folder, number, rows):
    for r in rows:
        assert len(r) == 16, (number, r)
    assert len(rows) == 16, number
    used = sorted({c for r in rows for c in r})
    lines = ["/* XPM */", f"static const char* icon_{number}[] = {{", f'"16 16 {len(used)} 1",']
    lines += [f'"{c} c {COLOURS[c]}",' for c in used]
    lines += [f'"{r}",' for r in rows[:-1]] + [f'"{rows[-1]}"', "};", ""]
    with open(os.path.join(folder, f"{number}.xpm"), "w") as f:
        f.write("\n".join(lines))


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "res", "icons")
    write(folder, 348, STOPWATCH)
    write(folder, 349, CARD)
    write(folder, 350, DISK)
    write(folder, 351, TASKS)


if __name__ == "__main__":
    main()
