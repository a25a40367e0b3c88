#!/usr/bin/env python3
"""Writes the report grid's header background of the Office look: 8 x 22
pixels, 24 bits, rows 0-18 RGB(236, 233, 216), then RGB(220, 216, 200),
RGB(210, 207, 190) and RGB(197, 194, 178) in the three bottom rows. The
grid stretches it over the header, its bottom four rows kept.

  report_header.bmp (583)

    python3 make_report_header.py [FOLDER]    (default: beside this script)
"""
import os
import struct
import sys

WIDTH, HEIGHT = 8, 22
BODY = (236, 233, 216)
BOTTOM = [(220, 216, 200), (210, 207, 190), (197, 194, 178)]


def row_colour(y):
    return BODY if y < HEIGHT - len(BOTTOM) else BOTTOM[y - (HEIGHT - len(BOTTOM))]


def bmp_bytes():
    stride = (WIDTH * 3 + 3) & ~3
    pixels = bytearray()
    for y in reversed(range(HEIGHT)):  # bottom-up rows
        r, g, b = row_colour(y)
        line = bytes((b, g, r)) * WIDTH
        pixels += line + b"\0" * (stride - len(line))
    header = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    file_header = struct.pack("<2sIHHI", b"BM", 14 + len(header) + len(pixels), 0, 0, 14 + len(header))
    return file_header + header + bytes(pixels)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(folder, "report_header.bmp"), "wb") as f:
        f.write(bmp_bytes())


if __name__ == "__main__":
    main()
