#!/usr/bin/env python3
"""Writes the grid's own monochrome cursors (the column-sizing ones are the
header control's, toolkit/controls/lists/res, the row-sizing one the
customization's vertical resize cursor, toolkit/toolbar/res):

  grid_resize_row_zero.cur  (30261) a horizontal bar split into two thin
                            lines, crossed by an up and a down arrow;
                            32 x 32, hot spot 9,9
  grid_select_top.cur       (30275) a short thick arrow pointing down
  grid_select_bottom.cur    (30276) pointing up
  grid_select_right.cur     (30277) pointing left
  grid_select_left.cur      (30278) pointing right; the four 32 x 32 with
                            the hot spot at the arrow's tip
  grid_drag_copy.cur        (30764) the pointer arrow with a boxed plus
                            sign below its tail, a cell drag that copies;
                            32 x 32, hot spot at the tip (0, 0)

    python3 make_grid_cursors.py [FOLDER]    (default: beside this script)
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "controls", "lists", "res"))
import make_header_cursors as hc  # noqa: E402


def transpose(grid):
    size = len(grid)
    return [[grid[x][y] for x in range(size)] for y in range(size)]


def arrow_down():
    """A black arrow with a white outline pointing down, tip at (15, 22)."""
    size = 32
    grid = [[" "] * size for _ in range(size)]
    # The shaft: columns 14..16, rows 6..15; the head: rows 15..22.
    for y in range(6, 16):
        for x in range(13, 18):
            grid[y][x] = "." if x in (13, 17) else "#"
    for k in range(0, 8):
        y = 15 + k
        half = 7 - k
        for x in range(15 - half - 1, 15 + half + 2):
            if 0 <= x < size:
                edge = x in (15 - half - 1, 15 + half + 1)
                grid[y][x] = "." if edge else "#"
    for x in range(13, 18):
        grid[5][x] = "."
    return grid, (15, 22)


def pointer_with_plus():
    """A white pointer arrow outlined in black, tip at (0, 0), and a plus
    sign in a small white box at its lower right."""
    size = 32
    grid = [[" "] * size for _ in range(size)]
    # The arrow: a right triangle 11 rows high, then a tail below it.
    for y in range(0, 11):
        for x in range(0, y + 1):
            edge = x == 0 or x == y or y == 10
            grid[y][x] = "#" if edge else "."
    for y in range(10, 17):
        for x in range(4, 8):
            edge = (x in (4, 7) or y == 16) and y > 10
            grid[y][x] = "#" if edge else "."
    # The plus sign in a box: rows and columns 16..26.
    for y in range(16, 27):
        for x in range(14, 25):
            edge = y in (16, 26) or x in (14, 24)
            grid[y][x] = "#" if edge else "."
    for k in range(16, 23):
        grid[21][k] = "#"
        grid[k + 2][19] = "#"
    return grid, (0, 0)


def flip_vertical(grid, hot):
    return list(reversed(grid)), (hot[0], len(grid) - 1 - hot[1])


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else HERE
    down, hot_down = arrow_down()
    up, hot_up = flip_vertical(down, hot_down)
    right = transpose(down)
    left = transpose(up)
    files = {
        "grid_resize_row_zero.cur": [(transpose(hc.divider(32, True)), (9, 9))],
        "grid_select_top.cur": [(down, hot_down)],
        "grid_select_bottom.cur": [(up, hot_up)],
        "grid_select_right.cur": [(left, (hot_up[1], hot_up[0]))],
        "grid_select_left.cur": [(right, (hot_down[1], hot_down[0]))],
        "grid_drag_copy.cur": [pointer_with_plus()],
    }
    for name, images in files.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(hc.cursor_file(images))
    return 0


if __name__ == "__main__":
    sys.exit(main())
