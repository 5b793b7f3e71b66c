#!/usr/bin/env python3
"""Writes the small buttons' icons of the measurement settings pages as 16x16 XPM files into
res/icons/: 348 the system delay (a stopwatch), 349 the sound card (a card with its jacks), 350
the saving defaults (a disk with a written label) and 351 the measurement tasks (a list of ticked
tasks). The disk, the colours and the writer are the Setups bar's (make_setup_bar_icons.py).
Run from the repository root: python3 tools/make_sheet_button_icons.py"""
import os

from make_setup_bar_icons import COLOURS, DISK, write

COLOURS.update({"o": "#E0A000", "y": "#D8C040"})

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

# Lines written on the disk's lower label (rows 10-12, columns 4-11).
WRITTEN = ["g####ggg", "gggggggg", "g######g"]

# One ticked task: a box with a green tick and two lines of text.
TICKED = [
    "                ",
    "#######         ",
    "#wwwwk#  #######",
    "#wwwkk#         ",
    "#kwkkw#  #####  ",
    "#kkkww#         ",
    "#wkwww#         ",
    "#######         ",
]


def saving_disk():
    rows = [list(r) for r in DISK]
    for i, line in enumerate(WRITTEN):
        rows[10 + i][4:12] = list(line)
    return ["".join(r) for r in rows]


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "res", "icons")
    for number, rows in ((348, STOPWATCH), (349, CARD), (350, saving_disk()), (351, TICKED + TICKED)):
        assert len(rows) == 16 and all(len(r) == 16 for r in rows), number
        write(folder, number, rows)


if __name__ == "__main__":
    main()
