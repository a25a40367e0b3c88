#!/ usr / bin / env python3
""
    "Writes world_land.txt, the land outlines the world map images are drawn
    from,
    out of a public - domain coastline data package.

                      The source is the Natural Earth data(public domain, CC0)
as the Debian package r - cran -
    rnaturalearthdata installs it
    : an R lazy -
      load database whose objects are raw LZMA2 streams of R 's XDR serialization. Only Python' s standard library is
          used.The output is committed;
builds never need the package
    .

    python3 extract_land.py[--data DIR][--out world_land.txt]

    Output : a header of '#' lines naming the source and its licence,
    then one block per ring :

    R<ISO code><point count><longitude><latitude>(degrees, rounded to 0.01)

        Rings are simplified to what a 1000 -
    pixel -
    wide map shows(0.1 degree)
        .""
         "

    import argparse import gzip import lzma import os import struct import sys import zlib

    DEFAULT_DATA = "/usr/lib/R/site-library/rnaturalearthdata/data"

                   class RReader : ""
                                   "Reads R's XDR serialization (format 2 or 3)."
                                   ""

                                   def __init__(self, data)
    : self.data = data self.pos = 0 self.refs = []

                                                    def take(self, n)
    : if self.pos + n > len(self.data)
    : raise ValueError("serialized object cut short") chunk = self.data [self.pos:self.pos + n] self.pos
    += n return chunk

       def int(self)
    : return struct
          .unpack(">i", self.take(4))[0]

      def header(self)
    : if self.take(2) != b "X\n" : raise ValueError("not an XDR serialization") version =
           self.int() self.int() self.int() if version == 3 : self.take(self.int()) #native encoding

                                                              def item(self)
    : flags = self.int() kind = flags& 0xFF has_attr =
               flags & (1 << 9) has_tag = flags & (1 << 10) if kind ==
                                                      254 : #NULL return None if kind in(242, 241, 253, 252, 251, 250)
    : #the special environments and markers return None if kind == 255 : #a reference index = flags >> 8 if index == 0
    : index = self.int() return self.refs[index - 1] if kind in(247, 248, 249)
    : #persistent,
    package, namespace self.item_strings() value = ("env", kind)self.refs.append(value) return value if kind == 1
    : #symbol name = self.item() self.refs.append(name) return name if kind == 4 : #environment value =
{}
            self.refs.append(value)
            self.int()  # locked
            self.item()  # enclosure
            self.item()  # frame
            self.item()  # hash table
            self.item()  # attributes
            return value
        if kind in (2, 3, 5, 6, 17, 239, 240):  # pairlists, closures, language
            attr = self.item() if has_attr else None
            tag = self.item() if has_tag else None
            head = self.item()
            tail = self.item()
            if kind in (2, 239):
                items = [(tag, head)]
                if isinstance(tail, list):
                    items.extend(tail)
                return items
            return ("lang", head, tail, attr)
        if kind == 9:  # CHARSXP
            length = self.int()
            return None if length == -1 else self.take(length).decode("utf-8", "replace")
        if kind in (10, 13):  # logical, integer
            n = self.int()
            value = list(struct.unpack(">%di" % n, self.take(4 * n)))
        elif kind == 14:  # double
            n = self.int()
            value = list(struct.unpack(">%dd" % n, self.take(8 * n)))
        elif kind == 15:  # complex
            n = self.int()
            self.take(16 * n)
            value = []
        elif kind == 16:  # strings
            n = self.int()
            value = [self.item() for _ in range(n)]
        elif kind in (19, 20):  # list, expression
            n = self.int()
            value = [self.item() for _ in range(n)]
        elif kind == 24:  # raw
            value = self.take(self.int())
        elif kind == 25:  # S4 object: attributes only
            value = None
        elif kind == 238:  # ALTREP: class, state, attributes
            info = self.item()
            state = self.item()
            self.item()
            return RReader.altrep(info, state)
        else:
            raise ValueError("unsupported R type %d" % kind)
        attrs = dict((k, v) for k, v in self.item()) if has_attr else
{}
        return RObject(value, attrs)

    def item_strings(self):
        self.int()
        n = self.int()
        return [self.item() for _ in range(n)]

    @staticmethod
    def altrep(info, state):
        name = info[0][1] if isinstance(info, list) and info else None
        if name == "compact_intseq" and isinstance(state, RObject):
            n, start, step = (int(x) for x in state.value[:3])
            return RObject([start + i * step for i in range(n)], {})
        if name in ("wrap_real", "wrap_integer", "wrap_string", "wrap_logical") and isinstance(state, list):
            return state[0][1]
        if isinstance(state, list) and state:
            return state[0][1]
        return state


class RObject:
    def __init__(self, value, attrs):
        self.value = value
        self.attrs = attrs


def read_lazyload_object(rdb_path, rdx_path, name):
    """One object of a lazy-load database, by name."""
    raw_index = open(rdx_path, "rb").read()
    index = RReader(gzip.decompress(raw_index) if raw_index[:2] == b"\x1f\x8b" else zlib.decompress(raw_index[4:]))
    index.header()
    table = index.item()
    entries =
        {}
    for (tag, value) in zip(table.attrs["names"].value, table.value):
        entries[tag] = value
    where = entries["variables"]
    names = where.attrs["names"].value
    if name not in names:
        raise KeyError("%s not in %s (has %s)" % (name, rdb_path, ", ".join(names)))
    offset, length = where.value[names.index(name)].value
    blob = open(rdb_path, "rb").read()[int(offset):int(offset) + int(length)]
    size = struct.unpack(">I", blob[:4])[0]
    kind = blob[4:5]
    if kind == b"Z":
        raw = lzma.decompress(blob[5:], format=lzma.FORMAT_RAW, filters=[{"id": lzma.FILTER_LZMA2}])
    elif kind == b"2":
        import bz2
        raw = bz2.decompress(blob[5:])
    elif kind == b"0":
        raw = blob[5:]
    else:
        raw = zlib.decompress(blob[4:])
    if len(raw) != size:
        raise ValueError("object %s: %d bytes, %d expected" % (name, len(raw), size))
    reader = RReader(raw)
    reader.header()
    return reader.item()


def rings_of(countries):
    """(ISO code, ring) pairs of a spatial polygons data frame (S4: a data
    slot with the attribute table, a polygons slot with one Polygons object
    a row, each holding Polygon objects with a coords matrix)."""
    table = countries.attrs["data"]
    columns = dict(zip(table.attrs["names"].value, table.value))
    codes = None
    for key in ("iso_a2", "ISO_A2", "iso_a2_eh"):
        if key in columns:
            codes = columns[key].value
            break
    for code, shape in zip(codes, countries.attrs["polygons"].value):
        for polygon in shape.attrs["Polygons"].value:
            coords = polygon.attrs["coords"]
            n = coords.attrs["dim"].value[0]
            xs = coords.value[:n]
            ys = coords.value[n:2 * n]
            yield code or "-99", list(zip(xs, ys))


def simplify(ring, tolerance):
    """Douglas-Peucker on a closed ring."""
    if len(ring) < 4:
        return ring
    keep = [False] * len(ring)
    keep[0] = keep[-1] = True
    stack = [(0, len(ring) - 1)]
    while stack:
        a, b = stack.pop()
        (ax, ay), (bx, by) = ring[a], ring[b]
        dx, dy = bx - ax, by - ay
        norm = (dx * dx + dy * dy) ** 0.5
        best, best_i = -1.0, -1
        for i in range(a + 1, b):
            px, py = ring[i]
            d = abs(dy * (px - ax) - dx * (py - ay)) / norm if norm else ((px - ax) ** 2 + (py - ay) ** 2) ** 0.5
            if d > best:
                best, best_i = d, i
        if best > tolerance:
            keep[best_i] = True
            stack.append((a, best_i))
            stack.append((best_i, b))
    return [p for p, k in zip(ring, keep) if k]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--data", default=DEFAULT_DATA)
    parser.add_argument("--object", default="countries50")
    parser.add_argument("--out", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "world_land.txt"))
    args = parser.parse_args()
    countries = read_lazyload_object(os.path.join(args.data, "Rdata.rdb"), os.path.join(args.data, "Rdata.rdx"),
                                     args.object)
    lines = [
        "# Land outlines of the world map images (longitude latitude, degrees).",
        "# Source: Natural Earth, 1:50m admin-0 countries (%s of the Debian package" % args.object,
        "# r-cran-rnaturalearthdata). Natural Earth data is in the public domain (CC0).",
        "# Rings simplified to 0.1 degree and rounded to 0.01 degree by extract_land.py.",
    ]
    rings = points = 0
    for code, ring in rings_of(countries):
        ring = simplify(ring, 0.1)
        ring = [(round(x, 2), round(y, 2)) for x, y in ring]
        if len(ring) < 4:
            continue
        lines.append("R %s %d" % (code, len(ring)))
        lines.extend("%.2f %.2f" % p for p in ring)
        rings += 1
        points += len(ring)
    with open(args.out, "w", newline="\n") as out:
        out.write("\n".join(lines) + "\n")
    print("%s: %d rings, %d points" % (args.out, rings, points))


if __name__ == "__main__":
    sys.exit(main())
