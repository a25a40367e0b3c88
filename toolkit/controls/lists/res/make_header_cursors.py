#!/usr/bin/env python3
"""Writes the three monochrome cursors of the header control:

  header_divider.cur       (30262) a solid vertical bar crossed by a left and
                           a right arrow; 32 x 32, hot spot 9,9
  header_divider_open.cur  (30263) the same with the bar split into two thin
                           lines; 32 x 32 (hot spot 9,9) and 16 x 16 (7,7)
  header_no_drop.cur       (30290) an X; 32 x 32, hot spot 15,15

    python3 make_header_cursors.py [FOLDER]    (default: beside this script)
"""
import os
import struct
import sys


def divider(size, split):
    """'#' black, '.' white, ' ' transparent; the bar at the hot spot's x."""
    hot = 9 if size == 32 else 7
    arm = 7 if size == 32 else 5
    grid = [[" "] * size for _ in range(size)]
    top, bottom = hot - arm - 1, hot + arm + 1
    # The bar: one 3-pixel bar, or two 1-pixel lines with a white gap.
    for y in range(max(0, top), min(size, bottom + 1)):
        if split:
            for x in (hot - 1, hot + 1):
                grid[y][x] = "#"
            grid[y][hot] = "."
        else:
            for x in (hot - 1, hot, hot + 1):
                grid[y][x] = "#"
    # The arrows left and right of the bar, on the hot spot's row.
    for side in (-1, 1):
        start = hot + side * 2
        end = hot + side * (arm + 1)
        step = side
        x = start
        while x != end + step:
            if 0 <= x < size:
                grid[hot][x] = "#"
            x += step
        # The head: a triangle pointing outwards.
        for k in range(1, 4):
            for y in (hot - k, hot + k):
                x = end - side * k
                if 0 <= x < size and 0 <= y < size:
                    grid[y][x] = "#"
    return grid


def no_drop(size):
    grid = [[" "] * size for _ in range(size)]
    for i in range(6, 25):
        for d in (-1, 0, 1):
            for (x, y) in ((i + d, i), (30 - i + d, i)):
                if 0 <= x < size:
                    grid[y][x] = "#"
    return grid


def pack(bits):
    out = bytearray()
    for i in range(0, len(bits), 8):
        byte = 0
        for bit in bits[i:i + 8]:
            byte = (byte << 1) | bit
        out.append(byte)
    # Rows of a DIB are padded to 4 bytes.
    while len(out) % 4:
        out.append(0)
    return bytes(out)


def image(grid):
    size = len(grid)
    xor_rows = [pack([1 if c == "." else 0 for c in row]) for row in grid]
    and_rows = [pack([1 if c == " " else 0 for c in row]) for row in grid]
    xor = b"".join(reversed(xor_rows))
    mask = b"".join(reversed(and_rows))
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 1, 0, len(xor) + len(mask), 0, 0, 2, 0)
    palette = struct.pack("<BBBBBBBB", 0, 0, 0, 0, 255, 255, 255, 0)
    return header + palette + xor + mask


def cursor_file(images):
    """images: (grid, hot spot) pairs."""
    out = struct.pack("<HHH", 0, 2, len(images))
    blobs = [image(grid) for grid, _ in images]
    offset = 6 + 16 * len(images)
    for (grid, hot), blob in zip(images, blobs):
        size = len(grid)
        out += struct.pack("<BBBBHHII", size, size, 0, 0, hot[0], hot[1], len(blob), offset)
        offset += len(blob)
    return out + b"".join(blobs)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    files = {
        "header_divider.cur": [(divider(32, False), (9, 9))],
        "header_divider_open.cur": [(divider(32, True), (9, 9)), (divider(16, True), (7, 7))],
        "header_no_drop.cur": [(no_drop(32), (15, 15))],
    }
    for name, images in files.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(cursor_file(images))
    return 0


if __name__ == "__main__":
    sys.exit(main())
