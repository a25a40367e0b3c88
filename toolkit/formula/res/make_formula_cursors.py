#!/usr/bin/env python3
"""Writes the spreadsheet window's own monochrome cursors (32 x 32):

  formula_fill.cur       (30762) a thin black cross, over the fill handle
                         and while filling; hot spot at its centre
  formula_fill_copy.cur  (30763) the same cross with a small plus sign at
                         its upper right, a fill that copies
  formula_data_area.cur  (30287) a thick white cross outlined in black, over
                         the data cells; hot spot at its centre

    python3 make_formula_cursors.py [FOLDER]    (default: beside this script)
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "controls", "lists", "res"))
import make_header_cursors as hc  # noqa: E402

SIZE = 32
CENTRE = 15


def blank():
    return [[" "] * SIZE for _ in range(SIZE)]


def thin_cross():
    """Arms 9 pixels long, one pixel wide with a white outline."""
    grid = blank()
    for k in range(CENTRE - 9, CENTRE + 10):
        for d in (-1, 1):
            grid[CENTRE + d][k] = "."
            grid[k][CENTRE + d] = "."
    for k in range(CENTRE - 9, CENTRE + 10):
        grid[CENTRE][k] = "#"
        grid[k][CENTRE] = "#"
    return grid


def fill_copy():
    grid = thin_cross()
    # A plus sign 5 pixels wide at the upper right, outlined in white.
    cx, cy = 25, 5
    for k in range(-3, 4):
        for d in (-1, 1):
            grid[cy + d][cx + k] = "."
            grid[cy + k][cx + d] = "."
    for k in range(-2, 3):
        grid[cy][cx + k] = "#"
        grid[cy + k][cx] = "#"
    return grid


def thick_cross():
    """Arms 3 pixels wide reaching 8 pixels out, white inside a black
    outline."""
    grid = blank()
    for y in range(CENTRE - 8, CENTRE + 9):
        for x in range(CENTRE - 8, CENTRE + 9):
            in_h = abs(y - CENTRE) <= 2
            in_v = abs(x - CENTRE) <= 2
            if not (in_h or in_v):
                continue
            edge = (
                abs(x - CENTRE) == 8
                or abs(y - CENTRE) == 8
                or (in_h and not in_v and abs(y - CENTRE) == 2)
                or (in_v and not in_h and abs(x - CENTRE) == 2)
            )
            grid[y][x] = "#" if edge else "."
    return grid


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else HERE
    files = {
        "formula_fill.cur": [(thin_cross(), (CENTRE, CENTRE))],
        "formula_fill_copy.cur": [(fill_copy(), (CENTRE, CENTRE))],
        "formula_data_area.cur": [(thick_cross(), (CENTRE, CENTRE))],
    }
    for name, images in files.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(hc.cursor_file(images))
    return 0


if __name__ == "__main__":
    sys.exit(main())
