#!/usr/bin/env python3
"""Writes the cursors of the customization site's command drags and field
resizing, 32 x 32 monochrome:

  drag_copy.cur       (30209)  the arrow with a small button and a plus sign
  drag_no_drop.cur    (30212)  the arrow with a small crossed-out circle
  resize_vertical.cur (30260)  a double arrow up and down, hot spot centred

The move cursor (30211) and the horizontal resize cursor (30262) are the tab
strip's drag cursor and the header's divider cursor.

    python3 make_customize_cursors.py [FOLDER]    (default: beside this script)
"""
import os
import struct
import sys

SIZE = 32

# '#' black, '.' white, ' ' transparent; rows from the top.
ARROW = [
    "#",
    "##",
    "#.#",
    "#..#",
    "#...#",
    "#....#",
    "#.....#",
    "#......#",
    "#.......#",
    "#........#",
    "#.....#####",
    "#..#..#",
    "#.# #..#",
    "##  #..#",
    "#    #..#",
    "     #..#",
    "      ##",
]

COPY_BADGE = [
    "",
    "     ###########",
    "     #.........#",
    "     #....#....#",
    "     #....#....#",
    "     #..#####..#",
    "     #....#....#",
    "     #....#....#",
    "     #.........#",
    "     ###########",
]

NO_DROP_BADGE = [
    "",
    "       #####",
    "     ##.....##",
    "    #...###..#",
    "    #..#  #..#",
    "   #..#  #.#..#",
    "   #..# #.# #.#",
    "   #..##.#  #.#",
    "   #...#.  #..#",
    "    #..#  #..#",
    "    #..###...#",
    "     ##.....##",
    "       #####",
]

VERTICAL = [
    "               #",
    "              #.#",
    "             #...#",
    "            #.....#",
    "           #.......#",
    "          ####...####",
    "             #...#",
    "             #...#",
    "             #...#",
    "             #...#",
    "             #...#",
    "             #...#",
    "             #...#",
    "             #...#",
    "             #...#",
    "             #...#",
    "             #...#",
    "             #...#",
    "             #...#",
    "             #...#",
    "             #...#",
    "             #...#",
    "             #...#",
    "             #...#",
    "          ####...####",
    "           #.......#",
    "            #.....#",
    "             #...#",
    "              #.#",
    "               #",
]


def grid_of(picture):
    return [[line[x] if x < len(line) else " " for x in range(SIZE)]
            for line in (picture[y] if y < len(picture) else "" for y in range(SIZE))]


def overlay(grid, picture, top):
    for y, line in enumerate(picture):
        for x, c in enumerate(line):
            if c != " " and 0 <= top + y < SIZE and x < SIZE:
                grid[top + y][x] = c
    return grid


def pack(bits):
    out = bytearray()
    for i in range(0, SIZE, 8):
        byte = 0
        for bit in bits[i:i + 8]:
            byte = (byte << 1) | bit
        out.append(byte)
    return bytes(out)


def cursor_bytes(grid, hot_spot):
    xor_rows = [pack([1 if c == "." else 0 for c in row]) for row in grid]
    and_rows = [pack([1 if c == " " else 0 for c in row]) for row in grid]
    xor = b"".join(reversed(xor_rows))
    mask = b"".join(reversed(and_rows))
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 1, 0, len(xor) + len(mask), 0, 0, 2, 0)
    palette = struct.pack("<BBBBBBBB", 0, 0, 0, 0, 255, 255, 255, 0)
    image = header + palette + xor + mask
    directory = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, hot_spot[0], hot_spot[1], len(image), 6 + 16)
    return directory + entry + image


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    cursors = {
        "drag_copy.cur": (overlay(grid_of(ARROW), COPY_BADGE, 17), (0, 0)),
        "drag_no_drop.cur": (overlay(grid_of(ARROW), NO_DROP_BADGE, 17), (0, 0)),
        "resize_vertical.cur": (grid_of(VERTICAL), (15, 15)),
    }
    for name, (grid, hot_spot) in cursors.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(cursor_bytes(grid, hot_spot))


if __name__ == "__main__":
    main()
