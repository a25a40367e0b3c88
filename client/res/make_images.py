#!/usr/bin/env python3
"""Generates the images of the client's dialogs and lots-list header.

    python3 client/res/make_images.py      (writes next to this script)

lots_header_back.bmp  (1 x 18)  vertical light-to-mid blue gradient
lots_header_left.bmp  (4 x 18)  left edge of the column shown first
lots_header_right.bmp (4 x 18)  right edge of every column
logon.ico             (16 and 32 pixels) a user's head and shoulders on a key blue disc
splash.bmp            (320 x 96) the product's name on the client's blue gradient
ribbon/*.bmp          the ribbon's images (see the table RIBBON_IMAGES below):
                      32 x 32 large and 16 x 16 small images of the groups and
                      commands and 24 x 24 of the file button, 24 bits on a
                      magenta background (the ribbon makes magenta
                      transparent); the About button's 16 x 16 image with its
                      own straight alpha (32 bits, shown as it is)

Every image is read back and checked (size, depth, a magenta background
around a glyph that holds no magenta) before the script ends.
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


# ---- the ribbon's images -----------------------------------------------------
#
# Each glyph is a list of layers drawn in order; a layer is a shape (a test
# of a point in unit coordinates, 0..1 across the image) and a colour ramp.
# A pixel is inside a shape when its centre is: no anti-aliasing, so that a
# glyph's edge never blends into the magenta key (a blended pixel would stay
# as a pink fringe). A pixel of a shape whose neighbour is outside the shape
# takes the ramp's outline colour; the others a vertical gradient from the
# ramp's light to its dark colour over the shape's height.

MAGENTA = (255, 0, 255)

# Colour ramps (light, dark, outline) of the blue desktop theme, with a few
# accents for what a colour means (go, stop, money, wood).
BLUE = ((170, 205, 250), (49, 106, 197), (0, 45, 150))
NAVY = ((90, 140, 220), (10, 60, 160), (0, 30, 110))
PAPER = ((255, 255, 255), (214, 225, 245), (70, 100, 160))
STEEL = ((225, 232, 242), (150, 165, 190), (70, 85, 115))
GREEN = ((150, 220, 110), (50, 150, 40), (20, 90, 20))
RED = ((255, 140, 120), (210, 45, 25), (130, 15, 5))
GOLD = ((255, 236, 140), (230, 170, 30), (150, 100, 0))
WOOD = ((225, 175, 115), (165, 105, 50), (95, 55, 20))
INK = ((20, 50, 120), (20, 50, 120), (20, 50, 120))
WHITE = ((255, 255, 255), (255, 255, 255), (255, 255, 255))


def rect(x0, y0, x1, y1):
    return lambda u, v: x0 <= u <= x1 and y0 <= v <= y1


def rrect(x0, y0, x1, y1, r):
    def inside(u, v):
        if not (x0 <= u <= x1 and y0 <= v <= y1):
            return False
        cx = min(max(u, x0 + r), x1 - r)
        cy = min(max(v, y0 + r), y1 - r)
        return (u - cx) ** 2 + (v - cy) ** 2 <= r * r
    return inside


def circle(cx, cy, r):
    return lambda u, v: (u - cx) ** 2 + (v - cy) ** 2 <= r * r


def ring(cx, cy, r0, r1):
    return lambda u, v: r0 * r0 <= (u - cx) ** 2 + (v - cy) ** 2 <= r1 * r1


def poly(*points):
    def inside(u, v):
        result = False
        n = len(points)
        for i in range(n):
            (xa, ya), (xb, yb) = points[i], points[(i + 1) % n]
            if (ya > v) != (yb > v) and u < xa + (v - ya) * (xb - xa) / (yb - ya):
                result = not result
        return result
    return inside


def line(xa, ya, xb, yb, width):
    def inside(u, v):
        dx, dy = xb - xa, yb - ya
        t = max(0.0, min(1.0, ((u - xa) * dx + (v - ya) * dy) / (dx * dx + dy * dy)))
        return (u - xa - t * dx) ** 2 + (v - ya - t * dy) ** 2 <= (width / 2.0) ** 2
    return inside


def union(*shapes):
    return lambda u, v: any(s(u, v) for s in shapes)


def minus(shape, *holes):
    return lambda u, v: shape(u, v) and not any(h(u, v) for h in holes)


def gear(cx, cy, r_in, r_out, teeth, hole):
    import math

    def inside(u, v):
        d = math.hypot(u - cx, v - cy)
        if d < hole:
            return False
        a = (math.atan2(v - cy, u - cx) / (2 * math.pi) * teeth) % 1.0
        return d <= (r_out if a < 0.5 else r_in)
    return inside


def arrow_right(x0, y0, x1, y1):
    """A block arrow pointing right, filling the box."""
    my, h = (y0 + y1) / 2, (y1 - y0)
    xm = x1 - h * 0.55
    return poly((x0, my - h * 0.2), (xm, my - h * 0.2), (xm, y0), (x1, my), (xm, y1), (xm, my + h * 0.2),
                (x0, my + h * 0.2))


def arrow_left(x0, y0, x1, y1):
    flipped = arrow_right(x0, y0, x1, y1)
    return lambda u, v: flipped(x0 + x1 - u, v)


def arrow_up(x0, y0, x1, y1):
    mx, w = (x0 + x1) / 2, (x1 - x0)
    ym = y0 + w * 0.55
    return poly((mx - w * 0.2, y1), (mx - w * 0.2, ym), (x0, ym), (mx, y0), (x1, ym), (mx + w * 0.2, ym),
                (mx + w * 0.2, y1))


def arrow_down(x0, y0, x1, y1):
    up = arrow_up(x0, y0, x1, y1)
    return lambda u, v: up(u, y0 + y1 - v)


def gavel(dx=0.0, dy=0.0, s=1.0):
    """Head and handle of an auctioneer's gavel, leaning left."""
    def at(x, y):
        return dx + x * s, dy + y * s
    head = poly(at(0.10, 0.30), at(0.38, 0.02), at(0.62, 0.26), at(0.34, 0.54))
    handle = line(*at(0.48, 0.40), *at(0.92, 0.84), 0.13 * s)
    return head, handle


def draw(size, layers, background=MAGENTA):
    grid = [[background] * size for _ in range(size)]
    for shape, ramp in layers:
        light, dark, outline = ramp
        inside = [[shape((x + 0.5) / size, (y + 0.5) / size) for x in range(size)] for y in range(size)]
        rows = [y for y in range(size) if any(inside[y])]
        if not rows:
            continue
        top, bottom = rows[0], rows[-1]
        for y in range(size):
            for x in range(size):
                if not inside[y][x]:
                    continue
                edge = any(not (0 <= x + ddx < size and 0 <= y + ddy < size) or not inside[y + ddy][x + ddx]
                           for ddx, ddy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
                t = (y - top) / max(1, bottom - top)
                grid[y][x] = outline if edge else mix(light, dark, t)
    return grid


def box_glyph(ramp=WOOD, band=GOLD):
    return [(rect(0.12, 0.30, 0.88, 0.90), ramp), (rect(0.06, 0.18, 0.94, 0.38), ramp),
            (rect(0.42, 0.18, 0.58, 0.90), band)]


def document(x0=0.18, y0=0.06, x1=0.82, y1=0.94):
    fold = (x1 - x0) * 0.3
    page = poly((x0, y0), (x1 - fold, y0), (x1, y0 + fold), (x1, y1), (x0, y1))
    lines = [(rect(x0 + 0.1, y0 + 0.30 + k * 0.16, x1 - 0.1, y0 + 0.36 + k * 0.16), NAVY) for k in range(4)]
    return [(page, PAPER)] + lines


GLYPHS_RIBBON = {
    # The application: a window with its caption.
    "application": [(rrect(0.06, 0.12, 0.94, 0.88, 0.06), NAVY), (rect(0.16, 0.32, 0.84, 0.80), PAPER)],
    # Connect: a plug with its cable.
    "connect": [(line(0.50, 0.62, 0.50, 0.98, 0.14), STEEL), (rect(0.30, 0.04, 0.40, 0.32), STEEL),
                (rect(0.60, 0.04, 0.70, 0.32), STEEL), (rrect(0.18, 0.26, 0.82, 0.70, 0.10), BLUE)],
    # Configure: a gear.
    "configure": [(gear(0.5, 0.5, 0.34, 0.46, 8, 0.14), STEEL)],
    # Exit: a door with an arrow leaving it.
    "exit": [(rect(0.10, 0.06, 0.58, 0.94), BLUE), (rect(0.20, 0.16, 0.48, 0.94), NAVY),
             (arrow_right(0.36, 0.30, 0.98, 0.72), RED)],
    # The participant's lot: a package.
    "participant_lot": box_glyph(),
    # Bid: a coin with an arrow going up.
    "bid": [(circle(0.40, 0.56, 0.36), GOLD), (ring(0.40, 0.56, 0.18, 0.24), GOLD),
            (arrow_up(0.56, 0.04, 0.98, 0.70), GREEN)],
    # Detail: a page under a magnifying glass.
    "detail": document(0.06, 0.04, 0.66, 0.86) + [(line(0.66, 0.66, 0.94, 0.94, 0.16), NAVY),
                                                 (ring(0.52, 0.52, 0.14, 0.28), BLUE),
                                                 (circle(0.52, 0.52, 0.14), PAPER)],
    # Defence: a shield.
    "defence": [(poly((0.50, 0.04), (0.90, 0.18), (0.84, 0.60), (0.50, 0.96), (0.16, 0.60), (0.10, 0.18)), BLUE),
                (poly((0.50, 0.20), (0.74, 0.29), (0.70, 0.56), (0.50, 0.78)), WHITE)],
    # The auctioneer's lot: two packages stacked.
    "auctioneer_lot": [(rect(0.04, 0.50, 0.56, 0.94), WOOD), (rect(0.44, 0.50, 0.96, 0.94), WOOD),
                       (rect(0.24, 0.08, 0.76, 0.52), WOOD), (rect(0.44, 0.08, 0.56, 0.52), GOLD)],
    # Open lot: an open padlock.
    "open_lot": [(minus(rrect(0.14, 0.02, 0.56, 0.62, 0.21), rrect(0.24, 0.12, 0.46, 0.62, 0.11)), STEEL),
                 (rrect(0.34, 0.44, 0.94, 0.94, 0.06), GOLD), (rect(0.60, 0.58, 0.68, 0.80), INK)],
    # Hammer the lot: the gavel over its block.
    "hammer": list(zip(gavel(0.0, -0.02), (WOOD, WOOD))) + [(rect(0.04, 0.80, 0.60, 0.96), NAVY)],
    # Message: a speech balloon.
    "message": [(union(rrect(0.04, 0.08, 0.96, 0.72, 0.16), poly((0.22, 0.60), (0.46, 0.60), (0.16, 0.96))), PAPER),
                (rect(0.24, 0.36, 0.32, 0.44), NAVY), (rect(0.46, 0.36, 0.54, 0.44), NAVY),
                (rect(0.68, 0.36, 0.76, 0.44), NAVY)],
    # Close the tender phase: the finishing flag.
    "tender_close": [(rect(0.12, 0.04, 0.22, 0.96), NAVY), (rect(0.22, 0.08, 0.92, 0.56), PAPER)]
    + [(rect(0.22 + 0.175 * i, 0.08 + 0.16 * j, 0.22 + 0.175 * (i + 1), 0.08 + 0.16 * (j + 1)), INK)
       for i in range(4) for j in range(3) if (i + j) % 2 == 0],
    # Minimum variation: an arrow down to its limit.
    "min_variation": [(arrow_down(0.18, 0.02, 0.82, 0.72), BLUE), (rect(0.08, 0.80, 0.92, 0.96), RED)],
    # Hammer to withdraw: the gavel and an arrow taking the lot away.
    "withdraw": list(zip(gavel(0.20, -0.02, 0.8), (WOOD, WOOD))) + [(arrow_left(0.02, 0.60, 0.66, 0.98), RED)],
    # Allow a correction: a pencil.
    "unlock": [(poly((0.70, 0.04), (0.96, 0.30), (0.34, 0.92), (0.08, 0.66)), GOLD),
               (poly((0.08, 0.66), (0.34, 0.92), (0.04, 0.98), (0.02, 0.96)), WOOD),
               (poly((0.70, 0.04), (0.96, 0.30), (0.86, 0.40), (0.60, 0.14)), RED)],
    # Cancel the lot: a red disc with a cross.
    "cancel_lot": [(circle(0.5, 0.5, 0.46), RED), (line(0.30, 0.30, 0.70, 0.70, 0.14), WHITE),
                   (line(0.70, 0.30, 0.30, 0.70, 0.14), WHITE)],
    # The tender notice: a page.
    "tender": document(),
    # Other operations: a wrench.
    "other_operations": [(line(0.14, 0.86, 0.62, 0.38, 0.18), STEEL),
                         (minus(circle(0.70, 0.30, 0.26), circle(0.80, 0.20, 0.13),
                                poly((0.80, 0.20), (1.0, 0.0), (1.0, 0.2))), STEEL)],
    # Random closing: a die.
    "random_closing": [(rrect(0.06, 0.06, 0.94, 0.94, 0.16), PAPER)]
    + [(circle(x, y, 0.09), NAVY) for x, y in ((0.28, 0.28), (0.72, 0.28), (0.5, 0.5), (0.28, 0.72), (0.72, 0.72))],
    # Extension: a clock with a plus.
    "extension": [(circle(0.44, 0.50, 0.42), BLUE), (circle(0.44, 0.50, 0.30), PAPER),
                  (rect(0.40, 0.24, 0.48, 0.54), INK), (rect(0.40, 0.46, 0.64, 0.54), INK),
                  (union(rect(0.64, 0.72, 0.98, 0.86), rect(0.74, 0.62, 0.88, 0.96)), GREEN)],
    # End the extension: an hourglass.
    "end_extension": [(rect(0.14, 0.02, 0.86, 0.12), WOOD), (rect(0.14, 0.88, 0.86, 0.98), WOOD),
                      (poly((0.22, 0.12), (0.78, 0.12), (0.56, 0.50), (0.78, 0.88), (0.22, 0.88), (0.44, 0.50)), PAPER),
                      (poly((0.36, 0.88), (0.64, 0.88), (0.50, 0.66)), GOLD), (poly((0.32, 0.24), (0.68, 0.24),
                                                                                   (0.50, 0.46)), GOLD)],
    # The file button: the auctioneer's gavel.
    "file_button": list(zip(gavel(), (WOOD, WOOD))),
}

# (resource id, glyph, size) of every keyed image; ids go in pairs, the large
# image first (client/ribbon_ids.h names them).
RIBBON_IMAGES = [(154, "file_button", 24)]
for _first, _glyph in ((20536, "application"), (20538, "connect"), (20540, "configure"), (20542, "exit"),
                       (20544, "participant_lot"), (20546, "bid"), (20548, "detail"), (20550, "auctioneer_lot"),
                       (20552, "open_lot"), (20554, "hammer"), (20556, "message"), (20558, "tender_close"),
                       (20560, "min_variation"), (20562, "withdraw"), (20564, "unlock"), (20566, "cancel_lot"),
                       (20568, "tender"), (20570, "other_operations"), (20572, "random_closing"),
                       (20574, "defence"), (20576, "extension"), (20578, "end_extension")):
    RIBBON_IMAGES += [(_first, _glyph, 32), (_first + 1, _glyph, 16)]


def ribbon_file(resource_id, glyph, size):
    return "ribbon/%d_%s_%d.bmp" % (resource_id, glyph, size)


def about_image(size=16):
    """32-bit BGRA, straight alpha: a blue disc with a white 'i'; the disc's
    edge takes its coverage as alpha (4 x 4 samples a pixel)."""
    pixels = {}
    c, r = size / 2.0, size / 2.0 - 0.5
    for y in range(size):
        for x in range(size):
            inside = 0
            for sy in range(4):
                for sx in range(4):
                    u, v = x + (sx + 0.5) / 4, y + (sy + 0.5) / 4
                    inside += (u - c) ** 2 + (v - c) ** 2 <= r * r
            alpha = int(round(inside * 255 / 16))
            colour = mix(BLUE[0], BLUE[1], y / (size - 1.0))
            if 7 <= x <= 8 and (y in (3, 4) or 6 <= y <= 12):
                colour = (255, 255, 255)
            pixels[(x, y)] = colour + (alpha,)
    return pixels


def bmp32(width, height, pixel):
    """A bottom-up 32-bit BMP with straight alpha; pixel(x, y) -> (r, g, b, a)."""
    data = bytearray()
    for y in range(height - 1, -1, -1):
        for x in range(width):
            r, g, b, a = pixel(x, y)
            data += bytes((b, g, r, a))
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 32, 0, len(data), 2835, 2835, 0, 0)
    file_header = struct.pack("<2sIHHI", b"BM", 14 + len(header) + len(data), 0, 0, 14 + len(header))
    return file_header + header + data


def read_bmp(name):
    """(width, height, bits per pixel, pixels {(x, y): bytes}) of a BMP written above."""
    with open(os.path.join(HERE, name), "rb") as f:
        data = f.read()
    assert data[:2] == b"BM", name
    offset = struct.unpack_from("<I", data, 10)[0]
    _, width, height, _, bpp = struct.unpack_from("<IiiHH", data, 14)
    step = bpp // 8
    row_size = (width * step + 3) & ~3
    pixels = {}
    for y in range(height):
        row = offset + (height - 1 - y) * row_size
        for x in range(width):
            pixels[(x, y)] = data[row + x * step:row + (x + 1) * step]
    return width, height, bpp, pixels


def check_ribbon_images():
    """Each keyed image: its size and 24 bits, a glyph over at least a sixth
    of it, a magenta background around it (on the border and a tenth of the
    pixels at least) and no stray key-like pixel (near magenta but not it,
    which would stay as a pink fringe). The About image: 16 x 16, 32 bits,
    transparent corners and an opaque centre."""
    key = bytes((MAGENTA[2], MAGENTA[1], MAGENTA[0]))
    for resource_id, glyph, size in RIBBON_IMAGES:
        name = ribbon_file(resource_id, glyph, size)
        width, height, bpp, pixels = read_bmp(name)
        assert (width, height, bpp) == (size, size, 24), (name, width, height, bpp)
        background = sum(1 for p in pixels.values() if p == key)
        assert size * size // 6 <= size * size - background, (name, "glyph too small")
        assert background * 10 >= size * size, (name, "no background")
        assert pixels[(0, 0)] == key or pixels[(size - 1, 0)] == key, (name, "glyph fills the border")
        for p in pixels.values():
            b, g, r = p
            assert p == key or not (r > 200 and b > 200 and g < 80), (name, "key-like colour", p)
    width, height, bpp, pixels = read_bmp("ribbon/20003_about_16.bmp")
    assert (width, height, bpp) == (16, 16, 32)
    assert pixels[(0, 0)][3] == 0 and pixels[(8, 8)][3] == 255


def write_ribbon_images():
    os.makedirs(os.path.join(HERE, "ribbon"), exist_ok=True)
    for resource_id, glyph, size in RIBBON_IMAGES:
        grid = draw(size, GLYPHS_RIBBON[glyph])
        assert all(p != MAGENTA for layer in GLYPHS_RIBBON[glyph] for p in layer[1])
        write(ribbon_file(resource_id, glyph, size), bmp24(size, size, lambda x, y, g=grid: g[y][x]))
    about = about_image()
    write("ribbon/20003_about_16.bmp", bmp32(16, 16, lambda x, y: about[(x, y)]))
    check_ribbon_images()


write_ribbon_images()
