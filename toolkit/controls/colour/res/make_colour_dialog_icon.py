#!/usr/bin/env python3
"""Writes the colour dialog's icon, colour_dialog.ico (30001): a wheel of
twelve hue sectors around a white centre with a dark rim, at 32 x 32 and
16 x 16, 32 bits per pixel with an alpha channel.

    python3 make_colour_dialog_icon.py [FOLDER]    (default: beside this script)
"""
import colorsys
import math
import os
import struct
import sys


def wheel(size):
    """Rows of (b, g, r, a) pixels, top row first."""
    c = (size - 1) / 2.0
    outer = size / 2.0 - 0.5
    inner = outer * 0.38
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            dx, dy = x - c, c - y
            d = math.hypot(dx, dy)
            if d > outer:
                row.append((0, 0, 0, 0))
            elif d > outer - 1.0:
                row.append((64, 64, 64, 255))
            elif d < inner:
                row.append((255, 255, 255, 255))
            else:
                angle = (math.degrees(math.atan2(dy, dx)) + 360.0) % 360.0
                hue = int(angle // 30) * 30 / 360.0
                r, g, b = colorsys.hsv_to_rgb(hue, 0.9, 1.0)
                row.append((int(b * 255), int(g * 255), int(r * 255), 255))
        rows.append(row)
    return rows


def dib(size):
    """The icon image: BITMAPINFOHEADER (double height), bottom-up pixels,
    then the AND mask (all zero: the alpha channel decides)."""
    rows = wheel(size)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b"".join(bytes(px) for row in reversed(rows) for px in row)
    mask_stride = ((size + 31) // 32) * 4
    mask = b"\0" * (mask_stride * size)
    return header + pixels + mask


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    images = [dib(32), dib(16)]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in zip((32, 16), images):
        out += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b"".join(images)
    with open(os.path.join(folder, "colour_dialog.ico"), "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main()
