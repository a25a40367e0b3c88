#!/usr/bin/env python3
"""Writes the two pictures of the colour buttons' icon kinds 3 and 4, 16 x 16,
24 bits per pixel, magenta (FF00FF) for what is transparent:

  color_button_picture_a.bmp (30770)  a marker pen, tip down to the left
  color_button_picture_b.bmp (30771)  a tipped paint pot pouring

The rows 12 to 15 stay magenta: the button paints its colour bar there.

    python3 make_color_button_pictures.py [FOLDER]    (default: beside this script)
"""
import os
import struct
import sys

SIZE = 16

# ' ' transparent, then the palette below; rows from the top (12 rows).
PALETTE = {
    "k": (0, 0, 0),
    "d": (64, 64, 64),
    "g": (128, 128, 128),
    "l": (192, 192, 192),
    "w": (255, 255, 255),
    "y": (255, 224, 96),
    "o": (208, 160, 48),
}

MARKER = [
    "          kk    ",
    "         kllk   ",
    "        kwllgk  ",
    "       kwllgk   ",
    "      kwllgk    ",
    "     kyyygk     ",
    "    kyyyok      ",
    "   kyyyok       ",
    "   kdyok        ",
    "  kddkk         ",
    "  kkk           ",
    "                ",
]

POT = [
    "    kkkk        ",
    "   kwllgk       ",
    "  kwllllgk      ",
    "  kwlllllgk     ",
    " kkwllllllgk    ",
    " k kwllllggdk   ",
    " k  kwlllgdk  k ",
    "  k  kwlgdk   kk",
    "      kggdk   kk",
    "       kdk    kk",
    "        k      k",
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
    write_bmp(os.path.join(folder, "color_button_picture_a.bmp"), pixels(MARKER))
    write_bmp(os.path.join(folder, "color_button_picture_b.bmp"), pixels(POT))


if __name__ == "__main__":
    main()
