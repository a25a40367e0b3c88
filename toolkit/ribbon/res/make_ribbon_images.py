#!/usr/bin/env python3
"""Writes the ribbon's three pictures, 24 bits per pixel, magenta (FF00FF)
for what is transparent:

  file_menu_exit.bmp     (30520)  16 x 16, the file menu's Exit button: a
                                  door ajar with an arrow leaving it
  file_menu_options.bmp  (30521)  16 x 16, the file menu's Options button: a
                                  sheet with check marks
  ribbon_minimize.bmp    (30811)  16 x 16, the minimize button of an
                                  expanded ribbon: an arrow pointing up (the
                                  button shows it flipped while minimized)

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


def write_bmp(path, image):
    data = bytearray()
    for y in range(SIZE - 1, -1, -1):  # bottom-up
        for (r, g, b) in image[y]:
            data += bytes((b, g, r))
    assert len(data) == SIZE * 3 * SIZE  # rows of 48 bytes need no padding
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(data), 0, 0, 14 + 40)
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + bytes(data))


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    write_bmp(os.path.join(folder, "file_menu_exit.bmp"), pixels(EXIT))
    write_bmp(os.path.join(folder, "file_menu_options.bmp"), pixels(OPTIONS))
    write_bmp(os.path.join(folder, "ribbon_minimize.bmp"), pixels(MINIMIZE))


if __name__ == "__main__":
    main()
