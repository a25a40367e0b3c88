#!/usr/bin/env python3
"""Writes the pictures of the icon editor dialog:

  icon_edit_tools.bmp     (30063)  the 24 tools-bar images, 16 x 16 each
  icon_edit_variants.bmp  (30062)  the 57 tool-variant images, 16 x 16 each
  icon_edit_dlg.ico       (30058)  the dialog's icon, 16 x 16 and 32 x 32
  icon_edit_size.ico      (30172)  the size pane's icon, 16 x 16
  icon_edit_position.ico  (30173)  the position pane's icon, 16 x 16

The strips are 24-bit bitmaps on the key colour 0xC0C0C0 in the order of the
tool-bar resources (type 241) of icon_edit.rc.

    python3 make_icon_edit_images.py [FOLDER]    (default: beside this script)
"""
import math
import os
import struct
import sys

KEY = (0xC0, 0xC0, 0xC0)
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
GREY = (128, 128, 128)
BLUE = (0, 64, 192)
RED = (200, 32, 32)
GREEN = (32, 150, 48)
YELLOW = (240, 200, 40)
NAVY = (0, 0, 128)


class Canvas:
    def __init__(self, size=16, bk=KEY):
        self.size = size
        self.px = [[bk] * size for _ in range(size)]

    def put(self, x, y, c):
        if 0 <= x < self.size and 0 <= y < self.size:
            self.px[y][x] = c

    def line(self, x0, y0, x1, y1, c, width=1):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            x = round(x0 + (x1 - x0) * i / n)
            y = round(y0 + (y1 - y0) * i / n)
            for dx in range(width):
                for dy in range(width):
                    self.put(x + dx, y + dy, c)

    def rect(self, x0, y0, x1, y1, c, width=1):
        for w in range(width):
            self.line(x0 + w, y0 + w, x1 - w, y0 + w, c)
            self.line(x0 + w, y1 - w, x1 - w, y1 - w, c)
            self.line(x0 + w, y0 + w, x0 + w, y1 - w, c)
            self.line(x1 - w, y0 + w, x1 - w, y1 - w, c)

    def fill(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.put(x, y, c)

    def inside_round(self, x, y, x0, y0, x1, y1, r):
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r + r

    def round_shape(self, x0, y0, x1, y1, r, outline, fill=None, width=1):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                if not self.inside_round(x, y, x0, y0, x1, y1, r):
                    continue
                inner = self.inside_round(x, y, x0 + width, y0 + width, x1 - width, y1 - width, max(r - width, 0))
                if not inner:
                    if outline is not None:
                        self.put(x, y, outline)
                elif fill is not None:
                    self.put(x, y, fill)

    def ellipse(self, x0, y0, x1, y1, outline, fill=None, width=1):
        cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
        rx, ry = (x1 - x0) / 2 + 0.5, (y1 - y0) / 2 + 0.5
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                d = ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2
                if d > 1:
                    continue
                di = ((x - cx) / max(rx - width, 0.5)) ** 2 + ((y - cy) / max(ry - width, 0.5)) ** 2
                if di > 1:
                    if outline is not None:
                        self.put(x, y, outline)
                elif fill is not None:
                    self.put(x, y, fill)

    def dot(self, cx, cy, r, c):
        for y in range(cy - r, cy + r + 1):
            for x in range(cx - r, cx + r + 1):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r + r:
                    self.put(x, y, c)


def pen_tip(c, shape, size):
    """A brush or line tip: circle, square, left or right diagonal."""
    r = (1, 2, 4)[size]
    if shape == "circle":
        c.dot(8, 8, r, BLACK)
    elif shape == "square":
        c.fill(8 - r, 8 - r, 8 + r, 8 + r, BLACK)
    elif shape == "left":
        c.line(8 - r - 1, 8 - r - 1, 8 + r, 8 + r, BLACK, 2 if size else 1)
    else:
        c.line(8 + r, 8 - r - 1, 8 - r - 1, 8 + r, BLACK, 2 if size else 1)


def tool_images():
    images = []

    def add(fn):
        c = Canvas()
        fn(c)
        images.append(c)

    def clear(c):
        c.fill(2, 3, 12, 13, WHITE)
        c.rect(2, 3, 12, 13, GREY)
        c.line(6, 6, 14, 14, RED, 2)
        c.line(14, 6, 6, 14, RED, 2)

    def select(c):
        for i in range(2, 14, 2):
            for x, y in ((i, 2), (i, 13), (2, i), (13, i)):
                c.put(x, y, BLACK)

    def zoom(c):
        c.ellipse(2, 2, 10, 10, BLACK, WHITE)
        c.line(9, 9, 14, 14, NAVY, 2)

    def pick(c):
        c.line(3, 13, 9, 7, BLACK, 2)
        c.fill(9, 3, 12, 6, NAVY)
        c.put(2, 14, BLUE)

    def fill(c):
        c.round_shape(3, 5, 10, 13, 1, BLACK, WHITE)
        c.line(10, 5, 13, 9, BLUE, 2)
        c.dot(13, 12, 1, BLUE)

    def airbrush(c):
        c.fill(9, 8, 13, 14, GREY)
        c.rect(9, 8, 13, 14, BLACK)
        c.line(11, 7, 11, 5, BLACK)
        for x, y in ((3, 2), (6, 3), (4, 5), (2, 6), (7, 6), (5, 8), (3, 9)):
            c.put(x, y, BLUE)

    def pencil(c):
        c.line(4, 12, 12, 4, YELLOW, 2)
        c.line(3, 11, 11, 3, BLACK)
        c.put(3, 13, BLACK)
        c.put(2, 14, BLACK)

    def brush(c):
        c.line(8, 9, 13, 3, GREY, 2)
        c.fill(4, 9, 8, 13, NAVY)
        c.put(3, 14, NAVY)

    def line_tool(c):
        c.line(2, 13, 13, 2, BLACK, 2)

    def shape(kind, outline, fill_colour):
        def draw(c):
            if kind == "rect":
                c.fill(2, 3, 13, 12, fill_colour) if fill_colour else None
                if outline:
                    c.rect(2, 3, 13, 12, outline)
            elif kind == "round":
                c.round_shape(2, 3, 13, 12, 3, outline, fill_colour)
            else:
                c.ellipse(1, 3, 14, 12, outline, fill_colour)
        return draw

    def undo(c):
        c.line(4, 6, 11, 6, NAVY, 2)
        c.line(11, 6, 12, 11, NAVY, 2)
        c.line(2, 6, 5, 3, NAVY, 2)
        c.line(2, 7, 5, 10, NAVY, 2)

    def redo(c):
        c.line(4, 6, 11, 6, NAVY, 2)
        c.line(4, 6, 3, 11, NAVY, 2)
        c.line(13, 6, 10, 3, NAVY, 2)
        c.line(13, 7, 10, 10, NAVY, 2)

    def grid(c):
        c.fill(2, 2, 13, 13, WHITE)
        for i in range(2, 14, 3):
            c.line(i, 2, i, 13, GREY)
            c.line(2, i, 13, i, GREY)
        c.rect(2, 2, 13, 13, BLACK)

    def copy(c):
        for x0, y0 in ((2, 2), (7, 6)):
            c.fill(x0, y0, x0 + 6, y0 + 7, WHITE)
            c.rect(x0, y0, x0 + 6, y0 + 7, NAVY)

    def cut(c):
        c.line(5, 2, 9, 9, BLACK)
        c.line(10, 2, 6, 9, BLACK)
        c.ellipse(2, 9, 6, 13, BLACK)
        c.ellipse(9, 9, 13, 13, BLACK)

    def paste(c):
        c.fill(2, 3, 10, 13, (150, 110, 60))
        c.fill(4, 2, 8, 4, GREY)
        c.fill(7, 7, 13, 14, WHITE)
        c.rect(7, 7, 13, 14, NAVY)

    for fn in (clear, select, zoom, pick, fill, airbrush, pencil, brush, line_tool,
               shape("rect", BLACK, None), shape("rect", BLACK, BLUE), shape("rect", None, BLUE),
               shape("round", BLACK, None), shape("round", BLACK, BLUE), shape("round", None, BLUE),
               shape("ellipse", BLACK, None), shape("ellipse", BLACK, BLUE), shape("ellipse", None, BLUE),
               undo, redo, grid, copy, cut, paste):
        add(fn)
    assert len(images) == 24
    return images


def variant_images():
    images = []
    shapes = ("circle", "square", "left", "right")
    for kind in ("brush", "airbrush", "line", "rect", "filled_rect", "round", "ellipse", "filled_round",
                 "filled_ellipse"):
        if kind == "brush":
            for s in shapes:
                for size in range(3):
                    c = Canvas()
                    pen_tip(c, s, size)
                    images.append(c)
        elif kind == "airbrush":
            for size in range(3):
                c = Canvas()
                r = (2, 4, 6)[size]
                for k in range(4 + 4 * size):
                    a = k * 2.4
                    d = r * (0.35 + 0.65 * ((k * 37) % 10) / 10)
                    c.put(round(8 + d * math.cos(a)), round(8 + d * math.sin(a)), BLACK)
                images.append(c)
        elif kind == "line":
            for s in shapes:
                for size in range(3):
                    c = Canvas()
                    pen_tip(c, s, size)
                    c.line(1, 14, 5, 10, GREY)
                    images.append(c)
        else:
            filled = kind.startswith("filled")
            for width in range(1, 6):
                c = Canvas()
                fill_colour = WHITE if filled else None
                if kind.endswith("rect"):
                    if filled:
                        c.fill(1, 3, 14, 12, WHITE)
                    c.rect(1, 3, 14, 12, BLACK, width)
                elif kind.endswith("round"):
                    c.round_shape(1, 3, 14, 12, 4, BLACK, fill_colour, width)
                else:
                    c.ellipse(1, 3, 14, 12, BLACK, fill_colour, width)
                images.append(c)
    assert len(images) == 57
    return images


def write_strip(path, images):
    width = 16 * len(images)
    row_bytes = (width * 3 + 3) & ~3
    rows = []
    for y in range(15, -1, -1):
        row = bytearray()
        for img in images:
            for x in range(16):
                r, g, b = img.px[y][x]
                row += bytes((b, g, r))
        row += b"\0" * (row_bytes - len(row))
        rows.append(bytes(row))
    data = b"".join(rows)
    header = struct.pack("<IiiHHIIiiII", 40, width, 16, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(struct.pack("<2sIHHI", b"BM", 14 + 40 + len(data), 0, 0, 14 + 40))
        f.write(header)
        f.write(data)


def icon_entry(canvas):
    """The image of one icon entry: 32-bit colour with alpha (the key colour
    transparent) and the AND mask."""
    n = canvas.size
    xor = bytearray()
    mask = bytearray()
    mask_row = ((n + 31) // 32) * 4
    for y in range(n - 1, -1, -1):
        bits = 0
        row = bytearray(mask_row)
        for x in range(n):
            c = canvas.px[y][x]
            transparent = c == KEY
            xor += bytes((c[2], c[1], c[0], 0 if transparent else 255))
            if transparent:
                row[x // 8] |= 0x80 >> (x % 8)
        mask += row
    header = struct.pack("<IiiHHIIiiII", 40, n, 2 * n, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    return header + bytes(xor) + bytes(mask)


def write_icon(path, canvases):
    entries = [icon_entry(c) for c in canvases]
    offset = 6 + 16 * len(entries)
    out = bytearray(struct.pack("<HHH", 0, 1, len(entries)))
    for c, e in zip(canvases, entries):
        out += struct.pack("<BBBBHHII", c.size % 256, c.size % 256, 0, 0, 1, 32, len(e), offset)
        offset += len(e)
    for e in entries:
        out += e
    with open(path, "wb") as f:
        f.write(out)


def dialog_icon(size):
    c = Canvas(size)
    s = size / 16
    c.fill(round(1 * s), round(1 * s), round(14 * s), round(14 * s), WHITE)
    c.rect(round(1 * s), round(1 * s), round(14 * s), round(14 * s), NAVY)
    step = max(round(3 * s), 2)
    for i in range(round(1 * s), round(14 * s), step):
        c.line(i, round(1 * s), i, round(14 * s), GREY)
        c.line(round(1 * s), i, round(14 * s), i, GREY)
    c.fill(round(4 * s), round(4 * s), round(7 * s), round(7 * s), RED)
    c.fill(round(7 * s), round(7 * s), round(10 * s), round(10 * s), GREEN)
    c.line(round(8 * s), round(14 * s), round(15 * s), round(7 * s), YELLOW, max(round(2 * s), 1))
    c.line(round(7 * s), round(13 * s), round(14 * s), round(6 * s), BLACK)
    return c


def size_icon():
    c = Canvas()
    c.rect(3, 3, 12, 12, GREY)
    c.line(1, 14, 14, 1, NAVY)
    c.line(1, 14, 1, 10, NAVY)
    c.line(1, 14, 5, 14, NAVY)
    c.line(14, 1, 10, 1, NAVY)
    c.line(14, 1, 14, 5, NAVY)
    return c


def position_icon():
    c = Canvas()
    c.line(7, 1, 7, 14, BLACK)
    c.line(1, 7, 14, 7, BLACK)
    c.fill(6, 6, 8, 8, RED)
    return c


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    write_strip(os.path.join(folder, "icon_edit_tools.bmp"), tool_images())
    write_strip(os.path.join(folder, "icon_edit_variants.bmp"), variant_images())
    write_icon(os.path.join(folder, "icon_edit_dlg.ico"), [dialog_icon(16), dialog_icon(32)])
    write_icon(os.path.join(folder, "icon_edit_size.ico"), [size_icon()])
    write_icon(os.path.join(folder, "icon_edit_position.ico"), [position_icon()])


if __name__ == "__main__":
    main()
