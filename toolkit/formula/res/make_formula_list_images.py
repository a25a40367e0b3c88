#!/usr/bin/env python3
"""Writes the two row images of the formula editor's function list, 16 x 16,
24 bits per pixel, magenta (FF00FF) for what is transparent:

  formula_list_function.bmp (30760)  a function: an italic "fx" on a page
  formula_list_name.bmp     (30761)  a named range: a block of cells with a
                                     tag

    python3 make_formula_list_images.py [FOLDER]    (default: beside this script)
"""
import os
import struct
import sys

SIZE = 16

PALETTE = {
    "k": (0, 0, 0),
    "g": (128, 128, 128),
    "w": (255, 255, 255),
    "b": (0, 64, 160),
    "l": (160, 200, 240),
    "y": (240, 200, 64),
    "o": (176, 128, 32),
}

FUNCTION = [
    "                ",
    " gggggggggggggg ",
    " gwwwwwwwwwwwwg ",
    " gwwwwwwbbbwwwg ",
    " gwwwwwwbwwwwwg ",
    " gwwwwwbbbwwwwg ",
    " gwwwwwbwwwwwwg ",
    " gwwwwwbwbwwbwg ",
    " gwwwwbbwwbbwwg ",
    " gwwwwbwwwbbwwg ",
    " gwwwwbwwbwwbwg ",
    " gwwwbbwwwwwwwg ",
    " gwwwwwwwwwwwwg ",
    " gwwwwwwwwwwwwg ",
    " gggggggggggggg ",
    "                ",
]

NAME = [
    "                ",
    "                ",
    " kkkkkkkkkkk    ",
    " klllklllklk    ",
    " klllklllklk    ",
    " kkkkkkkkkkk    ",
    " klllklllklk    ",
    " klllklllklk    ",
    " kkkkkkkkkkk    ",
    " kwwwkwwwkwk    ",
    " kkkkkkkkkkkooo ",
    "         oyyyyo ",
    "        oyyyyyo ",
    "         oyyyyo ",
    "          oooo  ",
    "                ",
]

MAGENTA = (255, 0, 255)


def pixels(rows):
    out = []
    for y in range(SIZE):
        row = rows[y] if y < len(rows) else ""
        line = []
        for x in range(SIZE):
            ch = row[x] if x < len(row) else " "
            line.append(PALETTE.get(ch, MAGENTA))
        out.append(line)
    return out


def write_bmp(path, image):
    row_bytes = SIZE * 3  # 48: already a multiple of 4
    data = bytearray()
    for y in range(SIZE - 1, -1, -1):  # bottom-up
        for (r, g, b) in image[y]:
            data += bytes((b, g, r))
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(data), 0, 0, 14 + 40)
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    assert len(data) == row_bytes * SIZE
    with open(path, "wb") as f:
        f.write(header + info + bytes(data))


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    write_bmp(os.path.join(folder, "formula_list_function.bmp"), pixels(FUNCTION))
    write_bmp(os.path.join(folder, "formula_list_name.bmp"), pixels(NAME))


if __name__ == "__main__":
    main()
