#!/usr/bin/env python3
"""Generates the nine button images of the file dialog.

    python3 toolkit/shell/res/make_buttons.py          (writes next to this script)
    python3 toolkit/shell/res/make_buttons.py --check  (writes nothing; fails when a
                                                        file differs from what it would write)

Writes, into toolkit/shell/res/:
    button_<id>.bmp      one 24 x 24 BMP, 32 bits per pixel, straight alpha,
                         per button; the id is the button's control id
    shell_buttons.rc     the BITMAP lines, included by shell_file_dialog.rc

The glyphs: Back and Forward arrows, Up One Level (an arrow over a bar),
Delete (a cross), Create New Folder (a folder with a spark), Refresh (a
circular arrow), View Menu (four tiles and a drop mark), Collapse and Expand
(double chevrons). The light blue look of the toolkit's blue theme: ink
RGB(21,66,139), edges RGB(101,147,207), fills RGB(154,198,255) ..
RGB(227,239,255); the folder in the theme's warm RGB(255,219,117), the
cross in a deep red. Edges are smoothed by 4 x 4 supersampling; pixels
outside the glyph are (0,0,0,0).

Every image is checked as it is written: 24 x 24, 32 bits, alpha not
everywhere 0 and not everywhere 255, transparent pixels all zero.
"""
import math
import os
import struct
import sys

SIZE = 24
SAMPLES = 4

INK = (21, 66, 139)
EDGE = (101, 147, 207)
LIGHT = (227, 239, 255)
MID = (154, 198, 255)
WARM = (255, 219, 117)
WARM_EDGE = (196, 140, 40)
RED = (196, 40, 40)

BUTTONS = [
    (30725, "back"),
    (30726, "forward"),
    (30729, "up"),
    (30730, "delete"),
    (30731, "new_folder"),
    (30732, "refresh"),
    (30733, "view_menu"),
    (30736, "collapse"),
    (30737, "expand"),
]


def inside_polygon(x, y, points):
    result = False
    j = len(points) - 1
    for i, (xi, yi) in enumerate(points):
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            result = not result
        j = i
    return result


def distance_to_segment(x, y, a, b):
    (ax, ay), (bx, by) = a, b
    dx, dy = bx - ax, by - ay
    length = dx * dx + dy * dy
    t = 0.0 if length == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length))
    px, py = ax + t * dx, ay + t * dy
    return math.hypot(x - px, y - py)


class Canvas:
    """Straight-alpha pixels, painted by shapes in order (later over earlier)."""

    def __init__(self):
        self.pixels = [[(0, 0, 0, 0)] * SIZE for _ in range(SIZE)]

    def paint(self, test, colour):
        for y in range(SIZE):
            for x in range(SIZE):
                hits = 0
                for sy in range(SAMPLES):
                    for sx in range(SAMPLES):
                        if test(x + (sx + 0.5) / SAMPLES, y + (sy + 0.5) / SAMPLES):
                            hits += 1
                if hits == 0:
                    continue
                self.over(x, y, colour, hits / (SAMPLES * SAMPLES))

    def over(self, x, y, colour, coverage):
        r, g, b, a = self.pixels[y][x]
        src_a = coverage
        dst_a = a / 255.0
        out_a = src_a + dst_a * (1 - src_a)
        if out_a <= 0:
            return

        def mix(s, d):
            return round((s * src_a + d * dst_a * (1 - src_a)) / out_a)

        self.pixels[y][x] = (mix(colour[0], r), mix(colour[1], g), mix(colour[2], b), round(out_a * 255))

    def polygon(self, points, fill, edge=None, width=1.0):
        self.paint(lambda x, y: inside_polygon(x, y, points), fill)
        if edge is not None:
            self.outline(points, edge, width)

    def outline(self, points, colour, width=1.0):
        segments = list(zip(points, points[1:] + points[:1]))
        self.paint(lambda x, y: any(distance_to_segment(x, y, a, b) <= width / 2 for a, b in segments), colour)

    def stroke(self, points, colour, width):
        segments = list(zip(points, points[1:]))
        self.paint(lambda x, y: any(distance_to_segment(x, y, a, b) <= width / 2 for a, b in segments), colour)

    def rect(self, left, top, right, bottom, fill, edge=None):
        self.polygon([(left, top), (right, top), (right, bottom), (left, bottom)], fill, edge)


def arrow_left(c):
    c.polygon([(3, 12), (11, 4), (11, 8.5), (21, 8.5), (21, 15.5), (11, 15.5), (11, 20)], MID, INK)


def arrow_right(c):
    c.polygon([(21, 12), (13, 4), (13, 8.5), (3, 8.5), (3, 15.5), (13, 15.5), (13, 20)], MID, INK)


def up(c):
    c.polygon([(12, 3), (20, 11), (15.5, 11), (15.5, 17), (8.5, 17), (8.5, 11), (4, 11)], MID, INK)
    c.rect(4, 18.5, 20, 21, INK)


def delete(c):
    c.stroke([(6, 6), (18, 18)], RED, 3.5)
    c.stroke([(18, 6), (6, 18)], RED, 3.5)


def new_folder(c):
    c.polygon([(2, 7), (8, 7), (10, 9), (19, 9), (19, 20), (2, 20)], WARM, WARM_EDGE)
    c.rect(2, 11, 19, 20, WARM, WARM_EDGE)
    c.stroke([(19, 2), (19, 8)], INK, 1.6)
    c.stroke([(16, 5), (22, 5)], INK, 1.6)


def refresh(c):
    cx, cy = 12.0, 12.5

    def ring(x, y):
        d = math.hypot(x - cx, y - cy)
        angle = math.degrees(math.atan2(y - cy, x - cx))
        return 5.0 <= d <= 8.0 and not (-80 < angle < -20)

    c.paint(ring, INK)
    c.polygon([(15, 2.5), (21.5, 6.5), (14.5, 10)], INK)


def view_menu(c):
    for left, top in ((3, 3), (11, 3), (3, 11), (11, 11)):
        c.rect(left, top, left + 6.5, top + 6.5, LIGHT, EDGE)
    c.polygon([(15.5, 19), (22, 19), (18.75, 22.5)], INK)


def chevrons(c, down):
    for offset in (0, 6):
        if down:
            points = [(5, 6 + offset), (12, 12 + offset), (19, 6 + offset)]
        else:
            points = [(5, 17 - offset), (12, 11 - offset), (19, 17 - offset)]
        c.stroke(points, INK, 2.4)


DRAW = {
    "back": arrow_left,
    "forward": arrow_right,
    "up": up,
    "delete": delete,
    "new_folder": new_folder,
    "refresh": refresh,
    "view_menu": view_menu,
    "collapse": lambda c: chevrons(c, False),
    "expand": lambda c: chevrons(c, True),
}


def bmp_bytes(canvas):
    rows = []
    for y in range(SIZE - 1, -1, -1):
        row = bytearray()
        for r, g, b, a in canvas.pixels[y]:
            if a == 0:
                r = g = b = 0
            row += bytes((b, g, r, a))
        rows.append(bytes(row))
    data = b"".join(rows)
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 32, 0, len(data), 2835, 2835, 0, 0)
    offset = 14 + len(header)
    return struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset) + header + data


def check(name, blob):
    width, height, planes, bits = struct.unpack_from("<iiHH", blob, 18)
    if (width, height, bits) != (SIZE, SIZE, 32):
        sys.exit(f"{name}: {width} x {height} at {bits} bits, wanted {SIZE} x {SIZE} at 32")
    offset = struct.unpack_from("<I", blob, 10)[0]
    pixels = [blob[offset + i : offset + i + 4] for i in range(0, SIZE * SIZE * 4, 4)]
    alphas = [p[3] for p in pixels]
    if all(a == 0 for a in alphas) or all(a == 255 for a in alphas):
        sys.exit(f"{name}: alpha carries no shape")
    if any(p[3] == 0 and p[:3] != b"\0\0\0" for p in pixels):
        sys.exit(f"{name}: a transparent pixel is not zero")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    checking = "--check" in sys.argv[1:]
    outputs = {}
    rc_lines = [
        "// The file dialog's button images, written by toolkit/shell/res/make_buttons.py",
        "// (included by shell_file_dialog.rc).",
    ]
    for button_id, name in BUTTONS:
        canvas = Canvas()
        DRAW[name](canvas)
        blob = bmp_bytes(canvas)
        check(name, blob)
        file_name = f"button_{button_id}.bmp"
        outputs[file_name] = blob
        rc_lines.append(f'{button_id} BITMAP "toolkit/shell/res/{file_name}"')
    outputs["shell_buttons.rc"] = ("\n".join(rc_lines) + "\n").encode()
    differing = []
    for file_name, blob in outputs.items():
        path = os.path.join(here, file_name)
        if checking:
            try:
                with open(path, "rb") as handle:
                    if handle.read() != blob:
                        differing.append(file_name)
            except OSError:
                differing.append(file_name)
        else:
            with open(path, "wb") as handle:
                handle.write(blob)
    if differing:
        sys.exit("differs from what make_buttons.py writes: " + ", ".join(differing))


if __name__ == "__main__":
    main()
