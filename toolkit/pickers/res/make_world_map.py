#!/ usr / bin / env python3
"""Writes the four images of the world map (standard library only):

    world_zones_1000.bmp  resource 29720  time-zone image 1000 x 500
    world_zones_300.bmp   resource 29721  time-zone image 300 x 150
    world_map_1000.bmp    resource 29722  map image 1000 x 500
    world_map_300.bmp     resource 29723  map image 300 x 150

All are 24-bit BMPs in equirectangular projection from 180 degrees west to
180 degrees east and from 90 degrees north to 90 degrees south, drawn from
the land outlines of world_land.txt (see extract_land.py).

The map images are sea and land in two flat colours with a faint graticule
every 30 degrees. The zone images paint every pixel with exactly one key
colour of the map's zone table, never anti-aliased (each stray colour
would become a zone of its own).

The zones are NOMINAL, NOT THE LEGAL TIME ZONES: 15-degree bands of whole
hours from the meridian (-12 and +12 meeting at the date line), over which
whole countries with off-hour offsets are painted where the outlines allow
it: India and Sri Lanka +5:30, Nepal +5:45, Iran +3:30, Afghanistan +4:30,
Myanmar +6:30.

    python3 make_world_map.py [--check]

--check only verifies the committed images against what would be written.
"""

import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

SEA = (52, 92, 150)
LAND = (196, 186, 142)
SEA_GRID = (70, 110, 166)
LAND_GRID = (208, 198, 156)

#The key colours of the zone table(red, green, blue) by offset in hours.
#Of the two - 12 colours the first is used.
ZONE_COLORS = [
    ((247, 245, 110), -11.0), ((190, 218, 115), 5.5), ((228, 66, 100), 4.5), ((213, 124, 194), 8.0),
    ((114, 138, 241), 10.5), ((192, 192, 192), -9.5), ((127, 166, 230), 6.0), ((221, 150, 150), 4.0),
    ((219, 124, 124), 10.0), ((247, 193, 108), 5.0), ((223, 127, 205), -12.0), ((219, 168, 96), 11.0),
    ((101, 123, 219), 0.0), ((118, 213, 146), 11.5), ((141, 140, 101), 13.0), ((141, 242, 101), 3.5),
    ((245, 219, 182), -3.5), ((134, 240, 120), -3.0), ((255, 132, 132), -2.0), ((128, 126, 181), 6.5),
    ((132, 159, 80), 5.75), ((127, 184, 122), 3.0), ((251, 138, 244), 2.0), ((219, 96, 96), 12.0),
    ((254, 80, 80), -8.0), ((230, 181, 112), -1.0), ((230, 105, 238), -4.0), ((233, 182, 110), -12.0),
    ((131, 162, 72), 8.5), ((148, 232, 122), -8.5), ((226, 230, 112), 1.0), ((135, 179, 123), -9.0),
    ((245, 106, 237), -10.0), ((255, 250, 108), -5.0), ((254, 193, 80), -7.0), ((91, 169, 93), 9.0),
    ((214, 203, 84), 7.0), ((143, 178, 239), -6.0),
]


def zone_color(offset):
    for color, value in ZONE_COLORS:
        if value == offset:
            return color
    raise KeyError(offset)

#Countries painted whole with an off - hour offset.
COUNTRY_OFFSETS = {"IN": 5.5, "LK": 5.5, "NP": 5.75, "IR": 3.5, "AF": 4.5, "MM": 6.5}

IMAGES = [
    ("world_zones_1000.bmp", 1000, 500, "zones"),
    ("world_zones_300.bmp", 300, 150, "zones"),
    ("world_map_1000.bmp", 1000, 500, "map"),
    ("world_map_300.bmp", 300, 150, "map"),
]


def read_rings(path):
    rings = []
    with open(path) as f:
        lines = [line.split() for line in f if line.strip() and not line.startswith("#")]
    i = 0
    while i < len(lines):
        tag, code, count = lines[i]
        if tag != "R":
            raise ValueError("line %d: ring header expected" % (i + 1))
        count = int(count)
        ring = [(float(x), float(y)) for x, y in lines[i + 1:i + 1 + count]]
        rings.append((code, ring))
        i += 1 + count
    return rings


def crossings(rings, width, height):
    """Per pixel row, the sorted x positions (in pixels) where the rings'
    edges cross the row's centre line."""
    rows = [[] for _ in range(height)]
    for ring in rings:
        pts = [((x + 180.0) * width / 360.0, (90.0 - y) * height / 180.0) for x, y in ring]
        for (x0, y0), (x1, y1) in zip(pts, pts[1:] + pts[:1]):
            if y0 == y1:
                continue
            if y0 > y1:
                x0, y0, x1, y1 = x1, y1, x0, y0
            first = max(0, int(y0 - 0.5) if y0 - 0.5 >= 0 else 0)
            for row in range(first, min(height, int(y1 + 0.5) + 1)):
                yc = row + 0.5
                if y0 <= yc < y1:
                    rows[row].append(x0 + (yc - y0) * (x1 - x0) / (y1 - y0))
    for r in rows:
        r.sort()
    return rows


def fill_mask(rings, width, height):
    """Even-odd fill of pixel centres: a bytearray of 0/1, top row first."""
    mask = bytearray(width * height)
    for row, xs in enumerate(crossings(rings, width, height)):
        for a, b in zip(xs[0::2], xs[1::2]):
            start = max(0, int(a + 0.5 - 1e-9) if a > 0 else 0)
            for x in range(start, min(width, int(b - 0.5) + 1)):
                if a <= x + 0.5 < b:
                    mask[row * width + x] = 1
    return mask


def grid_pixel(x, y, width, height):
    cols = {min(width - 1, round((lon + 180) * width / 360.0)) for lon in range(-150, 180, 30)}
    rows = {min(height - 1, round((90 - lat) * height / 180.0)) for lat in range(-60, 90, 30)}
    return x in cols or y in rows


def draw_map(width, height, land):
    cols = {min(width - 1, round((lon + 180) * width / 360.0)) for lon in range(-150, 180, 30)}
    rows = {min(height - 1, round((90 - lat) * height / 180.0)) for lat in range(-60, 90, 30)}
    pixels = []
    for y in range(height):
        for x in range(width):
            on_land = land[y * width + x]
            grid = x in cols or y in rows
            pixels.append((LAND_GRID if grid else LAND) if on_land else (SEA_GRID if grid else SEA))
    return pixels


def nominal_offset(lon):
    band = int((lon + 7.5) // 15)
    return float(max(-12, min(12, band)))


def draw_zones(width, height, country_masks):
    pixels = []
    band_colors = [zone_color(nominal_offset(-180.0 + (x + 0.5) * 360.0 / width)) for x in range(width)]
    for y in range(height):
        for x in range(width):
            color = band_colors[x]
            for offset, mask in country_masks:
                if mask[y * width + x]:
                    color = zone_color(offset)
            pixels.append(color)
    return pixels


def bmp_bytes(width, height, pixels):
    stride = (width * 3 + 3) & ~3
    body = bytearray()
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for r, g, b in pixels[y * width:(y + 1) * width]:
            row += bytes((b, g, r))
        row += b"\0" * (stride - len(row))
        body += row
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(body), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(body), 2835, 2835, 0, 0)
    return header + info + bytes(body)


def read_bmp(data):
    """(width, height, bits, pixel(x, y)) of a 24-bit bottom-up BMP."""
    if data[:2] != b"BM":
        raise ValueError("not a BMP")
    offset = struct.unpack_from("<I", data, 10)[0]
    _, width, height, _, bits = struct.unpack_from("<IiiHH", data, 14)
    stride = (width * 3 + 3) & ~3

    def pixel(x, y):
        i = offset + (height - 1 - y) * stride + x * 3
        b, g, r = data[i:i + 3]
        return (r, g, b)

    return width, height, bits, pixel


def point(lon, lat, width, height):
    return (min(width - 1, int((lon + 180) * width / 360.0)), min(height - 1, int((90 - lat) * height / 180.0)))


def check(name, data, width, height, kind):
    w, h, bits, pixel = read_bmp(data)
    assert (w, h, bits) == (width, height, 24), "%s: %dx%d at %d bits" % (name, w, h, bits)
    table = {color for color, _ in ZONE_COLORS}
    if kind == "zones":
        for y in range(h):
            for x in range(w):
                assert pixel(x, y) in table, "%s: (%d, %d) is no zone colour" % (name, x, y)
        expected = [((0, 0), 0.0), ((-150, 20), -10.0), ((179, -17), 12.0), ((-179, 60), -12.0), ((78, 22), 5.5),
                    ((84.5, 28), 5.75), ((54, 32), 3.5), ((66, 33), 4.5), ((96, 21), 6.5), ((140, 36), 9.0)]
    else:
        expected = [((20, 0), LAND), ((-30, 0), SEA), ((-100, 40), LAND), ((-140, -30), SEA), ((135, -25), LAND),
                    ((80, -40), SEA)]
    for (lon, lat), want in expected:
        x, y = point(lon, lat, w, h)
        got = pixel(x, y)
        if kind == "zones":
            assert got == zone_color(want), "%s: %s at %s, not %s" % (name, got, (lon, lat), want)
        elif not grid_pixel(x, y, w, h):
            assert got == want, "%s: %s at %s, not %s" % (name, got, (lon, lat), want)


def build():
    rings = read_rings(os.path.join(HERE, "world_land.txt"))
    out = {}
    for name, width, height, kind in IMAGES:
        if kind == "map":
            pixels = draw_map(width, height, fill_mask([r for _, r in rings], width, height))
        else:
            masks = []
            for code, offset in sorted(COUNTRY_OFFSETS.items()):
                masks.append((offset, fill_mask([r for c, r in rings if c == code], width, height)))
            pixels = draw_zones(width, height, masks)
        data = bmp_bytes(width, height, pixels)
        check(name, data, width, height, kind)
        out[name] = data
    return out


def main():
    images = build()
    if "--check" in sys.argv[1:]:
        stale = [n for n, d in images.items() if open(os.path.join(HERE, n), "rb").read() != d]
        if stale:
            print("out of date: " + ", ".join(stale))
            return 1
        print("the images are up to date")
        return 0
    for name, data in images.items():
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(data)
        print("%s: %d bytes" % (name, len(data)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
