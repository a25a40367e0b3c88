#!/usr/bin/env python3
"""Writes the small skin images of the theme tests (32-bit BMP files with
straight alpha 255 and a 40-byte header) and the header with their resource
ids and colours. Every cell is one flat colour, or (for the images whose
turned copies are checked pixel by pixel) a pattern with a distinct colour
at every pixel. Usage: make_test_skins.py [folder] (default: this folder)."""
import os
import struct
import sys


def write_bmp(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b), y from the top."""
    rows = []
    for y in range(height - 1, -1, -1):
        row = b"".join(struct.pack("<BBBB", b, g, r, 255) for (r, g, b) in (pixel(x, y) for x in range(width)))
        rows.append(row)
    data = b"".join(rows)
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 32, 0, len(data), 2835, 2835, 0, 0)
    file_header = struct.pack("<2sIHHI", b"BM", 14 + len(header) + len(data), 0, 0, 14 + len(header))
    with open(path, "wb") as f:
        f.write(file_header + header + data)


def flat_cells(colours, cell_height):
    return lambda x, y: colours[y // cell_height]


def pattern(x, y, cell_height=1000, base=0):
    cell = y // cell_height
    y %= cell_height
    return (20 + x * 40, 20 + y * 30, 40 + base + cell * 60)


BUTTONS = [(200, 30, 30), (30, 200, 30), (30, 30, 200), (200, 200, 30)]
GRIPPER = [(120, 10, 10), (10, 120, 10), (10, 10, 120)]
TRACK = (90, 90, 90)
ZOOM = [(250, 120, 0), (0, 250, 120), (120, 0, 250)]

IMAGES = [
    # id, name, width, height, pixel
    (61001, "BUTTONS", 10, 24, flat_cells(BUTTONS, 6)),
    (61002, "GRIPPER", 4, 15, flat_cells(GRIPPER, 5)),
    (61003, "GLYPH", 3, 5, lambda x, y: pattern(x, y)),
    (61004, "TRACK", 6, 6, lambda x, y: TRACK),
    (61005, "PAGE", 2, 4, lambda x, y: pattern(x, y, base=100)),
    (61006, "ZOOM_ARROW", 8, 18, flat_cells(ZOOM, 6)),
    (61007, "ZOOM_THUMB", 4, 18, lambda x, y: pattern(x, y, cell_height=6)),
]


def rgb(c):
    return "RGB(%d, %d, %d)" % c


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else here
    lines = [
        "// Written by make_test_skins.py: the test skin images (theme_test.rc).",
        "#pragma once",
        "",
    ]
    rc = [
        "// Written by make_test_skins.py: the test skin images.",
        "#include <windows.h>",
        '#include "tests/toolkit/theme/res/test_skins.h"',
        "",
    ]
    for (nid, name, w, h, pixel) in IMAGES:
        write_bmp(os.path.join(out, "test_%s.bmp" % name.lower()), w, h, pixel)
        lines.append("#define IDB_TEST_SKIN_%s %d" % (name, nid))
        rc.append('IDB_TEST_SKIN_%s BITMAP "tests/toolkit/theme/res/test_%s.bmp"' % (name, name.lower()))
    lines.append("")
    lines.append("#ifndef RC_INVOKED")
    for (label, colours) in (("BUTTONS", BUTTONS), ("GRIPPER", GRIPPER), ("ZOOM", ZOOM)):
        lines.append("constexpr COLORREF kTestSkin%s[] = {%s};" % (label.title(), ", ".join(rgb(c) for c in colours)))
    lines.append("constexpr COLORREF kTestSkinTrack = %s;" % rgb(TRACK))
    lines.append("#endif")
    with open(os.path.join(out, "test_skins.h"), "w") as f:
        f.write("\n".join(lines) + "\n")
    with open(os.path.join(out, "test_skins.rc"), "w") as f:
        f.write("\n".join(rc) + "\n")


if __name__ == "__main__":
    main()
