#!/usr/bin/env python3
"""Writes the image strip of the button context menu's "Change Button Image"
grid: 42 pictures of 16 x 16 side by side (672 x 16), 24 bits, on the
magenta key colour (0xFF00FF) that the site makes transparent.

  button_images.bmp (30400)

Each picture is one plain shape (disc, square, diamond, triangle, arrow,
cross, bar pair) in one of six colours: 7 shapes x 6 colours, row by row
as the grid shows them.

    python3 make_button_images.py [FOLDER]    (default: beside this script)
"""
import os
import struct
import sys

SIZE = 16
COUNT = 42
KEY = (255, 0, 255)
COLOURS = [(0, 84, 166), (0, 128, 0), (192, 0, 0), (224, 160, 0), (96, 0, 160), (64, 64, 64)]
OUTLINE = (0, 0, 0)


def inside(shape, x, y):
    cx, cy = x - 7.5, y - 7.5
    if shape == 0:  # disc
        return cx * cx + cy * cy <= 42
    if shape == 1:  # square
        return 2 <= x <= 13 and 2 <= y <= 13
    if shape == 2:  # diamond
        return abs(cx) + abs(cy) <= 7
    if shape == 3:  # triangle, point up
        return 2 <= y <= 13 and abs(cx) <= (y - 1) / 2
    if shape == 4:  # arrow to the right
        return (5 <= y <= 10 and 1 <= x <= 8) or (x >= 8 and abs(cy) <= 14 - x)
    if shape == 5:  # cross
        return (abs(cx) <= 2 and 1 <= y <= 14) or (abs(cy) <= 2 and 1 <= x <= 14)
    return (2 <= x <= 6 or 9 <= x <= 13) and 2 <= y <= 13  # two bars


def picture(index):
    shape, colour = index % 7, COLOURS[index // 7]
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            if not inside(shape, x, y):
                row.append(KEY)
                continue
            edge = any(
                not inside(shape, x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))
            )
            row.append(OUTLINE if edge else colour)
        rows.append(row)
    return rows


def write_bmp(path, width, height, pixel):
    stride = (width * 3 + 3) & ~3
    data = bytearray()
    for y in range(height - 1, -1, -1):
        line = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            line += bytes((b, g, r))
        line += b"\0" * (stride - len(line))
        data += line
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    pictures = [picture(i) for i in range(COUNT)]
    write_bmp(
        os.path.join(folder, "button_images.bmp"),
        SIZE * COUNT,
        SIZE,
        lambda x, y: pictures[x // SIZE][y][x % SIZE],
    )


if __name__ == "__main__":
    main()
