#!/usr/bin/env python3
"""Writes the eleven monochrome tool cursors of the image edit window, each
32 x 32 with the hot spot at 7,7: a cross at the hot spot and, below right
of it, a small picture of the tool, black on a white halo.

  edit_rectangle.cur (30176)   edit_pick_color.cur (30181)
  edit_ellipse.cur   (30177)   edit_zoom.cur       (30182)
  edit_fill.cur      (30178)   edit_airbrush.cur   (30183)
  edit_line.cur      (30179)   edit_round_rect.cur (30184)
  edit_pencil.cur    (30180)   edit_brush.cur      (30185)
                               edit_select.cur     (30186)

    python3 make_tool_cursors.py [FOLDER]    (default: beside this script)
"""
import math
import os
import struct
import sys

SIZE = 32
HOT = (7, 7)


def blank():
    return [[" "] * SIZE for _ in range(SIZE)]


def put(grid, x, y, c="#"):
    if 0 <= x < SIZE and 0 <= y < SIZE:
        grid[y][x] = c


def line(grid, x0, y0, x1, y1):
    n = max(abs(x1 - x0), abs(y1 - y0), 1)
    for i in range(n + 1):
        put(grid, round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n))


def rect(grid, x0, y0, x1, y1, dashed=False):
    for x in range(x0, x1 + 1):
        for y in (y0, y1):
            if not dashed or (x // 2) % 2 == 0:
                put(grid, x, y)
    for y in range(y0, y1 + 1):
        for x in (x0, x1):
            if not dashed or (y // 2) % 2 == 0:
                put(grid, x, y)


def ellipse(grid, cx, cy, rx, ry):
    for k in range(360):
        a = math.radians(k)
        put(grid, round(cx + rx * math.cos(a)), round(cy + ry * math.sin(a)))


def round_rect(grid, x0, y0, x1, y1, r):
    line(grid, x0 + r, y0, x1 - r, y0)
    line(grid, x0 + r, y1, x1 - r, y1)
    line(grid, x0, y0 + r, x0, y1 - r)
    line(grid, x1, y0 + r, x1, y1 - r)
    for k in range(91):
        a = math.radians(k)
        dx, dy = round(r * math.cos(a)), round(r * math.sin(a))
        put(grid, x1 - r + dx, y1 - r + dy)
        put(grid, x0 + r - dx, y1 - r + dy)
        put(grid, x1 - r + dx, y0 + r - dy)
        put(grid, x0 + r - dx, y0 + r - dy)


def cross(grid):
    x, y = HOT
    for d in range(-6, 7):
        if abs(d) > 1:
            put(grid, x + d, y)
            put(grid, x, y + d)


def halo(grid):
    """White around every black pixel, so the cursor shows on any colour."""
    black = [(x, y) for y in range(SIZE) for x in range(SIZE) if grid[y][x] == "#"]
    for x, y in black:
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                if 0 <= x + dx < SIZE and 0 <= y + dy < SIZE and grid[y + dy][x + dx] == " ":
                    grid[y + dy][x + dx] = "."


def picture(kind):
    g = blank()
    cross(g)
    if kind == "rectangle":
        rect(g, 15, 17, 29, 27)
    elif kind == "ellipse":
        ellipse(g, 22, 22, 7, 5)
    elif kind == "round_rect":
        round_rect(g, 15, 17, 29, 27, 3)
    elif kind == "line":
        line(g, 15, 28, 29, 15)
    elif kind == "select":
        rect(g, 15, 16, 29, 28, dashed=True)
    elif kind == "pencil":
        line(g, 16, 28, 27, 17)
        line(g, 18, 29, 29, 18)
        line(g, 16, 28, 18, 29)
        line(g, 27, 17, 29, 18)
        line(g, 14, 30, 16, 28)
    elif kind == "brush":
        line(g, 22, 22, 29, 15)
        line(g, 23, 23, 30, 16)
        for y in range(22, 30):
            line(g, 15 + (y - 22) // 2, y, 22, y)
    elif kind == "pick_color":
        line(g, 15, 29, 24, 20)
        line(g, 16, 29, 25, 20)
        rect(g, 24, 16, 28, 20)
        put(g, 26, 18)
    elif kind == "zoom":
        ellipse(g, 20, 20, 5, 5)
        line(g, 24, 24, 29, 29)
        line(g, 25, 24, 30, 29)
    elif kind == "fill":
        line(g, 15, 22, 22, 15)
        line(g, 22, 15, 29, 22)
        line(g, 29, 22, 22, 29)
        line(g, 22, 29, 15, 22)
        for y in range(23, 29):
            put(g, 30, y)
    elif kind == "airbrush":
        rect(g, 20, 19, 27, 29)
        rect(g, 22, 16, 25, 18)
        for (x, y) in ((15, 14), (17, 16), (14, 17), (16, 19), (18, 13)):
            put(g, x, y)
    halo(g)
    return g


def pack(bits):
    out = bytearray()
    for i in range(0, len(bits), 8):
        byte = 0
        for bit in bits[i:i + 8]:
            byte = (byte << 1) | bit
        out.append(byte)
    while len(out) % 4:
        out.append(0)
    return bytes(out)


def cursor_file(grid):
    xor = b"".join(reversed([pack([1 if c == "." else 0 for c in row]) for row in grid]))
    mask = b"".join(reversed([pack([1 if c == " " else 0 for c in row]) for row in grid]))
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 1, 0, len(xor) + len(mask), 0, 0, 2, 0)
    palette = struct.pack("<BBBBBBBB", 0, 0, 0, 0, 255, 255, 255, 0)
    blob = header + palette + xor + mask
    return struct.pack("<HHH", 0, 2, 1) + struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, HOT[0], HOT[1], len(blob),
                                                      22) + blob


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    for kind in ("rectangle", "ellipse", "fill", "line", "pencil", "pick_color", "zoom", "airbrush", "round_rect",
                 "brush", "select"):
        with open(os.path.join(folder, "edit_%s.cur" % kind), "wb") as f:
            f.write(cursor_file(picture(kind)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
