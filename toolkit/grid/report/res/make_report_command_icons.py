#!/usr/bin/env python3
"""Writes the icon strip of the report grid's header menu, five 16 x 16
pictures side by side (80 x 16), 24 bits per pixel, magenta (FF00FF) for
what is transparent:

  x =  0  Sort Ascending   lines growing downwards, an arrow up
  x = 16  Sort Descending  lines shrinking downwards, an arrow down
  x = 32  Group By         a group row with its indented rows
  x = 48  Group By Box     a panel with two header items in a staircase
  x = 64  Field Chooser    a small window listing fields, one picked

    python3 make_report_command_icons.py [FOLDER]    (default: beside this script)
"""
import os
import struct
import sys

SIZE = 16
COUNT = 5

# ' ' transparent, then the palette below; rows from the top.
PALETTE = {
    "k": (0, 0, 0),
    "d": (64, 64, 64),
    "g": (128, 128, 128),
    "l": (192, 192, 192),
    "w": (255, 255, 255),
    "b": (40, 80, 200),
    "c": (140, 180, 240),
    "y": (255, 224, 96),
}

SORT_ASCENDING = [
    "                ",
    "   b            ",
    "  bbb   kk      ",
    " bbbbb          ",
    "   b    kkkk    ",
    "   b            ",
    "   b    kkkkkk  ",
    "   b            ",
    "   b    kkkkkkkk",
    "   b            ",
    "   b            ",
    "   b            ",
    "   b            ",
    "   b            ",
    "                ",
    "                ",
]

SORT_DESCENDING = [
    "                ",
    "   b            ",
    "   b    kkkkkkkk",
    "   b            ",
    "   b    kkkkkk  ",
    "   b            ",
    "   b    kkkk    ",
    "   b            ",
    "   b    kk      ",
    "   b            ",
    "   b            ",
    " bbbbb          ",
    "  bbb           ",
    "   b            ",
    "                ",
    "                ",
]

GROUP_BY = [
    "                ",
    " kkkkkkkkkkkkkk ",
    " kwwkccccccccck ",
    " kwkkccccccccck ",
    " kwwkccccccccck ",
    " kkkkkkkkkkkkkk ",
    "    g           ",
    "    gggkkkkkkkk ",
    "    g           ",
    "    gggkkkkkkkk ",
    "    g           ",
    "    gggkkkkkkkk ",
    "                ",
    " kkkkkkkkkkkkkk ",
    " kwwkccccccccck ",
    " kkkkkkkkkkkkkk ",
]

GROUP_BY_BOX = [
    "gggggggggggggggg",
    "glllllllllllllld",
    "glkkkkkkllllllld",
    "glkwwwwkllllllld",
    "glkkkkkkllllllld",
    "gllllkllllllllld",
    "gllllkkkkkkkklld",
    "glllllllkwwwwkld",
    "glllllllkkkkkkld",
    "glllllllllllllld",
    "glllllllllllllld",
    "glllllllllllllld",
    "dddddddddddddddd",
    "                ",
    "                ",
    "                ",
]

FIELD_CHOOSER = [
    "                ",
    " bbbbbbbbbbbbbb ",
    " bbbbbbbbbbbkbb ",
    " kwwwwwwwwwwwwk ",
    " kwkkkkkkkkkkwk ",
    " kwwwwwwwwwwwwk ",
    " kwyyyyyyyyyywk ",
    " kwykkkkkkkkywk ",
    " kwyyyyyyyyyywk ",
    " kwwwwwwwwwwwwk ",
    " kwkkkkkkkkkkwk ",
    " kwwwwwwwwwwwwk ",
    " kwkkkkkkkkkkwk ",
    " kwwwwwwwwwwwwk ",
    " kkkkkkkkkkkkkk ",
    "                ",
]

MAGENTA = (255, 0, 255)
ICONS = [SORT_ASCENDING, SORT_DESCENDING, GROUP_BY, GROUP_BY_BOX, FIELD_CHOOSER]


def strip():
    image = []
    for y in range(SIZE):
        line = []
        for rows in ICONS:
            row = rows[y] if y < len(rows) else ""
            for x in range(SIZE):
                ch = row[x] if x < len(row) else " "
                line.append(PALETTE.get(ch, MAGENTA))
        image.append(line)
    return image


def write_bmp(path, image):
    width = SIZE * COUNT
    row_bytes = width * 3  # 240: already a multiple of 4
    data = bytearray()
    for y in range(SIZE - 1, -1, -1):  # bottom-up
        for (r, g, b) in image[y]:
            data += bytes((b, g, r))
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(data), 0, 0, 14 + 40)
    info = struct.pack("<IiiHHIIiiII", 40, width, SIZE, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    assert len(data) == row_bytes * SIZE
    with open(path, "wb") as f:
        f.write(header + info + bytes(data))


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    write_bmp(os.path.join(folder, "report_command_icons.bmp"), strip())


if __name__ == "__main__":
    main()
