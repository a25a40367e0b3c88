#!/usr/bin/env python3
"""Generates the images of the client's dialogs and lots-list header.

    python3 client/res/make_images.py      (writes next to this script)

lots_header_back.bmp  (1 x 18)  vertical light-to-mid blue gradient
lots_header_left.bmp  (4 x 18)  left edge of the column shown first
lots_header_right.bmp (4 x 18)  right edge of every column
logon.ico             (16 and 32 pixels) a user's head and shoulders on a key blue disc
splash.bmp            (320 x 96) the product's name on the client's blue gradient
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def bmp24(width, height, pixel):
    """A bottom-up 24-bit BMP; pixel(x, y) -> (r, g, b) with y = 0 at the top."""
    row_size = (width * 3 + 3) & ~3
    data = bytearray()
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        row += b"\0" * (row_size - len(row))
        data += row
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    file_header = struct.pack("<2sIHHI", b"BM", 14 + len(header) + len(data), 0, 0, 14 + len(header))
    return file_header + header + data


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


TOP = (227, 239, 255)
BOTTOM = (175, 210, 255)
EDGE = (101, 147, 207)


def gradient(y):
    return mix(TOP, BOTTOM, y / 17.0)


def back(x, y):
    return gradient(y)


def left(x, y):
    # A darker outer column, then the gradient, lighter at the very top.
    if x == 0:
        return mix(EDGE, gradient(y), 0.3)
    return mix((255, 255, 255), gradient(y), 0.6) if y == 0 else gradient(y)


def right(x, y):
    if x >= 1:
        return mix(EDGE, gradient(y), 0.2)
    return mix(gradient(y), EDGE, 0.35)


def icon_image(size):
    """32-bit BGRA image and AND mask of a user symbol."""
    pixels = []
    c = (size - 1) / 2.0
    for y in range(size - 1, -1, -1):  # bottom-up
        for x in range(size):
            fx, fy = x / size, y / size
            dx, dy = x - c, y - c
            inside_disc = dx * dx + dy * dy <= (size * 0.48) ** 2
            head = (fx - 0.5) ** 2 + (fy - 0.36) ** 2 <= 0.165 ** 2
            body = (fx - 0.5) ** 2 / 0.30 ** 2 + (fy - 0.92) ** 2 / 0.36 ** 2 <= 1.0 and fy > 0.56
            if head or (body and inside_disc):
                pixels.append((250, 250, 250, 255))
            elif inside_disc:
                shade = mix((64, 132, 214), (22, 78, 160), fy)
                pixels.append((shade[2], shade[1], shade[0], 255))
            else:
                pixels.append((0, 0, 0, 0))
    xor = b"".join(bytes(p) for p in pixels)
    mask_row = ((size + 31) // 32) * 4
    mask = bytearray()
    for y in range(size):
        bits = bytearray(mask_row)
        for x in range(size):
            if pixels[y * size + x][3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    return header + xor + bytes(mask)


def ico(sizes):
    images = [icon_image(s) for s in sizes]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for s, img in zip(sizes, images):
        out += struct.pack("<BBBBHHII", s, s, 0, 0, 1, 32, len(img), offset)
        offset += len(img)
    return out + b"".join(images)


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


# A 5 x 7 pixel font with the letters of the product's name ('#' = ink).
GLYPHS = {
    "V": ["#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "a": [".....", ".....", ".###.", "....#", ".####", "#...#", ".####"],
    "e": [".....", ".....", ".###.", "#...#", "#####", "#....", ".###."],
    "i": ["..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###."],
    "n": [".....", ".....", "#.##.", "##..#", "#...#", "#...#", "#...#"],
    "o": [".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###."],
    "r": [".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."],
    "t": [".#...", ".#...", "####.", ".#...", ".#...", ".#..#", "..##."],
    "u": [".....", ".....", "#...#", "#...#", "#...#", "#..##", ".##.#"],
    "v": [".....", ".....", "#...#", "#...#", "#...#", ".#.#.", "..#.."],
    "z": [".....", ".....", "#####", "...#.", "..#..", ".#...", "#####"],
    " ": [".....", ".....", ".....", ".....", ".....", ".....", "....."],
}

SPLASH_WIDTH, SPLASH_HEIGHT = 320, 96
SPLASH_INK = (21, 66, 139)
SPLASH_GLOW = (250, 252, 255)


def text_cells(text, scale, top):
    """The ink cells of a line of text, centred: {(x, y)}, each scale x scale."""
    advance = 6 * scale
    width = len(text) * advance - scale
    left = (SPLASH_WIDTH - width) // 2
    cells = set()
    for i, ch in enumerate(text):
        for gy, row in enumerate(GLYPHS[ch]):
            for gx, mark in enumerate(row):
                if mark != "#":
                    continue
                for dy in range(scale):
                    for dx in range(scale):
                        cells.add((left + i * advance + gx * scale + dx, top + gy * scale + dy))
    return cells


SPLASH_TEXT = text_cells("Vantor", 2, 16) | text_cells("Ruziva Vazirorezu", 3, 44)


def splash(x, y):
    # A plain vertical gradient from the header's light blue to its edge
    # blue; the name in dark blue over a light glow one pixel down-right.
    if (x, y) in SPLASH_TEXT:
        return SPLASH_INK
    if (x - 1, y - 1) in SPLASH_TEXT:
        return SPLASH_GLOW
    return mix(TOP, EDGE, y / (SPLASH_HEIGHT - 1.0))


write("lots_header_back.bmp", bmp24(1, 18, back))
write("lots_header_left.bmp", bmp24(4, 18, left))
write("lots_header_right.bmp", bmp24(4, 18, right))
write("logon.ico", ico([16, 32]))
write("splash.bmp", bmp24(SPLASH_WIDTH, SPLASH_HEIGHT, splash))
