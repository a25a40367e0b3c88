#!/usr/bin/env python3
"""Writes the ribbon's pictures, 24 bits per pixel, magenta (FF00FF) for
what is transparent in the 16 x 16 ones:

  file_menu_exit.bmp     (30520)  16 x 16, the file menu's Exit button: a
                                  door ajar with an arrow leaving it
  file_menu_options.bmp  (30521)  16 x 16, the file menu's Options button: a
                                  sheet with check marks
  ribbon_minimize.bmp    (30811)  16 x 16, the minimize button of an
                                  expanded ribbon: an arrow pointing up (the
                                  button shows it flipped while minimized)
  options_page.bmp       (29514)  32 x 32, the top left corner of every
                                  page of the Options dialog, copied as it
                                  is onto the page's white background: a
                                  blue tile holding a small tool bar of
                                  three buttons

    python3 make_ribbon_images.py [FOLDER]    (default: beside this script)
"""
import os
import struct
import sys

SIZE = 16

# ' ' transparent, then the palette below; rows from the top.
PALETTE = {
    "k": (21, 66, 139),
    "d": (101, 147, 207),
    "l": (194, 217, 247),
    "w": (255, 255, 255),
    "g": (64, 128, 64),
    "r": (192, 64, 32),
    "o": (252, 151, 61),
}

EXIT = [
    "                ",
    "  kkkkkkkk      ",
    "  kddddddk      ",
    "  kdlllldk      ",
    "  kdlllldk      ",
    "  kdlllldk   r  ",
    "  kdlllldk   rr ",
    "  kdllldrrrrrrrr",
    "  kdllldrrrrrrrr",
    "  kdlllldk   rr ",
    "  kdlllldk   r  ",
    "  kdlllldk      ",
    "  kdlllldk      ",
    "  kddddddk      ",
    "  kkkkkkkk      ",
    "                ",
]

OPTIONS = [
    "                ",
    "  kkkkkkkkkkk   ",
    "  kwwwwwwwwwk   ",
    "  kwg wwwwwwk   ",
    "  kgwgwdddddk   ",
    "  kwwwwwwwwwk   ",
    "  kwg wwwwwwk   ",
    "  kgwgwdddddk   ",
    "  kwwwwwwwwwk   ",
    "  kwo wwwwwwk   ",
    "  kowowdddddk   ",
    "  kwwwwwwwwwk   ",
    "  kwwwwwwwwwk   ",
    "  kkkkkkkkkkk   ",
    "                ",
    "                ",
]

MINIMIZE = [
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    "       k        ",
    "      kkk       ",
    "     kkdkk      ",
    "    kkd dkk     ",
    "   kkd   dkk    ",
    "   kd     dk    ",
    "                ",
    "                ",
    "                ",
    "                ",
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


PAGE_SIZE = 32


def page_picture():
    """The Options page picture: on white, a rounded tile shaded from light
    to mid blue with a dark blue frame; across it a white bar with three
    coloured buttons, and two light lines below (a list)."""
    n = PAGE_SIZE
    white = PALETTE["w"]
    top, bottom = PALETTE["l"], PALETTE["d"]
    out = [[white] * n for _ in range(n)]
    x0, y0, x1, y1 = 2, 2, n - 3, n - 3
    for y in range(y0, y1 + 1):
        t = (y - y0) / (y1 - y0)
        shade = tuple(round(a + (b - a) * t) for a, b in zip(top, bottom))
        for x in range(x0, x1 + 1):
            corner = (x in (x0, x1)) and (y in (y0, y1))
            if corner:
                continue
            edge = x in (x0, x1) or y in (y0, y1)
            out[y][x] = PALETTE["k"] if edge else shade
    for y in range(7, 14):
        for x in range(5, n - 5):
            out[y][x] = PALETTE["k"] if y in (7, 13) or x in (5, n - 6) else white
    for i, key in enumerate(("g", "r", "o")):
        bx = 8 + i * 6
        for y in range(9, 12):
            for x in range(bx, bx + 4):
                out[y][x] = PALETTE[key]
    for y in (18, 22):
        for x in range(7, n - 7):
            out[y][x] = white
    return out


def write_bmp(path, image):
    size = len(image)
    data = bytearray()
    for y in range(size - 1, -1, -1):  # bottom-up
        for (r, g, b) in image[y]:
            data += bytes((b, g, r))
    assert len(data) == size * 3 * size  # rows of 48 or 96 bytes need no padding
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(data), 0, 0, 14 + 40)
    info = struct.pack("<IiiHHIIiiII", 40, size, size, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + bytes(data))


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    write_bmp(os.path.join(folder, "file_menu_exit.bmp"), pixels(EXIT))
    write_bmp(os.path.join(folder, "file_menu_options.bmp"), pixels(OPTIONS))
    write_bmp(os.path.join(folder, "ribbon_minimize.bmp"), pixels(MINIMIZE))
    write_bmp(os.path.join(folder, "options_page.bmp"), page_picture())


if __name__ == "__main__":
    main()
