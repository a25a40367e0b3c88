#!/usr/bin/env python3
"""Writes the print preview's own pictures:

  preview_toolbar.bmp  the tool bar's 21 button images, 16 x 16 each side by
                       side, 24 bits; the background RGB(192, 192, 192) is the
                       transparent colour. In the order of the buttons:
                       Previous and Next Page (arrows), the seven page modes
                       (sheets in 1x1 .. 4x2), Fit Page Width / Height / Size
                       and Magnify, Zoom In and Out (a lens with + and -),
                       Page Margins, Quick Print, Print Preview, Options,
                       Print and Close
  preview_page.cur     (30283) a lens with a plus sign over a page, hot spot
                       at the lens's centre; 32 x 32
  preview_max_zoom.cur (30284) the same lens with a minus sign (the next click
                       wraps to the smallest zoom); 32 x 32

    python3 make_preview_resources.py [FOLDER]   (default: beside this script)
"""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "controls", "lists", "res"))
import make_header_cursors as hc  # noqa: E402

KEY = (192, 192, 192)
INK = (21, 66, 139)
PAPER = (255, 255, 255)
EDGE = (64, 64, 64)
RED = (196, 40, 40)
GREEN = (40, 140, 60)

SIZE = 16


def blank():
    return [[KEY] * SIZE for _ in range(SIZE)]


def rect(img, x0, y0, x1, y1, fill=None, edge=EDGE):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            on_edge = x in (x0, x1) or y in (y0, y1)
            if on_edge and edge is not None:
                img[y][x] = edge
            elif fill is not None and not on_edge:
                img[y][x] = fill


def arrow(left):
    img = blank()
    for k in range(6):
        for y in range(8 - k, 8 + k + 1):
            x = 4 + k if left else 11 - k
            img[y][x] = INK
    for y in range(6, 11):
        for x in range(9, 14) if left else range(2, 7):
            img[y][x] = INK
    return img


def sheets(columns, rows):
    img = blank()
    w = (SIZE - 1) // columns
    h = (SIZE - 1) // rows if rows > 1 else 13
    top = 0 if rows > 1 else 1
    for r in range(rows):
        for c in range(columns):
            x0 = c * w
            y0 = top + r * h
            rect(img, x0, y0, x0 + w - 1, y0 + h - 1, PAPER)
    return img


def fit(kind):
    img = blank()
    rect(img, 3, 1, 12, 14, PAPER)
    if kind in ("width", "size"):
        for x in range(0, 16):
            img[8][x] = INK
        for d in (1, 2):
            img[8 - d][d] = img[8 + d][d] = INK
            img[8 - d][15 - d] = img[8 + d][15 - d] = INK
    if kind in ("height", "size"):
        for y in range(0, 16):
            img[y][7] = INK
        for d in (1, 2):
            img[d][7 - d] = img[d][7 + d] = INK
            img[15 - d][7 - d] = img[15 - d][7 + d] = INK
    return img


def lens(sign):
    img = blank()
    for y in range(SIZE):
        for x in range(SIZE):
            d = (x - 6) ** 2 + (y - 6) ** 2
            if 16 <= d <= 30:
                img[y][x] = INK
            elif d < 16:
                img[y][x] = PAPER
    for k in range(4):
        img[10 + k][10 + k] = img[11 + k][10 + k] = INK
    if sign in ("+", "-"):
        for x in range(4, 9):
            img[6][x] = INK
    if sign == "+":
        for y in range(4, 9):
            img[y][6] = INK
    return img


def margins():
    img = sheets(1, 1)
    for y in range(2, 14, 2):
        img[y][5] = img[y][10] = INK
    for x in range(1, 15, 2):
        img[4][x] = img[11][x] = INK
    return img


def printer(mark=None):
    img = blank()
    rect(img, 4, 1, 11, 6, PAPER)
    rect(img, 1, 6, 14, 12, (180, 180, 180))
    rect(img, 4, 10, 11, 14, PAPER)
    if mark is not None:
        for y in range(8, 10):
            for x in range(11, 14):
                img[y][x] = mark
    return img


def options():
    img = blank()
    for y in range(SIZE):
        for x in range(SIZE):
            d = (x - 7.5) ** 2 + (y - 7.5) ** 2
            if 9 <= d <= 36:
                img[y][x] = INK
    for (x, y) in ((7, 0), (8, 0), (7, 15), (8, 15), (0, 7), (0, 8), (15, 7), (15, 8)):
        img[y][x] = INK
    return img


def close():
    img = blank()
    for k in range(3, 13):
        for t in (0, 1):
            img[k][min(15, k + t)] = RED
            img[k][max(0, 15 - k - t)] = RED
    return img


def images():
    return [
        arrow(True), arrow(False),
        sheets(1, 1), sheets(2, 1), sheets(3, 1), sheets(4, 1), sheets(2, 2), sheets(3, 2), sheets(4, 2),
        fit("width"), fit("height"), fit("size"), lens(None),
        lens("+"), lens("-"),
        margins(),
        printer(GREEN), lens(None), options(), printer(), close(),
    ]


def bmp(pictures):
    width = SIZE * len(pictures)
    height = SIZE
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for pic in pictures:
            for x in range(SIZE):
                r, g, b = pic[y][x]
                row += bytes((b, g, r))
        row += b"\0" * (stride - len(row))
        rows.append(bytes(row))
    data = b"".join(rows)
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return struct.pack("<2sIHHI", b"BM", 14 + 40 + len(data), 0, 0, 54) + header + data


def cursor(sign):
    size = 32
    grid = [[" "] * size for _ in range(size)]
    for y in range(size):
        for x in range(size):
            d = (x - 10) ** 2 + (y - 10) ** 2
            if 36 <= d <= 64:
                grid[y][x] = "#"
            elif d < 36:
                grid[y][x] = "."
    for k in range(7):
        for t in (0, 1):
            grid[15 + k + t][15 + k] = "#"
    for x in range(7, 14):
        grid[10][x] = "#"
    if sign == "+":
        for y in range(7, 14):
            grid[y][10] = "#"
    return grid, (10, 10)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else HERE
    with open(os.path.join(folder, "preview_toolbar.bmp"), "wb") as f:
        f.write(bmp(images()))
    with open(os.path.join(folder, "preview_page.cur"), "wb") as f:
        f.write(hc.cursor_file([cursor("+")]))
    with open(os.path.join(folder, "preview_max_zoom.cur"), "wb") as f:
        f.write(hc.cursor_file([cursor("-")]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
