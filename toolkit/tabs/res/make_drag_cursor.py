#!/usr/bin/env python3
"""Writes tab_drag.cur, the cursor a tab strip shows while an item is dragged
(resource 30211): the arrow with a small tab under it. 32 x 32, monochrome,
hot spot at the arrow's tip.

    python3 make_drag_cursor.py [OUTPUT]    (default: tab_drag.cur beside it)
"""
import os
import struct
import sys

# '#' black, '.' white, ' ' transparent; rows from the top.
PICTURE = [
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
    "",
    "     #######",
    "     #.....#",
    "     #.....##########",
    "     #..............#",
    "     #..............#",
    "     #..............#",
    "     #..............#",
    "     ################",
]
SIZE = 32
HOT_SPOT = (0, 0)


def rows():
    for y in range(SIZE):
        line = PICTURE[y] if y < len(PICTURE) else ""
        yield [line[x] if x < len(line) else " " for x in range(SIZE)]


def pack(bits):
    out = bytearray()
    for i in range(0, SIZE, 8):
        byte = 0
        for bit in bits[i:i + 8]:
            byte = (byte << 1) | bit
        out.append(byte)
    return bytes(out)


def cursor_bytes():
    xor_rows, and_rows = [], []
    for row in rows():
        xor_rows.append(pack([1 if c == "." else 0 for c in row]))
        and_rows.append(pack([1 if c == " " else 0 for c in row]))
    # DIB rows run bottom up.
    xor = b"".join(reversed(xor_rows))
    mask = b"".join(reversed(and_rows))
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 1, 0, len(xor) + len(mask), 0, 0, 2, 0)
    palette = struct.pack("<BBBBBBBB", 0, 0, 0, 0, 255, 255, 255, 0)
    image = header + palette + xor + mask
    directory = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, HOT_SPOT[0], HOT_SPOT[1], len(image), 6 + 16)
    return directory + entry + image


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                               "tab_drag.cur")
    with open(out, "wb") as f:
        f.write(cursor_bytes())
    return 0


if __name__ == "__main__":
    sys.exit(main())
