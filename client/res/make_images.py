#!/usr/bin/env python3
"""Generates the images of the client's dialogs and lots-list header.

    python3 client/res/make_images.py      (writes next to this script)

lots_header_back.bmp  (1 x 18)  vertical light-to-mid blue gradient
lots_header_left.bmp  (4 x 18)  left edge of the column shown first
lots_header_right.bmp (4 x 18)  right edge of every column
logon.ico             (16 and 32 pixels) a user's head and shoulders on a key blue disc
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


write("lots_header_back.bmp", bmp24(1, 18, back))
write("lots_header_left.bmp", bmp24(4, 18, left))
write("lots_header_right.bmp", bmp24(4, 18, right))
write("logon.ico", ico([16, 32]))
