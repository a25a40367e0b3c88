#!/usr/bin/env python3
"""Generates the skin images of the Office 2007 Luna-Blue theme, the 2010
dock markers (and the classic ones), and the tab close glyph, with their ids, resource script and
catalogue.

    python3 toolkit/theme/res/make_skins.py          (writes next to this script)
    python3 toolkit/theme/res/make_skins.py --check  (writes nothing; fails when a
                                                      file differs from what it would write)

Writes, into toolkit/theme/res/:
    skin_<id>.bmp    one BMP per image (see IMAGES below)
    skin_ids.h       the resource ids (IDB_EXT_...)
    skins.rc         the BITMAP lines, included by toolkit/toolkit.rc
    skin_catalog.h   a constexpr table: id, size, cells, bit depth, kind and
                     nine-part padding of every image, for the C++ tests

Kinds (how the theme prepares the image at load, and so how it is stored):
    KEYED        24-bit; RGB(255,0,255) exactly where the image is
                 transparent, nowhere else (made transparent at load or
                 used as a key colour by the painter);
    KEYED_BLACK1 24-bit; the same with RGB(1,1,1) (the active frame);
    KEYED_GREEN  24-bit; the same with RGB(0,255,0) (the classic dock markers);
    PREMULTIPLIED 32-bit with premultiplied pixels (the theme only marks
                 the image premultiplied, or divides it back);
    STRAIGHT     32-bit with straight alpha (premultiplied at load);
    PLAIN        32-bit drawn with its own alpha: alpha is only 0 or 255
                 and transparent pixels are (0,0,0,0), so the image reads
                 the same as straight or premultiplied alpha;
    PALETTE      8-bit with a palette of at most 256 colours.

Every image is checked as it is written: size, cell count, bit depth, the
key colour exactly on the transparent pixels, premultiplied channels never
above alpha, binary alpha for PLAIN images. A failed check stops the script
with a message naming the image.

The look: the light, clean blue of the theme's colour table (light blues
RGB(227,239,255) .. RGB(154,198,255), edges RGB(101,147,207), ink
RGB(21,66,139)), the theme's warm highlight for hover (RGB(255,245,204) ..
RGB(255,219,117)) and pressed (RGB(255,184,94) .. RGB(252,151,61)) states,
greys for disabled states; soft vertical gradients, one-pixel borders with a
light inner line, rounded corners made of fully transparent pixels, crisp
one-colour glyphs.

Sizes the theme does not fix, chosen here to fit the paddings and cells:
    29238 tip frame             12 x 12   (padding 3, one-pixel border)
    29251 zoom thumb             7 x 39   (three cells of 7 x 13)
    29254, 29257 zoom buttons   13 x 39   (three cells of 13 x 13)
    29055 scroll-bar buttons H  21 x 45   (three cells of 21 x 15, margins 5,3,5,3)
    29056 scroll-bar buttons V  15 x 63   (three cells of 15 x 21, margins 3,5,3,5)
    29059, 29060 grippers        8 x 24   (three cells of 8 x 8)
    29061..29064 arrow glyphs    7 x 7    (drawn centred; up and down, the
                                           theme rotates them for horizontal bars)
    29065, 29068 tracks         17 x 8    (left and right 2-pixel edges; rotated
    29067, 29069 pressed pages  17 x 8     for horizontal bars, margins 2,0,2,0)
    29262 menu resize band      18 x 13
    29263 small resize band     18 x 9
    29264 resize corner         11 x 11
    29265 resize dots           17 x 3
    30806, 30807 dock centre    32 x 32   (fits between the compass arrows)
    30396..30399 classic outer  as large as the arrows they lie under
"""
import os
import struct
import textwrap

HERE = os.path.dirname(os.path.abspath(__file__))

KEYED, KEYED_BLACK1, KEYED_GREEN, PREMULTIPLIED, STRAIGHT, PLAIN, PALETTE = (
    "Keyed", "KeyedBlack1", "KeyedGreen", "Premultiplied", "Straight", "Plain", "Palette")
BITS = {KEYED: 24, KEYED_BLACK1: 24, KEYED_GREEN: 24, PREMULTIPLIED: 32, STRAIGHT: 32, PLAIN: 32, PALETTE: 8}
KEY_OF = {KEYED: (255, 0, 255), KEYED_BLACK1: (1, 1, 1), KEYED_GREEN: (0, 255, 0)}
MAGENTA = (255, 0, 255)


class SkinError(Exception):
    pass


def check(cond, image, message):
    if not cond:
        raise SkinError("%s (%d): %s" % (image.name, image.id, message))


# ---------------------------------------------------------------- colours

def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def grad3(top, mid, bot, t):
    return mix(top, mid, t * 2) if t < 0.5 else mix(mid, bot, (t - 0.5) * 2)


WHITE = (255, 255, 255)
INK = (21, 66, 139)          # dark blue text and glyphs
INK_HOT = (13, 46, 104)
EDGE = (101, 147, 207)       # the theme's edge blue
LIGHT1 = (227, 239, 255)
LIGHT2 = (214, 232, 255)
LIGHT3 = (191, 219, 255)     # accent light
LIGHT4 = (173, 209, 255)
LIGHT5 = (154, 198, 255)
GREY_INK = (160, 170, 184)


class Style:
    def __init__(self, top, mid, bot, border, inner_white=0.55):
        self.top, self.mid, self.bot, self.border = top, mid, bot, border
        self.inner_white = inner_white

    def fill(self, t):
        return grad3(self.top, self.mid, self.bot, t)


STYLE = {
    "normal": Style((250, 252, 255), (227, 239, 255), (205, 225, 252), (141, 178, 227)),
    "hover": Style((255, 253, 238), (255, 245, 204), (255, 219, 117), (219, 180, 98)),
    "light": Style((255, 254, 247), (255, 250, 228), (255, 237, 182), (230, 208, 152)),
    "pressed": Style((255, 219, 148), (255, 184, 94), (252, 151, 61), (190, 128, 60), 0.25),
    "checked": Style((255, 238, 190), (255, 219, 140), (255, 200, 91), (203, 155, 70), 0.35),
    "checked_hover": Style((255, 230, 170), (255, 200, 110), (255, 176, 72), (196, 140, 62), 0.3),
    "disabled": Style((248, 249, 251), (238, 241, 245), (226, 230, 236), (185, 194, 207)),
    "default": Style((250, 252, 255), (221, 235, 254), (197, 222, 250), (62, 106, 170)),
    "group": Style((236, 244, 253), (223, 235, 250), (209, 226, 247), (154, 186, 226), 0.7),
    "inactive": Style((245, 247, 250), (234, 239, 245), (221, 228, 238), (160, 174, 194)),
}


# ---------------------------------------------------------------- canvas

class Canvas:
    """RGBA pixels, y = 0 at the top; alpha 0..255 (straight)."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[(0, 0, 0, 0)] * w for _ in range(h)]

    def set(self, x, y, c, a=255):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = (c[0], c[1], c[2], a) if a else (0, 0, 0, 0)

    def get(self, x, y):
        return self.px[y][x]

    def blend(self, x, y, c, a):
        """Source-over with straight alpha a (0..255)."""
        if not (0 <= x < self.w and 0 <= y < self.h) or a <= 0:
            return
        r, g, b, da = self.px[y][x]
        sa = a / 255.0
        oa = sa + da / 255.0 * (1 - sa)
        if oa <= 0:
            return
        out = tuple(int(round((c[i] * sa + (r, g, b)[i] * (da / 255.0) * (1 - sa)) / oa)) for i in range(3))
        self.px[y][x] = out + (int(round(oa * 255)),)

    def rect(self, x0, y0, w, h, c, a=255):
        for y in range(y0, y0 + h):
            for x in range(x0, x0 + w):
                self.set(x, y, c, a)



# Corner cuts: pixels removed from the first rows at a rounded corner.
CUTS = {0: [], 1: [1], 2: [2, 1], 3: [3, 2, 1], 4: [3, 2, 1, 1], 6: [5, 3, 2, 1, 1]}


def shape(w, h, radius=1, open_sides="", corners=None):
    """inside[y][x] of a rectangle with rounded corners; sides in open_sides
    ('l','t','r','b') run on (no border, no rounding next to them)."""
    corners = corners or {}
    inside = [[True] * w for _ in range(h)]
    for cx, cy, sx, sy in (("l", "t", 0, 0), ("r", "t", 1, 0), ("l", "b", 0, 1), ("r", "b", 1, 1)):
        if cx in open_sides or cy in open_sides:
            continue
        cuts = CUTS[corners.get(cx + cy, radius)]
        for row, n in enumerate(cuts):
            y = row if sy == 0 else h - 1 - row
            for k in range(n):
                x = k if sx == 0 else w - 1 - k
                if 0 <= x < w and 0 <= y < h:
                    inside[y][x] = False
    return inside


def edge_sets(inside, w, h, open_sides=""):
    def out(x, y):
        if x < 0:
            return "l" not in open_sides
        if x >= w:
            return "r" not in open_sides
        if y < 0:
            return "t" not in open_sides
        if y >= h:
            return "b" not in open_sides
        return not inside[y][x]

    border = set()
    for y in range(h):
        for x in range(w):
            if inside[y][x] and (out(x - 1, y) or out(x + 1, y) or out(x, y - 1) or out(x, y + 1)):
                border.add((x, y))
    inner = set()
    for y in range(h):
        for x in range(w):
            if inside[y][x] and (x, y) not in border:
                for nx, ny in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)):
                    if (nx, ny) in border:
                        inner.add((x, y))
                        break
    return border, inner


def face(cv, x0, y0, w, h, style, radius=1, open_sides="", inner=True, corners=None, border=True):
    """A rounded panel: one-pixel border, a light inner line, a soft
    vertical gradient inside."""
    face_mask(cv, x0, y0, shape(w, h, radius, open_sides, corners), style, open_sides, inner, border)


def face_mask(cv, x0, y0, ins, style, open_sides="", inner=True, border=True):
    """face() over any shape given as inside[y][x]."""
    if isinstance(style, str):
        style = STYLE[style]
    h, w = len(ins), len(ins[0])
    bset, iset = edge_sets(ins, w, h, open_sides)
    for y in range(h):
        t = y / max(1, h - 1)
        fill = style.fill(t)
        for x in range(w):
            if not ins[y][x]:
                continue
            if border and (x, y) in bset:
                c = style.border
            elif inner and (x, y) in iset:
                c = mix(fill, WHITE, style.inner_white)
            else:
                c = fill
            cv.set(x0 + x, y0 + y, c)


def circle_cover(cx, cy, r, x, y, n=4):
    inside = 0
    for sy in range(n):
        for sx in range(n):
            px = x + (sx + 0.5) / n
            py = y + (sy + 0.5) / n
            if (px - cx) ** 2 + (py - cy) ** 2 <= r * r:
                inside += 1
    return inside / float(n * n)


def disc(cv, x0, y0, d, style, soft, ring=True):
    """A round button of diameter d: gradient disc with a border ring.
    soft: anti-aliased edge (premultiplied images only), else binary."""
    if isinstance(style, str):
        style = STYLE[style]
    c = d / 2.0
    for y in range(d):
        fill = style.fill(y / max(1, d - 1))
        for x in range(d):
            cov = circle_cover(c, c, c, x, y)
            inner_cov = circle_cover(c, c, c - 1.0, x, y)
            if not soft:
                cov = 1.0 if cov >= 0.5 else 0.0
                inner_cov = 1.0 if inner_cov >= 0.5 else 0.0
            if cov <= 0:
                continue
            col = fill
            if ring and inner_cov < 1.0:
                col = mix(style.border, fill, inner_cov)
            cv.blend(x0 + x, y0 + y, col, int(round(cov * 255)))


def mask(cv, x0, y0, rows, colour, a=255):
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch == "#":
                cv.blend(x0 + x, y0 + y, colour, a)


def centred(cv, x0, y0, w, h, rows, colour, dx=0, dy=0):
    gw, gh = max(len(r) for r in rows), len(rows)
    mask(cv, x0 + (w - gw) // 2 + dx, y0 + (h - gh) // 2 + dy, rows, colour)


def triangle(direction, base):
    """A solid arrow head: 'u', 'd', 'l', 'r'; base odd."""
    height = (base + 1) // 2
    rows = []
    for i in range(height):
        n = base - 2 * i
        pad = (base - n) // 2
        rows.append("." * pad + "#" * n + "." * pad)
    if direction == "u":
        rows = rows[::-1]
    if direction in "lr":
        cols = rows if direction == "r" else rows[::-1]
        rows = ["".join(cols[j][i] for j in range(len(cols))) for i in range(base)]
    return rows


# Glyphs ('#' ink).
G_CLOSE = ["##.....##", "###...###", ".###.###.", "..#####..", "...###...", "..#####..", ".###.###.",
           "###...###", "##.....##"]
G_MAX = ["#########", "#########", "#.......#", "#.......#", "#.......#", "#.......#", "#.......#",
         "#########"]
G_RESTORE = ["..#######", "..#######", "..#.....#", "#######.#", "#######.#", "#.....###", "#.....#..",
             "#.....#..", "#######.."]
G_MIN = ["#########", "#########"]
G_HELP = [".####.", "##..##", "....##", "...##.", "..##..", "..##..", "......", "..##..", "..##.."]
G_CHECK = [".......#", "......##", "#....##.", "##..##..", ".####...", "..##...."]
G_CHECK_SMALL = ["......#", ".....##", "#...##.", "##.##..", ".###...", "..#...."]
G_X_SMALL = ["##....##", "###..###", ".######.", "..####..", "..####..", ".######.", "###..###", "##....##"]
G_PLUS = ["..#..", "..#..", "#####", "..#..", "..#.."]
G_MINUS = ["#####"]
G_LAUNCHER = ["######.", "#......", "#......", "#..#..#", "#...#.#", "#....##", "...####"]
G_CUSTOMIZE = ["#####", ".....", "#####", ".###.", "..#.."]
G_MORE = ["#######", ".......", "#######", ".#####.", "..###..", "...#..."]


# ---------------------------------------------------------------- images

IMAGES = []


class Image:
    def __init__(self, id_, name, w, h, cells, kind, padding, draw, what, look=None, soft=False):
        self.id, self.name, self.w, self.h, self.cells = id_, name, w, h, cells
        self.kind, self.padding, self.draw, self.what = kind, padding, draw, what
        self.look, self.soft = look, soft


def image(id_, name, w, h, cells, kind, padding=(0, 0, 0, 0), what="", look=None, soft=False):
    def register(draw):
        IMAGES.append(Image(id_, name, w, h, cells, kind, padding, draw, what, look, soft))
        return draw
    return register


# --- tip frame and progress (the same in every Office 2007/2010 theme)

@image(29238, "IDB_EXT_2007_TIP_FRAME", 12, 12, 1, KEYED, (3, 3, 3, 3), "tip frame, transparent centre")
def tip_frame(cv):
    ins = shape(cv.w, cv.h, 1)
    bset, iset = edge_sets(ins, cv.w, cv.h)
    for (x, y) in bset:
        cv.set(x, y, (118, 139, 172))


@image(29515, "IDB_EXT_2007_PROGRESS_H", 182, 8, 1, PLAIN, (1, 1, 10, 1),
       "progress: fill (0..92, padding 1,1,10,1) and track (92..182) side by side")
def progress(cv):
    for y in range(8):
        t = y / 7.0
        fill = grad3((200, 226, 255), (111, 157, 217), (84, 130, 196), t)
        track = grad3((236, 242, 250), (244, 248, 253), (252, 253, 255), t)
        for x in range(92):
            c = fill
            if x >= 82:  # the leading end fades to a lighter glow
                c = mix(fill, (216, 234, 255), (x - 81) / 10.0 * 0.8)
            if y in (0, 7) or x == 0:
                c = mix(c, (62, 106, 170), 0.5)
            cv.set(x, y, c)
        for x in range(92, 182):
            cv.set(x, y, track)


@image(29516, "IDB_EXT_2007_PROGRESS_BORDER_H", 90, 12, 1, PLAIN, (2, 2, 2, 2), "progress border, open centre")
def progress_border(cv):
    ins = shape(cv.w, cv.h, 1)
    bset, iset = edge_sets(ins, cv.w, cv.h)
    for (x, y) in bset:
        cv.set(x, y, (134, 158, 194))
    for (x, y) in iset:
        cv.set(x, y, (226, 234, 246))


# --- dock site picture

@image(29321, "IDB_EXT_2007_LB_DOCK_SITE", 499, 157, 1, PALETTE, (491, 0, 0, 0),
       "picture at the top of the dock site; its last 8 columns stretch")
def dock_site(cv):
    import math
    dark, light = (136, 170, 214), (250, 252, 255)
    for y in range(cv.h):
        base = 0.62 * (1 - y / (cv.h - 1.0)) ** 1.4
        for x in range(cv.w):
            fade = max(0.0, 1.0 - x / 430.0)
            wave = 0.0
            for amp, k, phase, width, level in ((34, 0.011, 0.4, 10.0, 0.30), (22, 0.017, 2.1, 7.0, 0.22),
                                                (14, 0.027, 4.0, 5.0, 0.14)):
                centre = 70 + amp * math.sin(k * x + phase) - x * 0.08
                d = abs(y - centre)
                wave += level * max(0.0, 1.0 - d / width)
            t = min(1.0, base + wave * fade)
            cv.set(x, y, mix(dark, light, round(t * 255) / 255.0))


# --- frame

def frame(cv, key_style):
    # Caption band: rows 0..29 (top padding 4 plus the 26-pixel caption),
    # side borders 3, bottom 2; the centre is the client area.
    active = key_style == "active"
    outer = (74, 108, 156) if active else (132, 146, 166)
    cap = ((234, 243, 255), (214, 232, 255), (191, 219, 255)) if active else (
        (244, 247, 251), (232, 238, 245), (219, 227, 238))
    side = LIGHT3 if active else (219, 227, 238)
    ins = shape(cv.w, cv.h, 1, corners={"lt": 4, "rt": 4, "lb": 1, "rb": 1})
    bset, _ = edge_sets(ins, cv.w, cv.h)
    for y in range(cv.h):
        for x in range(cv.w):
            if not ins[y][x]:
                continue
            if (x, y) in bset:
                c = outer
            elif y < 30:
                c = grad3(cap[0], cap[1], cap[2], (y - 1) / 28.0)
                if y == 1 or x in (1, cv.w - 2):
                    c = mix(c, WHITE, 0.6)
            elif x in (2, cv.w - 3) and y < cv.h - 2 or y == cv.h - 3 and 2 <= x <= cv.w - 3:
                c = mix(side, outer, 0.45)  # the line around the client area
            else:
                c = side
            cv.set(x, y, c)


@image(29331, "IDB_EXT_2007_LB_FRAME_ACTIVE", 135, 50, 1, KEYED_BLACK1, (3, 4, 3, 2),
       "window frame, active; caption band 26 below the top padding")
def frame_active(cv):
    frame(cv, "active")


@image(29335, "IDB_EXT_2007_LB_FRAME_INACTIVE", 135, 50, 1, KEYED, (3, 4, 3, 2), "window frame, inactive")
def frame_inactive(cv):
    frame(cv, "inactive")


# --- caption buttons

@image(29018, "IDB_EXT_2007_LB_NC_BUTTON_HOVER", 17, 16, 1, PLAIN, (3, 3, 3, 3), "caption button under the mouse")
def nc_hover(cv):
    face(cv, 0, 0, 17, 16, "hover", 2)


@image(29021, "IDB_EXT_2007_LB_NC_BUTTON_PRESSED", 17, 16, 1, PLAIN, (3, 3, 3, 3), "caption button pressed")
def nc_pressed(cv):
    face(cv, 0, 0, 17, 16, "pressed", 2)


# rows: normal, hover, pressed, disabled, inactive
NC_ROWS = [(49, 82, 134), INK_HOT, (10, 34, 80), (172, 184, 200), (118, 128, 142)]


def nc_glyph(glyph, cw=17, ch=16, rows=NC_ROWS):
    def draw(cv):
        for i, colour in enumerate(rows):
            centred(cv, 0, i * ch, cw, ch, glyph, colour)
    return draw


for _id, _name, _g in ((29580, "HELP", G_HELP), (29006, "CLOSE", G_CLOSE), (29009, "MAXIMIZE", G_MAX),
                       (29015, "RESTORE", G_RESTORE), (29012, "MINIMIZE", G_MIN)):
    image(_id, "IDB_EXT_2007_LB_NC_GLYPH_" + _name, 17, 80, 5, PLAIN, (0, 0, 0, 0),
          "caption glyph rows: normal, hover, pressed, disabled, inactive")(
        nc_glyph(_g if _name != "MINIMIZE" else ["", "", "", "", "", ""] + _g))


# --- status bar

def status(cv, top, bot, line):
    for y in range(cv.h):
        c = mix(top, bot, (y - 1) / (cv.h - 3.0))
        if y == 0:
            c = line
        elif y == 1:
            c = mix(c, WHITE, 0.6)
        elif y == cv.h - 1:
            c = mix(bot, line, 0.35)
        for x in range(cv.w):
            cv.set(x, y, c)


@image(29455, "IDB_EXT_2007_LB_STATUS_BAR", 27, 22, 1, PLAIN, (0, 1, 0, 1), "status bar background")
def status_bar(cv):
    status(cv, (226, 238, 254), (199, 221, 250), (117, 155, 205))


@image(29451, "IDB_EXT_2007_LB_STATUS_BAR_RIGHT", 27, 22, 1, PLAIN, (0, 1, 0, 1), "status bar, right group")
def status_bar_right(cv):
    status(cv, (208, 226, 250), (170, 202, 242), (101, 140, 194))


@image(29459, "IDB_EXT_2007_LB_STATUS_BAR_SEPARATOR", 3, 22, 1, PLAIN, (0, 0, 0, 0), "status pane separator")
def status_sep(cv):
    for y in range(2, 20):
        cv.set(0, y, (150, 181, 222))
        cv.set(1, y, (250, 252, 255))


# --- tabs (tabs on top; the theme rotates them for the other sides)

TAB_CELLS = ["normal", "hover", "pressed", "selected", "selected_hover"]


def tab_item(cv, alt, cells=TAB_CELLS, ch=24):
    w = cv.w
    for i, st in enumerate(cells):
        y0 = i * ch
        if st == "normal":
            # Not drawn by Luna-Blue (its part index is -1); a faint face
            # for themes that would.
            face(cv, 0, y0, w, ch, Style((250, 252, 255), (238, 245, 254), (227, 239, 255), (182, 206, 238)),
                 2, "b")
        elif st in ("selected", "selected_hover"):
            sel = Style(WHITE, (246, 250, 255), (236, 244, 254), (141, 178, 227), 0.0)
            if alt:
                sel = Style((255, 251, 236), (255, 240, 196), (255, 226, 150), (214, 170, 88), 0.0)
            face(cv, 0, y0, w, ch, sel, 2, "b")
            if st == "selected_hover":
                accent = (255, 200, 91) if not alt else (252, 151, 61)
                for x in range(2, w - 2):
                    cv.set(x, y0 + 1, accent)
                    cv.set(x, y0 + 2, mix(accent, WHITE, 0.5))
        else:
            style = st if not alt else ("checked" if st == "hover" else "pressed")
            face(cv, 0, y0, w, ch, style, 2, "b")


@image(29501, "IDB_EXT_2007_LB_TAB_ITEM", 57, 120, 5, PREMULTIPLIED, (6, 3, 6, 3),
       "tab item, tabs on top: normal, hover, pressed, selected, selected and hovered")
def tab_item_main(cv):
    tab_item(cv, False)


@image(29504, "IDB_EXT_2007_LB_TAB_ITEM_ALT", 57, 120, 5, PREMULTIPLIED, (6, 3, 6, 3),
       "tab item, warm highlight set, same cells")
def tab_item_alt(cv):
    tab_item(cv, True)


@image(29507, "IDB_EXT_2007_LB_TAB_AREA", 78, 89, 1, PREMULTIPLIED, (3, 3, 3, 3), "tab area and page background")
def tab_area(cv):
    face(cv, 0, 0, 78, 89, Style((246, 250, 255), (233, 242, 254), (219, 233, 251), (141, 178, 227), 0.8), 2)


@image(29511, "IDB_EXT_2007_LB_TAB_AREA_LINE", 1, 24, 1, STRAIGHT, (0, 2, 0, 2),
       "one-pixel edge line of the tab area, fading at both ends")
def tab_area_line(cv):
    for y in range(cv.h):
        a = min(1.0, min(y, cv.h - 1 - y) / 4.0)
        if a > 0:
            cv.set(0, y, (141, 178, 227), int(round(a * 255)))


# --- check box and radio button

CHECK_STATES = ["normal", "hover", "pressed", "disabled"]


def box_style(st):
    return {"normal": Style(WHITE, (240, 246, 253), (222, 234, 250), (117, 155, 205), 0.0),
            "hover": Style((255, 252, 238), (255, 240, 200), (255, 226, 150), (219, 172, 86), 0.0),
            "pressed": Style((255, 226, 170), (255, 200, 120), (255, 180, 84), (190, 128, 60), 0.0),
            "disabled": Style((250, 250, 251), (243, 244, 246), (236, 238, 241), (190, 197, 208), 0.0)}[st]


@image(29260, "IDB_EXT_2007_LB_CHECK_BOX", 13, 156, 12, PLAIN, (0, 0, 0, 0),
       "check box: unchecked, checked, indeterminate; each normal, hover, pressed, disabled")
def check_box(cv):
    for i in range(12):
        st = CHECK_STATES[i % 4]
        y0 = i * 13
        face(cv, 0, y0, 13, 13, box_style(st), 0, inner=False)
        ink = GREY_INK if st == "disabled" else INK
        if i // 4 == 1:
            mask(cv, 3, y0 + 3, G_CHECK_SMALL, ink)
        elif i // 4 == 2:
            cv.rect(4, y0 + 4, 5, 5, mix(ink, (80, 140, 220), 0.4) if st != "disabled" else GREY_INK)


@image(29087, "IDB_EXT_2007_LB_RADIO_BUTTON", 13, 104, 8, PLAIN, (0, 0, 0, 0),
       "radio button: unchecked, checked; each normal, hover, pressed, disabled")
def radio(cv):
    for i in range(8):
        st = CHECK_STATES[i % 4]
        y0 = i * 13
        disc(cv, 0, y0, 13, box_style(st), soft=False)
        if i >= 4:
            ink = GREY_INK if st == "disabled" else INK
            mask(cv, 4, y0 + 4, [".###.", "#####", "#####", "#####", ".###."], ink)


# --- menu items

MENU_STYLES = [None, "hover", "pressed", "disabled"]  # 0 not highlighted (nothing), 1, 2 open/pressed, 3 disabled


def menu_item(cv, arrow_part):
    ch = cv.h // 4
    for i, st in enumerate(MENU_STYLES):
        if st:
            face(cv, 0, i * ch, cv.w, ch, st, 2 if not arrow_part else 1,
                 corners={"lt": 0, "lb": 0} if arrow_part else None)


for _id, _name, _w, _h, _arrow, _pad in ((29554, "LARGE", 90, 176, False, (3, 2, 3, 2)),
                                         (29555, "LARGE_ARROW", 24, 176, True, (1, 2, 3, 2)),
                                         (29556, "SMALL", 90, 88, False, (3, 2, 3, 2)),
                                         (29557, "SMALL_ARROW", 24, 88, True, (1, 2, 3, 2))):
    image(_id, "IDB_EXT_2007_MENU_ITEM_" + _name, _w, _h, 4, PREMULTIPLIED, _pad,
          "menu item highlight: none, highlighted, open or pressed, disabled")(
        (lambda a: lambda cv: menu_item(cv, a))(_arrow))


@image(29558, "IDB_EXT_2007_MENU_SUB_ARROW", 4, 7, 1, PLAIN, (0, 0, 0, 0), "sub-menu arrow")
def menu_sub_arrow(cv):
    mask(cv, 0, 0, ["#...", "##..", "###.", "####", "###.", "##..", "#..."], INK)


@image(29046, "IDB_EXT_2007_LB_MENU_CHECK_MARK", 16, 32, 2, PLAIN, (1, 1, 1, 1), "menu check mark: enabled, disabled")
def menu_check(cv):
    centred(cv, 0, 0, 16, 16, G_CHECK, INK)
    centred(cv, 0, 16, 16, 16, G_CHECK, GREY_INK)


@image(29048, "IDB_EXT_2007_LB_MENU_CHECK_BKGND", 20, 40, 2, PLAIN, (1, 1, 1, 1),
       "box behind a checked item's mark: enabled, disabled")
def menu_check_bk(cv):
    face(cv, 0, 0, 20, 20, Style((255, 247, 222), (255, 231, 164), (255, 215, 120), (219, 172, 86), 0.4), 1)
    face(cv, 0, 20, 20, 20, "disabled", 1)


# --- combo and text-field drop buttons

@image(29053, "IDB_EXT_2007_LB_COMBO_BUTTON", 15, 95, 5, PLAIN, (3, 3, 3, 3),
       "combo drop button with its arrow: normal, hover, pressed, disabled, dropped")
def combo_button(cv):
    styles = ["normal", "hover", "pressed", "disabled", "checked"]
    for i, st in enumerate(styles):
        face(cv, 0, i * 19, 15, 19, st, 1, corners={"lt": 0, "lb": 0})
        centred(cv, 0, i * 19, 15, 19, triangle("d", 5), GREY_INK if st == "disabled" else INK, dx=0, dy=1)


@image(29534, "IDB_EXT_2007_LB_TEXT_FIELD_BUTTON", 15, 100, 5, PLAIN, (1, 1, 1, 1),
       "text-field drop button (the arrow is drawn apart): normal, light hover, hover, pressed, disabled")
def text_field_button(cv):
    for i, st in enumerate(["normal", "light", "hover", "pressed", "disabled"]):
        face(cv, 0, i * 20, 15, 20, st, 0)


# --- scroll bars

ZOOM_STATES = ["normal", "hover", "pressed"]


def zoom_button(glyph):
    def draw(cv):
        for i, st in enumerate(ZOOM_STATES):
            disc(cv, 0, i * 13, 13, st, soft=True)
            centred(cv, 0, i * 13, 13, 13, glyph, INK)
    return draw


image(29254, "IDB_EXT_2007_LB_ZOOM_IN", 13, 39, 3, PREMULTIPLIED, (0, 0, 0, 0),
      "zoom slider second button (+): normal, hover, pressed")(zoom_button(G_PLUS))
image(29257, "IDB_EXT_2007_LB_ZOOM_OUT", 13, 39, 3, PREMULTIPLIED, (0, 0, 0, 0),
      "zoom slider first button (-): normal, hover, pressed")(zoom_button(G_MINUS))


@image(29251, "IDB_EXT_2007_LB_ZOOM_THUMB", 7, 39, 3, PREMULTIPLIED, (0, 0, 0, 0),
       "zoom slider thumb (horizontal slider): normal, hover, pressed")
def zoom_thumb(cv):
    for i, st in enumerate(ZOOM_STATES):
        face(cv, 0, i * 13, 7, 13, st, 1)


def scroll_buttons(cv, ch):
    for i, st in enumerate(["normal", "hover", "pressed"]):
        face(cv, 0, i * ch, cv.w, ch, st, 1)


image(29055, "IDB_EXT_2007_LB_SCROLL_BUTTONS_H", 21, 45, 3, PLAIN, (5, 3, 5, 3),
      "horizontal scroll-bar arrows and thumb: normal, hover, pressed")(lambda cv: scroll_buttons(cv, 15))
image(29056, "IDB_EXT_2007_LB_SCROLL_BUTTONS_V", 15, 63, 3, PLAIN, (3, 5, 3, 5),
      "vertical scroll-bar arrows and thumb: normal, hover, pressed")(lambda cv: scroll_buttons(cv, 21))


def gripper(vertical_bar):
    def draw(cv):
        # three grip lines across the thumb, each with a light line after
        # it: rows (or columns) 1 to 6 of the 8, centred
        for i, colour in enumerate([(110, 146, 196), (166, 124, 48), (140, 92, 36)]):
            for k in range(3):
                for j in range(1, 7):
                    for offset, c in ((0, colour), (1, (250, 252, 255))):
                        if vertical_bar:
                            cv.set(j, i * 8 + 1 + 2 * k + offset, c)
                        else:
                            cv.set(1 + 2 * k + offset, i * 8 + j, c)
    return draw


image(29059, "IDB_EXT_2007_LB_SCROLL_GRIPPER_H", 8, 24, 3, PLAIN, (0, 0, 0, 0),
      "grip lines of a horizontal thumb: normal, hover, pressed")(gripper(False))
image(29060, "IDB_EXT_2007_LB_SCROLL_GRIPPER_V", 8, 24, 3, PLAIN, (0, 0, 0, 0),
      "grip lines of a vertical thumb: normal, hover, pressed")(gripper(True))


def arrow_glyph(direction, colour):
    def draw(cv):
        centred(cv, 0, 0, 7, 7, triangle(direction, 7), colour)
    return draw


image(29064, "IDB_EXT_2007_SCROLL_GLYPH_UP", 7, 7, 1, PLAIN, what="first arrow glyph (up; rotated for left)")(
    arrow_glyph("u", INK))
image(29063, "IDB_EXT_2007_SCROLL_GLYPH_UP_DISABLED", 7, 7, 1, PLAIN, what="first arrow glyph, disabled")(
    arrow_glyph("u", GREY_INK))
image(29062, "IDB_EXT_2007_SCROLL_GLYPH_DOWN", 7, 7, 1, PLAIN, what="second arrow glyph (down; rotated for right)")(
    arrow_glyph("d", INK))
image(29061, "IDB_EXT_2007_SCROLL_GLYPH_DOWN_DISABLED", 7, 7, 1, PLAIN, what="second arrow glyph, disabled")(
    arrow_glyph("d", GREY_INK))


def track(edge, centre):
    def draw(cv):
        for y in range(cv.h):
            for x in range(cv.w):
                d = min(x, cv.w - 1 - x)
                cv.set(x, y, edge if d == 0 else mix(edge, centre, 0.6) if d == 1 else centre)
    return draw


image(29065, "IDB_EXT_2007_LB_SCROLL_TRACK", 17, 8, 1, PLAIN, (2, 0, 2, 0), "scroll-bar track, first set")(
    track((206, 222, 243), (232, 240, 251)))
image(29067, "IDB_EXT_2007_LB_SCROLL_PAGE_PRESSED", 17, 8, 1, PLAIN, (0, 0, 0, 0),
      "pressed page area, first set")(track((170, 196, 232), (192, 214, 244)))
image(29068, "IDB_EXT_2007_LB_SCROLL_TRACK_2", 17, 8, 1, PLAIN, (2, 0, 2, 0), "scroll-bar track, second set")(
    track((224, 232, 242), (246, 249, 253)))
image(29069, "IDB_EXT_2007_LB_SCROLL_PAGE_PRESSED_2", 17, 8, 1, PLAIN, (0, 0, 0, 0),
      "pressed page area, second set")(track((196, 212, 234), (214, 228, 246)))


# --- push buttons

PUSH_STATES = ["normal", "hover", "pressed", "default", "disabled", "light",
               "checked", "checked_hover", "pressed", "default_hover", "default_pressed"]


def push_cells(cv, corners=None):
    for i, st in enumerate(PUSH_STATES):
        y0 = i * 22
        base = {"default_hover": "hover", "default_pressed": "pressed"}.get(st, st)
        face(cv, 0, y0, cv.w, 22, base, 2, corners=corners)
        if st.startswith("default"):
            # the default button: a blue ring inside the border
            ins = shape(cv.w, 22, 2, corners=corners)
            b, inner = edge_sets(ins, cv.w, 22)
            for (x, y) in inner:
                cv.set(x, y0 + y, mix(LIGHT5, EDGE, 0.3))
            if st == "default":
                for (x, y) in b:
                    cv.set(x, y0 + y, STYLE["default"].border)


image(29099, "IDB_EXT_2007_LB_PUSH_BUTTON", 20, 242, 11, PLAIN, (3, 3, 3, 3),
      "push button: normal, hover, pushed, default, disabled, other part active, checked, checked hover, "
      "checked pushed, default hover, default pushed")(lambda cv: push_cells(cv))
image(29097, "IDB_EXT_2007_LB_PUSH_BUTTON_SPLIT_MAIN", 23, 242, 11, PLAIN, (3, 3, 3, 3),
      "split push button, main part: cells as the push button")(
    lambda cv: push_cells(cv, {"rt": 0, "rb": 0}))
image(29098, "IDB_EXT_2007_LB_PUSH_BUTTON_SPLIT_ARROW", 10, 242, 11, PLAIN, (3, 3, 3, 3),
      "split push button, arrow part: cells as the push button")(
    lambda cv: push_cells(cv, {"lt": 0, "lb": 0}))


# --- ribbon groups

@image(29371, "IDB_EXT_2007_LB_RIBBON_GROUP", 80, 92, 1, PREMULTIPLIED, (5, 19, 5, 10), "page body of the ribbon")
def ribbon_group(cv):
    face(cv, 0, 0, 80, 92, Style((246, 250, 255), (229, 240, 253), (208, 226, 249), (141, 178, 227), 0.85), 3)


def group_frame(cv, hover, collapsed_style=None, band_at_top=False):
    """An expanded group (20 x 85): frame with its caption band at the
    bottom (or the top) (17 pixels); magenta outside the rounded corners.
    The band is light enough for the theme's blue caption ink to read."""
    w, h = cv.w, cv.h
    if collapsed_style:
        face(cv, 0, 0, w, h, collapsed_style, 2)
        return
    body = Style((250, 252, 255), (238, 245, 254), (226, 237, 252), (172, 200, 236), 0.8)
    if hover:
        body = Style(WHITE, (246, 250, 255), (234, 243, 254), (141, 178, 227), 0.9)
    face(cv, 0, 0, w, h, body, 2)
    cap = Style((248, 251, 255), (244, 248, 255), (240, 246, 255), body.border, 0.0) if not hover else Style(
        (250, 252, 255), (246, 250, 255), (242, 247, 255), body.border, 0.0)
    ins = shape(w, h, 2)
    y0 = 1 if band_at_top else h - 17
    line = y0 + 15 if band_at_top else y0
    for y in range(y0, y0 + 16):
        for x in range(1, w - 1):
            if ins[y][x]:
                c = cap.fill((y - y0) / 15.0)
                cv.set(x, y, mix(body.border, WHITE, 0.3) if y == line else c)


image(29367, "IDB_EXT_2007_LB_RIBBON_GROUP_CAPTION", 20, 85, 1, KEYED, (4, 4, 4, 4),
      "expanded ribbon group with its caption band")(lambda cv: group_frame(cv, False))
image(29363, "IDB_EXT_2007_LB_RIBBON_GROUP_CAPTION_HOVER", 20, 85, 1, KEYED, (4, 4, 4, 4),
      "expanded ribbon group, hovered")(lambda cv: group_frame(cv, True))
for _id, _name, _st in ((29355, "NORMAL", "group"), (29351, "HOVER", "hover"), (29329, "PRESSED", "pressed"),
                        (29237, "OPEN", "checked")):
    image(_id, "IDB_EXT_2007_LB_RIBBON_GROUP_COLLAPSED_" + _name, 20, 85, 1, KEYED, (4, 18, 4, 4),
          "collapsed ribbon group (a button), " + _name.lower())((lambda s: lambda cv: group_frame(cv, False, s))(_st))


@image(29202, "IDB_EXT_2007_LB_RIBBON_GROUP_COLLAPSED_ICON", 38, 38, 1, PREMULTIPLIED, (0, 0, 0, 0),
       "frame behind the icon of a collapsed group")
def collapsed_icon(cv):
    face(cv, 1, 1, 36, 36, Style((255, 255, 255), (240, 246, 254), (222, 235, 252), (141, 178, 227), 0.9), 3)
    # a soft shadow below and right, half transparent
    for k in range(1, 37):
        cv.blend(k + 1, 37, (60, 100, 160), 60)
        cv.blend(37, k + 1, (60, 100, 160), 60)


@image(29145, "IDB_EXT_2007_LB_RIBBON_SEPARATOR_H", 67, 4, 1, KEYED, (6, 0, 6, 0), "horizontal ribbon separator")
def sep_h(cv):
    for x in range(67):
        e = min(x, 66 - x)
        t = min(1.0, (e + 1) / 7.0)
        cv.set(x, 1, mix((226, 237, 252), (154, 186, 226), t))
        cv.set(x, 2, mix((240, 246, 254), WHITE, t))


@image(29148, "IDB_EXT_2007_LB_RIBBON_SEPARATOR_V", 4, 67, 1, KEYED, (0, 6, 0, 6), "vertical ribbon separator")
def sep_v(cv):
    for y in range(67):
        e = min(y, 66 - y)
        t = min(1.0, (e + 1) / 7.0)
        cv.set(1, y, mix((226, 237, 252), (154, 186, 226), t))
        cv.set(2, y, mix((240, 246, 254), WHITE, t))


# --- quick access bar

@image(29227, "IDB_EXT_2007_LB_QATB_EXPAND", 13, 88, 4, PREMULTIPLIED, (2, 2, 2, 2),
       "quick-access customize button with its glyph: normal, hover, pressed, open")
def qatb_expand(cv):
    for i, st in enumerate([None, "hover", "pressed", "checked"]):
        if st:
            face(cv, 0, i * 22, 13, 22, st, 2)
        centred(cv, 0, i * 22, 13, 22, G_CUSTOMIZE, INK, dy=1)


def qatb_caption(left, active):
    """Background of the quick access bar in the caption (47 x 26): a
    translucent light band with a rounded outer end."""
    def draw(cv):
        fill_a, edge_a = (120, 200) if active else (80, 140)
        y0, y1 = 3, 23
        ins = shape(cv.w, y1 - y0, 0, "r" if left else "l", corners={"lt": 6, "lb": 6, "rt": 6, "rb": 6})
        b, inner = edge_sets(ins, cv.w, y1 - y0, "r" if left else "l")
        for y in range(y1 - y0):
            for x in range(cv.w):
                if not ins[y][x]:
                    continue
                if (x, y) in b:
                    cv.set(x, y0 + y, (120, 156, 206) if active else (150, 166, 190), edge_a)
                elif (x, y) in inner:
                    cv.set(x, y0 + y, WHITE, min(255, fill_a + 80))
                else:
                    cv.set(x, y0 + y, mix(WHITE, LIGHT2, y / 19.0), fill_a)
    return draw


for _id, _name, _left, _active in ((29400, "LEFT_ACTIVE", True, True), (29402, "LEFT_INACTIVE", True, False),
                                   (29401, "RIGHT_ACTIVE", False, True), (29403, "RIGHT_INACTIVE", False, False)):
    image(_id, "IDB_EXT_2007_LB_QATB_CAPTION_" + _name, 47, 26, 1, PREMULTIPLIED,
          (22, 8, 2, 2) if _left else (2, 8, 22, 2),
          "quick access bar in the caption, %s end, %s frame" % ("left" if _left else "right",
                                                                  "active" if _active else "inactive"))(
        qatb_caption(_left, _active))


@image(29220, "IDB_EXT_2007_LB_QATB_CAPTION_CORNER", 21, 26, 1, KEYED, (0, 0, 0, 0),
       "corner under the file button: magenta marks what the frame region cuts away")
def qatb_corner(cv):
    # The window's rounded top-left corner: magenta outside a quarter circle.
    for y in range(26):
        for x in range(21):
            if (x - 6) ** 2 + (y - 6) ** 2 > 36 and x < 6 and y < 6:
                continue
            cv.set(x, y, mix((234, 243, 255), LIGHT3, y / 25.0))


@image(29290, "IDB_EXT_2007_LB_RIBBON_FILE_BUTTON", 46, 135, 3, PLAIN, (0, 0, 0, 0),
       "round file (application) button: normal, hover, pressed")
def file_button(cv):
    rims = [Style((146, 190, 244), (72, 130, 208), (40, 94, 176), (34, 70, 130), 0.4),
            Style((255, 226, 160), (255, 186, 90), (240, 140, 50), (170, 104, 40), 0.4),
            Style((255, 196, 120), (240, 140, 50), (214, 108, 30), (150, 84, 30), 0.3)]
    for i, st in enumerate(rims):
        disc(cv, 1, i * 45 + 1, 43, st, soft=False)
        # a light sheen over the upper half
        for y in range(4, 20):
            for x in range(8, 37):
                if ((x - 22) / 14.0) ** 2 + ((y - 13) / 9.0) ** 2 <= 1.0:
                    cv.blend(x + 1, i * 45 + y, WHITE, int(120 * (1 - (y - 4) / 16.0)))
        # keep the alpha binary (the theme draws this image with its own alpha)
        for y in range(i * 45, i * 45 + 45):
            for x in range(46):
                p = cv.get(x, y)
                if p[3]:
                    cv.set(x, y, p[:3])


@image(29426, "IDB_EXT_2007_LB_QATB_BELOW", 19, 22, 1, PLAIN, (3, 3, 3, 3),
       "band of the quick access bar below the ribbon")
def qatb_below(cv):
    face(cv, 0, 0, 19, 22, Style((236, 244, 254), (221, 234, 252), (205, 224, 250), (154, 186, 226), 0.7), 2)


@image(29230, "IDB_EXT_2007_LB_RIBBON_LAUNCHER", 15, 56, 4, PREMULTIPLIED, (2, 2, 2, 2),
       "group dialog launcher with its glyph: normal, hover, pressed, disabled")
def launcher(cv):
    for i, st in enumerate([None, "hover", "pressed", None]):
        if st:
            face(cv, 0, i * 14, 15, 14, st, 1)
        centred(cv, 0, i * 14, 15, 14, G_LAUNCHER, GREY_INK if i == 3 else (65, 115, 175))


def gallery_button(cv, ch, glyph):
    for i, st in enumerate(["normal", "normal", "hover", "pressed", "disabled"]):
        face(cv, 0, i * ch, 15, ch, st, 1, corners={"lt": 0, "lb": 0})
        centred(cv, 0, i * ch, 15, ch, glyph, GREY_INK if st == "disabled" else INK)


image(29271, "IDB_EXT_2007_LB_GALLERY_SCROLL_DOWN", 15, 95, 5, PLAIN, (0, 0, 0, 0),
      "in-ribbon gallery, scroll down: spare, normal, hover, pressed, disabled")(
    lambda cv: gallery_button(cv, 19, triangle("d", 5)))
image(29277, "IDB_EXT_2007_LB_GALLERY_SCROLL_UP", 15, 105, 5, PLAIN, (0, 0, 0, 0),
      "in-ribbon gallery, scroll up: spare, normal, hover, pressed, disabled")(
    lambda cv: gallery_button(cv, 21, triangle("u", 5)))
image(29274, "IDB_EXT_2007_LB_GALLERY_MORE", 15, 100, 5, PLAIN, (0, 0, 0, 0),
      "in-ribbon gallery, whole gallery: spare, normal, hover, pressed, disabled")(
    lambda cv: gallery_button(cv, 20, G_MORE))


@image(29192, "IDB_EXT_2007_LB_DROP_DOWN_ARROW", 5, 4, 1, KEYED, (0, 0, 0, 0), "small drop-down arrow")
def drop_arrow(cv):
    mask(cv, 0, 1, triangle("d", 5), INK)


# --- ribbon buttons

def ribbon_cells(styles, corners=None, radius=2):
    def draw(cv):
        ch = cv.h // len(styles)
        for i, st in enumerate(styles):
            if st:
                face(cv, 0, i * ch, cv.w, ch, st, radius, corners=corners)
    return draw


TOOL_GROUP = ["normal", "light", "pressed", "hover", "checked"]
for _id, _name, _corners in ((29164, "SINGLE", None), (29165, "FIRST", {"rt": 0, "rb": 0}),
                             (29166, "MIDDLE", {"lt": 0, "lb": 0, "rt": 0, "rb": 0}),
                             (29167, "LAST", {"lt": 0, "lb": 0})):
    image(_id, "IDB_EXT_2007_RIBBON_TOOL_GROUP_" + _name, 22, 110, 5, PREMULTIPLIED, (3, 3, 3, 3),
          "tool-group member, %s: normal, other half active, pressed, hover, checked" % _name.lower())(
        ribbon_cells(TOOL_GROUP, _corners))

image(29174, "IDB_EXT_2007_RIBBON_BUTTON", 23, 132, 6, PREMULTIPLIED, (3, 3, 3, 3),
      "small ribbon button, main part: hover, pressed, checked, checked hover, menu open, other half active")(
    ribbon_cells(["hover", "pressed", "checked", "checked_hover", "pressed", "light"], {"rt": 0, "rb": 0}))
image(29175, "IDB_EXT_2007_RIBBON_BUTTON_DROP_DOWN", 11, 110, 5, PREMULTIPLIED, (3, 3, 3, 3),
      "small ribbon button, drop-down part: hover, pressed, checked, menu open, other half active")(
    ribbon_cells(["hover", "pressed", "checked", "pressed", "light"], {"lt": 0, "lb": 0}))
image(29179, "IDB_EXT_2007_RIBBON_LARGE_BUTTON", 72, 224, 4, PLAIN, (3, 3, 3, 3),
      "large ribbon button and gallery item: hover, pressed, checked, checked hover")(
    ribbon_cells(["hover", "pressed", "checked", "checked_hover"], radius=3))
image(29180, "IDB_EXT_2007_RIBBON_LARGE_SPLIT_TOP", 43, 234, 6, PREMULTIPLIED, (3, 3, 3, 3),
      "large split button, upper part: hover, pressed, pressed (other), checked hover, checked, other half active")(
    ribbon_cells(["hover", "pressed", "pressed", "checked_hover", "checked", "light"], {"lb": 0, "rb": 0}, 3))
image(29181, "IDB_EXT_2007_RIBBON_LARGE_SPLIT_BOTTOM", 43, 135, 5, PREMULTIPLIED, (3, 3, 3, 3),
      "large split button, lower part: hover, pressed, pressed (other), checked, other half active or menu open")(
    ribbon_cells(["hover", "pressed", "pressed", "checked", "light"], {"lt": 0, "rt": 0}, 3))


def divider_v(colour):
    def draw(cv):
        for y in range(22):
            t = min(1.0, min(y, 21 - y) / 4.0)
            cv.set(0, y, mix((250, 240, 210), colour, t))
            cv.set(1, y, mix((255, 252, 240), WHITE, t))
    return draw


def divider_h(colour):
    def draw(cv):
        for x in range(42):
            t = min(1.0, min(x, 41 - x) / 4.0)
            cv.set(x, 0, mix((250, 240, 210), colour, t))
            cv.set(x, 1, mix((255, 252, 240), WHITE, t))
    return draw


image(29189, "IDB_EXT_2007_RIBBON_DIVIDER_V", 2, 22, 1, KEYED, (0, 3, 0, 3), "divider in a split button")(
    divider_v((219, 180, 98)))
image(29190, "IDB_EXT_2007_RIBBON_DIVIDER_V_PUSHED", 2, 22, 1, KEYED, (0, 3, 0, 3), "divider, pushed")(
    divider_v((190, 128, 60)))
image(29185, "IDB_EXT_2007_RIBBON_DIVIDER_H", 42, 2, 1, KEYED, (3, 0, 3, 0), "divider in a large split button")(
    divider_h((219, 180, 98)))
image(29186, "IDB_EXT_2007_RIBBON_DIVIDER_H_PUSHED", 42, 2, 1, KEYED, (3, 0, 3, 0), "divider, pushed")(
    divider_h((190, 128, 60)))


# --- popup menus

@image(29262, "IDB_EXT_2007_LB_MENU_RESIZE_AREA", 18, 13, 1, PLAIN, (0, 0, 0, 0),
       "resize band of a popup menu (both ways)")
def resize_area(cv):
    for y in range(13):
        c = mix((233, 241, 252), (212, 228, 250), y / 12.0)
        for x in range(18):
            cv.set(x, y, (176, 202, 236) if y == 0 else c)


@image(29263, "IDB_EXT_2007_LB_MENU_RESIZE_AREA_SMALL", 18, 9, 1, PLAIN, (0, 0, 0, 0),
       "resize band of a popup menu (vertical only)")
def resize_area_small(cv):
    for y in range(9):
        c = mix((233, 241, 252), (212, 228, 250), y / 8.0)
        for x in range(18):
            cv.set(x, y, (176, 202, 236) if y == 0 else c)


def dots_diagonal(cv, n, colour):
    for i in range(n):
        for j in range(n - i):
            x = cv.w - 3 - 3 * j
            y = cv.h - 3 - 3 * i
            cv.set(x + 1, y + 1, WHITE)
            cv.set(x, y, colour)
            cv.set(x + 1, y, colour)
            cv.set(x, y + 1, colour)


@image(29264, "IDB_EXT_2007_LB_MENU_RESIZE_CORNER", 11, 11, 1, KEYED, (0, 0, 0, 0), "resize corner gripper")
def resize_corner(cv):
    dots_diagonal(cv, 3, (110, 146, 196))


@image(29265, "IDB_EXT_2007_LB_MENU_RESIZE_DOTS", 17, 3, 1, KEYED, (0, 0, 0, 0), "vertical resize gripper dots")
def resize_dots(cv):
    for k in range(5):
        x = 1 + 3 * k + 1
        cv.set(x, 0, (110, 146, 196))
        cv.set(x + 1, 0, (110, 146, 196))
        cv.set(x, 1, (110, 146, 196))
        cv.set(x + 1, 1, WHITE)
        cv.set(x, 2, WHITE)
        cv.set(x + 1, 2, WHITE)


@image(29201, "IDB_EXT_2007_POPUP_MENU_BORDER", 12, 12, 1, KEYED, (3, 3, 3, 3), "popup menu frame, open centre")
def popup_border(cv):
    ins = shape(12, 12, 1)
    b, _ = edge_sets(ins, 12, 12)
    for (x, y) in b:
        cv.set(x, y, (134, 160, 200))


@image(29280, "IDB_EXT_2007_LB_MENU_CAPTION", 8, 23, 1, PLAIN, (0, 2, 0, 2), "popup menu caption band")
def menu_caption(cv):
    for y in range(23):
        c = mix((233, 241, 252), (207, 225, 250), y / 22.0)
        if y == 0:
            c = WHITE
        if y == 22:
            c = (154, 186, 226)
        for x in range(8):
            cv.set(x, y, c)


@image(29431, "IDB_EXT_2007_LB_POPUP_MENU_FRAME", 56, 390, 1, KEYED, (6, 12, 6, 29),
       "application-menu frame: top band 12, bottom band 29, open centre")
def popup_frame(cv, side=6, top=12, bottom=29):
    w, h = cv.w, cv.h
    ins = shape(w, h, 2)
    b, inner = edge_sets(ins, w, h)
    for y in range(h):
        for x in range(w):
            if not ins[y][x]:
                continue
            centre = side <= x < w - side and top <= y < h - bottom
            if centre:
                continue  # magenta: the menu's own window shows through
            if (x, y) in b:
                c = (101, 140, 194)
            elif y < top:
                c = mix((236, 244, 254), (206, 225, 250), y / (top - 1.0))
            elif y >= h - bottom:
                c = mix((222, 235, 252), (197, 220, 250), (y - (h - bottom)) / (bottom - 1.0))
            else:
                c = mix(LIGHT2, LIGHT3, 0.5)
            if (x, y) in inner:
                c = mix(c, WHITE, 0.6)
            # a line around the open centre
            if (x in (side - 1, w - side) and top - 1 <= y <= h - bottom) or \
                    (y in (top - 1, h - bottom) and side - 1 <= x <= w - side):
                c = (154, 186, 226)
            cv.set(x, y, c)


@image(29437, "IDB_EXT_2007_LB_POPUP_MENU_BUTTON_ALT", 24, 22, 1, KEYED, (0, 0, 0, 0),
       "button face inside popups, light")
def popup_button_alt(cv):
    face(cv, 0, 0, 24, 22, "normal", 2)


@image(29440, "IDB_EXT_2007_POPUP_MENU_BUTTON", 24, 22, 1, KEYED, (0, 0, 0, 0), "button face inside popups, hot")
def popup_button(cv):
    face(cv, 0, 0, 24, 22, "hover", 2)


@image(29248, "IDB_EXT_2007_LB_SIZE_GRIPPER", 11, 11, 1, PREMULTIPLIED, (0, 0, 0, 0), "size gripper")
def size_gripper(cv):
    dots_diagonal(cv, 3, (110, 146, 196))


# --- spin buttons

@image(29517, "IDB_EXT_2007_LB_SPIN_ARROW_DOWN", 7, 10, 1, KEYED, (0, 0, 0, 0), "spin arrow down, magenta ground")
def spin_down(cv):
    centred(cv, 0, 0, 7, 10, triangle("d", 7), INK)


@image(29521, "IDB_EXT_2007_LB_SPIN_ARROW_UP", 7, 10, 1, KEYED, (0, 0, 0, 0), "spin arrow up, magenta ground")
def spin_up(cv):
    centred(cv, 0, 0, 7, 10, triangle("u", 7), INK)


image(29525, "IDB_EXT_2007_LB_SPIN_BUTTON_UP", 17, 40, 4, PLAIN, (2, 2, 2, 2),
      "upper spin button: normal, hover, pressed, disabled")(
    ribbon_cells(["normal", "hover", "pressed", "disabled"], {"lb": 0, "rb": 0}, 1))
image(29529, "IDB_EXT_2007_LB_SPIN_BUTTON_DOWN", 17, 40, 4, PLAIN, (2, 2, 2, 2),
      "lower spin button: normal, hover, pressed, disabled")(
    ribbon_cells(["normal", "hover", "pressed", "disabled"], {"lt": 0, "rt": 0}, 1))


# --- 2010 dock markers (magenta key; the window region is every other pixel)

MARK_DIRS = {"top": "u", "bottom": "d", "left": "l", "right": "r"}


def marker_tile(cv, hover):
    st = Style((255, 253, 238), (255, 240, 190), (255, 222, 130), (204, 160, 80), 0.6) if hover else \
        Style(WHITE, (234, 243, 255), (206, 226, 252), (101, 147, 207), 0.7)
    face(cv, 0, 0, 32, 32, st, 3)


def mini_window(cv, x0, y0, w, h, side):
    """A small window picture with the docking side filled."""
    for y in range(h):
        for x in range(w):
            edge = x in (0, w - 1) or y in (0, h - 1)
            filled = {"top": y < h // 2, "bottom": y >= h // 2, "left": x < w // 2, "right": x >= w // 2,
                      "centre": y < 3}[side]
            cv.set(x0 + x, y0 + y, (62, 106, 170) if edge or filled else WHITE)


def dock_arrow(side, outer, hover):
    def draw(cv):
        marker_tile(cv, hover)
        d = MARK_DIRS[side]
        tri = triangle(d, 7)
        # window picture in the middle, the arrow on the docking side
        if d in "ud":
            mini_window(cv, 9, 9 if d == "d" else 14, 14, 9, side)
            centred(cv, 0, 3 if d == "u" else 24, 32, 4, tri, INK)
        else:
            mini_window(cv, 9 if d == "r" else 14, 9, 9, 14, side)
            centred(cv, 3 if d == "l" else 24, 0, 4, 32, tri, INK)
        if outer:
            # an outer marker shows a bar at the frame edge it docks to
            for k in range(10, 22):
                if d == "u":
                    cv.set(k, 2, INK)
                elif d == "d":
                    cv.set(k, 29, INK)
                elif d == "l":
                    cv.set(2, k, INK)
                else:
                    cv.set(29, k, INK)
    return draw


_dock_ids = {("outer", "hover"): 30790, ("outer", "normal"): 30794, ("compass", "hover"): 30798,
             ("compass", "normal"): 30802}
for (_set, _state), _base in sorted(_dock_ids.items(), key=lambda kv: kv[1]):
    for _k, _side in enumerate(["bottom", "left", "right", "top"]):
        image(_base + _k, "IDB_EXT_DOCK_MARKER_2010_%s_%s_%s" % (_set.upper(), _side.upper(), _state.upper()),
              32, 32, 1, KEYED, (0, 0, 0, 0), "2010 dock marker, %s arrow %s, %s" % (_set, _side, _state))(
            dock_arrow(_side, _set == "outer", _state == "hover"))


def dock_centre(hover):
    def draw(cv):
        marker_tile(cv, hover)
        mini_window(cv, 8, 9, 16, 14, "centre")
        # a tab under the window
        for x in range(8, 15):
            cv.set(x, 23, (62, 106, 170))
            cv.set(x, 24, (62, 106, 170))
    return draw


image(30806, "IDB_EXT_DOCK_MARKER_2010_CENTRE_NORMAL", 32, 32, 1, KEYED, what="2010 dock marker, dock as a tab")(
    dock_centre(False))
image(30807, "IDB_EXT_DOCK_MARKER_2010_CENTRE_HOVER", 32, 32, 1, KEYED, what="2010 dock marker, tab, hover")(
    dock_centre(True))


def compass_background(hover):
    def draw(cv):
        # A rounded cross whose arms hold the four arrows (rows/columns
        # 4..36 and 76..108) and the centre marker (40..72).
        st = Style((246, 250, 255), (226, 238, 254), (206, 226, 252), (101, 147, 207), 0.7)
        if hover:
            st = Style((250, 252, 255), (234, 243, 255), (216, 232, 253), (62, 106, 170), 0.8)
        arm = 48
        lo = (112 - arm) // 2
        vertical = shape(arm, 112, 4)
        horizontal = shape(112, arm, 4)
        ins = [[(lo <= x < lo + arm and vertical[y][x - lo]) or (lo <= y < lo + arm and horizontal[y - lo][x])
                for x in range(112)] for y in range(112)]
        face_mask(cv, 0, 0, ins, st)
    return draw


image(30808, "IDB_EXT_DOCK_MARKER_2010_COMPASS_NORMAL", 112, 112, 1, KEYED, what="2010 compass background")(
    compass_background(False))
image(30809, "IDB_EXT_DOCK_MARKER_2010_COMPASS_HOVER", 112, 112, 1, KEYED, what="2010 compass background, hover")(
    compass_background(True))


# --- classic dock markers (green key): the arrows of the classic style, the
# plates drawn under them at the frame edges, the compass background whose
# arms hold the arrows (columns and rows 33..56 across, 4..30 and 60..86
# along) and the centre marker (32..57).

def classic_arrow(side, plate):
    d = MARK_DIRS[side]
    w, h = (23, 26) if d in "ud" else (26, 23)

    def draw(cv):
        face(cv, 0, 0, w, h, "normal" if not plate else Style(WHITE, (240, 246, 255), (220, 234, 253), EDGE, 0.7), 2)
        if plate:
            return
        tri = triangle(d, 7)
        if d in "ud":
            mini_window(cv, 5, 4 if d == "d" else 12, 13, 9, side)
            centred(cv, 0, 3 if d == "u" else 19, w, 4, tri, INK)
        else:
            mini_window(cv, 4 if d == "r" else 12, 5, 9, 13, side)
            centred(cv, 3 if d == "l" else 19, 0, 4, h, tri, INK)
    return draw, w, h


for _side, _id in (("left", 30390), ("right", 30391), ("top", 30392), ("bottom", 30393)):
    _draw, _w, _h = classic_arrow(_side, False)
    image(_id, "IDB_EXT_DOCK_MARKER_CLASSIC_%s" % _side.upper(), _w, _h, 1, KEYED_GREEN,
          what="classic dock marker, arrow %s" % _side)(_draw)
for _side, _id in (("left", 30396), ("right", 30397), ("top", 30398), ("bottom", 30399)):
    _draw, _w, _h = classic_arrow(_side, True)
    image(_id, "IDB_EXT_DOCK_MARKER_CLASSIC_OUTER_%s" % _side.upper(), _w, _h, 1, KEYED_GREEN,
          what="classic dock marker, plate under the outer arrow %s" % _side)(_draw)


@image(30394, "IDB_EXT_DOCK_MARKER_CLASSIC_COMPASS", 88, 88, 1, KEYED_GREEN, what="classic compass background")
def classic_compass(cv):
    arm, lo = 30, 29
    vertical = shape(arm, 88, 3)
    horizontal = shape(88, arm, 3)
    ins = [[(lo <= x < lo + arm and vertical[y][x - lo]) or (lo <= y < lo + arm and horizontal[y - lo][x])
            for x in range(88)] for y in range(88)]
    face_mask(cv, 0, 0, ins, Style((246, 250, 255), (226, 238, 254), (206, 226, 252), EDGE, 0.7))


@image(30395, "IDB_EXT_DOCK_MARKER_CLASSIC_CENTRE", 25, 25, 1, KEYED_GREEN, what="classic dock marker, dock as a tab")
def classic_centre(cv):
    face(cv, 0, 0, 25, 25, "normal", 2)
    mini_window(cv, 5, 5, 15, 12, "centre")
    for x in range(5, 11):
        cv.set(x, 17, (62, 106, 170))
        cv.set(x, 18, (62, 106, 170))


# --- 2008 dock markers (magenta key), for Windows XP and for Windows Vista:
# outer and compass arrows (normal, hover), the compass background and the
# centre marker; the arrows are tiles of their own around a small compass.

def sized_arrow(side, w, h, look, outer, hover):
    d = MARK_DIRS[side]

    def draw(cv):
        if look == "vista":
            st = Style((255, 252, 240), (255, 236, 181), (255, 214, 120), (196, 150, 70), 0.6) if hover else \
                Style((252, 253, 255), (228, 238, 252), (196, 216, 244), (82, 120, 178), 0.75)
            face(cv, 0, 0, w, h, st, 4)
        else:
            face(cv, 0, 0, w, h, "hover" if hover else "normal", 2)
        tri = triangle(d, 7)
        if d in "ud":
            mini_window(cv, (w - 13) // 2, (h - 9) // 2 + (-3 if d == "d" else 3), 13, 9, side)
            centred(cv, 0, 3 if d == "u" else h - 7, w, 4, tri, INK)
        else:
            mini_window(cv, (w - 9) // 2 + (-3 if d == "r" else 3), (h - 13) // 2, 9, 13, side)
            centred(cv, 3 if d == "l" else w - 7, 0, 4, h, tri, INK)
        if outer:
            for k in range(w // 2 - 5, w // 2 + 6) if d in "ud" else range(h // 2 - 5, h // 2 + 6):
                if d == "u":
                    cv.set(k, 1, INK)
                elif d == "d":
                    cv.set(k, h - 2, INK)
                elif d == "l":
                    cv.set(1, k, INK)
                else:
                    cv.set(w - 2, k, INK)
    return draw


def sized_centre(size, look, hover):
    def draw(cv):
        if look == "vista":
            st = Style((255, 252, 240), (255, 236, 181), (255, 214, 120), (196, 150, 70), 0.6) if hover else \
                Style((252, 253, 255), (228, 238, 252), (196, 216, 244), (82, 120, 178), 0.75)
            face(cv, 0, 0, size, size, st, 4)
        else:
            face(cv, 0, 0, size, size, "hover" if hover else "normal", 2)
        mini_window(cv, (size - 15) // 2, (size - 12) // 2, 15, 12, "centre")
    return draw


def sized_compass(w, h, look, hover):
    def draw(cv):
        st = Style((246, 250, 255), (226, 238, 254), (206, 226, 252), EDGE, 0.7)
        if hover:
            st = Style((250, 252, 255), (234, 243, 255), (216, 232, 253), (62, 106, 170), 0.8)
        face(cv, 0, 0, w, h, st, 6 if look == "vista" else 3)
    return draw


# (look, first id, outer size of a top arrow, compass size of a top arrow,
#  background size, centre size)
_sets_2008 = (("xp", 30630, (29, 32), (29, 31), (41, 41), 25), ("vista", 30650, (35, 36), (35, 35), (77, 75), 31))
for _look, _base, _outer, _compass, _bg, _centre in _sets_2008:
    for _block, (_set, _state) in enumerate((("outer", "hover"), ("outer", "normal"), ("compass", "hover"),
                                             ("compass", "normal"))):
        _tw, _th = _outer if _set == "outer" else _compass
        for _k, _side in enumerate(["bottom", "left", "right", "top"]):
            _w, _h = (_tw, _th) if _side in ("top", "bottom") else (_th, _tw)
            image(_base + 4 * _block + _k, "IDB_EXT_DOCK_MARKER_2008_%s_%s_%s_%s" % (
                _look.upper(), _set.upper(), _side.upper(), _state.upper()), _w, _h, 1, KEYED, (0, 0, 0, 0),
                "2008 %s dock marker, %s arrow %s, %s" % (_look, _set, _side, _state))(
                sized_arrow(_side, _w, _h, _look, _set == "outer", _state == "hover"))
    image(_base + 16, "IDB_EXT_DOCK_MARKER_2008_%s_CENTRE_NORMAL" % _look.upper(), _centre, _centre, 1, KEYED,
          what="2008 %s dock marker, dock as a tab" % _look)(sized_centre(_centre, _look, False))
    image(_base + 17, "IDB_EXT_DOCK_MARKER_2008_%s_CENTRE_HOVER" % _look.upper(), _centre, _centre, 1, KEYED,
          what="2008 %s dock marker, tab, hover" % _look)(sized_centre(_centre, _look, True))
    image(_base + 18, "IDB_EXT_DOCK_MARKER_2008_%s_COMPASS_NORMAL" % _look.upper(), _bg[0], _bg[1], 1, KEYED,
          what="2008 %s compass background" % _look)(sized_compass(_bg[0], _bg[1], _look, False))
    image(_base + 19, "IDB_EXT_DOCK_MARKER_2008_%s_COMPASS_HOVER" % _look.upper(), _bg[0], _bg[1], 1, KEYED,
          what="2008 %s compass background, hover" % _look)(sized_compass(_bg[0], _bg[1], _look, True))


# --- tab close glyph

@image(30547, "IDB_EXT_TAB_CLOSE_GLYPH", 64, 16, 1, KEYED, (0, 0, 0, 0),
       "tab close glyph: four 16 x 16 cells side by side: disabled source, normal, hover, pressed")
def tab_close(cv):
    for i in range(4):
        x0 = i * 16
        if i == 2:
            face(cv, x0 + 1, 1, 14, 14, "hover", 2)
        elif i == 3:
            face(cv, x0 + 1, 1, 14, 14, "pressed", 2)
        centred(cv, x0, 0, 16, 16, G_X_SMALL, (70, 90, 120) if i < 2 else INK_HOT)


# --- the native theme's own images (ribbon parts the visual styles do not
# cover, the ribbon text field, the application-menu frame)
#
# A light visual-style look: pale blue panels with soft blue borders, a
# paler blue for hovered parts, a deeper one for pressed parts, greys for
# disabled ones, dark blue glyphs and a saturated blue file button that
# carries white text.

NATIVE = {
    "hover": Style((253, 254, 255), (234, 243, 253), (219, 235, 252), (125, 162, 206), 0.6),
    "pressed": Style((214, 232, 251), (194, 220, 248), (176, 207, 243), (98, 138, 191), 0.3),
    "normal": Style((252, 253, 254), (241, 245, 250), (228, 235, 244), (171, 188, 212), 0.6),
    "disabled": Style((250, 250, 251), (243, 244, 246), (236, 238, 241), (200, 204, 212), 0.4),
    "open": Style((231, 240, 251), (212, 228, 248), (198, 219, 246), (110, 150, 200), 0.4),
    "selected_tab": Style((255, 255, 255), (250, 252, 254), (245, 249, 253), (182, 200, 224), 0.0),
    "group": Style((250, 252, 254), (243, 247, 252), (236, 242, 250), (197, 211, 229), 0.5),
    "group_hover": Style((255, 255, 255), (248, 251, 254), (242, 247, 253), (168, 192, 224), 0.6),
    "file": Style((72, 141, 222), (35, 104, 190), (25, 86, 168), (20, 64, 130), 0.25),
    "file_hot": Style((104, 166, 236), (56, 128, 214), (40, 108, 196), (26, 78, 150), 0.3),
    "file_pressed": Style((28, 88, 168), (22, 74, 148), (18, 64, 132), (14, 48, 104), 0.15),
}
NATIVE_INK = (30, 57, 91)
NATIVE_GREY = (150, 156, 166)


def native_cells(styles, corners=None, radius=2):
    def draw(cv):
        ch = cv.h // len(styles)
        for i, st in enumerate(styles):
            if st:
                face(cv, 0, i * ch, cv.w, ch, NATIVE[st], radius, corners=corners)
    return draw


@image(29800, "IDB_EXT_NATIVE_RIBBON_PAGE", 270, 92, 1, PLAIN, (1, 2, 1, 2), "native ribbon page body")
def native_ribbon_page(cv):
    for y in range(92):
        cv.rect(0, y, 270, 1, mix((255, 255, 255), (222, 232, 245), y / 91.0))
    cv.rect(0, 0, 270, 1, (182, 200, 224))
    cv.rect(0, 91, 270, 1, (182, 200, 224))
    cv.rect(0, 0, 1, 92, (182, 200, 224))
    cv.rect(269, 0, 1, 92, (182, 200, 224))
    cv.rect(1, 1, 268, 1, WHITE)


def native_group(hover):
    def draw(cv):
        face(cv, 0, 0, 9, 93, NATIVE["group_hover" if hover else "group"], 1, open_sides="l")
        # the caption band: the last 17 rows, a little deeper
        band = (226, 236, 249) if hover else (232, 239, 248)
        for y in range(76, 92):
            cv.rect(0, y, 8, 1, mix(band, (214, 226, 243), (y - 76) / 15.0))
        cv.rect(0, 75, 8, 1, (210, 222, 238))
    return draw


image(29801, "IDB_EXT_NATIVE_RIBBON_GROUP", 9, 93, 1, PLAIN, (0, 0, 3, 0),
      "native expanded ribbon group: body with its caption band (the last 17 rows), separator at the right")(
    native_group(False))
image(29802, "IDB_EXT_NATIVE_RIBBON_GROUP_HOVER", 9, 93, 1, PLAIN, (0, 0, 3, 0),
      "native expanded ribbon group, hovered")(native_group(True))


@image(29803, "IDB_EXT_NATIVE_RIBBON_GROUP_ICON_FRAME", 31, 31, 1, PLAIN, (0, 0, 0, 0),
       "native frame behind the icon of a collapsed group")
def native_group_icon_frame(cv):
    face(cv, 0, 0, 31, 31, NATIVE["normal"], 3)


for _id, _state, _what in ((29804, "open", "menu open"), (29805, "hover", "hover"), (29806, "normal", "normal"),
                           (29807, "pressed", "pushed")):
    image(_id, "IDB_EXT_NATIVE_RIBBON_GROUP_COLLAPSED_" + _what.split()[0].upper(), 42, 87, 1, PLAIN, (4, 4, 4, 4),
          "native collapsed ribbon group, " + _what)(native_cells([_state], radius=3))

image(29808, "IDB_EXT_NATIVE_RIBBON_TAB_HOT", 14, 22, 1, PLAIN, (5, 5, 5, 5),
      "native ribbon tab, hot")(native_cells(["hover"], {"lb": 0, "rb": 0}, 3))
image(29809, "IDB_EXT_NATIVE_RIBBON_TAB_SELECTED", 13, 23, 1, PLAIN, (5, 5, 5, 5),
      "native ribbon tab, selected (open at the bottom onto the page)")(
    lambda cv: face(cv, 0, 0, 13, 23, NATIVE["selected_tab"], 3, open_sides="b"))
image(29810, "IDB_EXT_NATIVE_RIBBON_TAB_MENU_OPEN", 12, 23, 1, PLAIN, (5, 5, 5, 5),
      "native ribbon tab, its menu open")(native_cells(["open"], {"lb": 0, "rb": 0}, 3))
image(29811, "IDB_EXT_NATIVE_RIBBON_TAB_SELECTED_HOT", 13, 23, 1, PLAIN, (5, 5, 5, 5),
      "native ribbon tab, selected and hot")(
    lambda cv: face(cv, 0, 0, 13, 23, NATIVE["group_hover"], 3, open_sides="b"))


@image(29812, "IDB_EXT_NATIVE_RIBBON_TAB_ROW_GLASS", 140, 36, 1, PLAIN, (0, 0, 0, 0),
       "native sheen over the ribbon tab row on a composited caption")
def native_tab_row_glass(cv):
    for y in range(36):
        for x in range(140):
            t = abs(x - 69.5) / 70.0
            cv.set(x, y, mix((255, 255, 255), (214, 228, 246), 0.35 * t + 0.65 * y / 35.0))


@image(29813, "IDB_EXT_NATIVE_DROP_DOWN_ARROW", 5, 4, 1, KEYED, (0, 0, 0, 0),
       "native drop-down arrow of ribbon buttons (magenta ground)")
def native_drop_arrow(cv):
    mask(cv, 0, 1, triangle("d", 5), NATIVE_INK)


G_NATIVE_LAUNCHER = ["#####..", "#......", "#......", "#...#..", "#....#.", ".....##", "...####"]


def native_launcher(state, ink):
    def draw(cv):
        if state:
            face(cv, 0, 0, 15, 14, NATIVE[state], 1)
        centred(cv, 0, 0, 15, 14, G_NATIVE_LAUNCHER, ink)
    return draw


for _id, _state, _ink, _what in ((29814, None, NATIVE_GREY, "disabled"), (29815, None, NATIVE_INK, "normal"),
                                 (29816, "hover", NATIVE_INK, "hover"), (29817, "pressed", NATIVE_INK, "pushed")):
    image(_id, "IDB_EXT_NATIVE_RIBBON_LAUNCHER_" + _what.upper(), 15, 14, 1, PLAIN, (1, 1, 1, 1),
          "native dialog launcher, " + _what)(native_launcher(_state, _ink))

for _id, _h, _state, _what in ((29818, 22, "file", "normal"), (29819, 22, "file_hot", "tracked or hot"),
                               (29820, 23, "file_pressed", "pressed")):
    image(_id, "IDB_EXT_NATIVE_FILE_BUTTON_" + _what.split()[0].upper(), 56, _h, 1, PLAIN, (2, 3, 3, 1),
          "native ribbon file button, " + _what + " (carries white text)")(
        native_cells([_state], {"lb": 0, "rb": 0}, 3))


@image(29821, "IDB_EXT_NATIVE_RIBBON_SEPARATOR_H", 20, 1, 1, KEYED, (0, 0, 0, 0),
       "native ribbon separator, lying flat (magenta ends)")
def native_sep_h(cv):
    for x in range(1, 19):
        cv.set(x, 0, mix((196, 210, 228), (150, 172, 204), 1 - abs(x - 9.5) / 9.5))


@image(29822, "IDB_EXT_NATIVE_RIBBON_SEPARATOR_V", 1, 20, 1, KEYED, (0, 0, 0, 0),
       "native ribbon separator, standing (magenta ends)")
def native_sep_v(cv):
    for y in range(1, 19):
        cv.set(0, y, mix((196, 210, 228), (150, 172, 204), 1 - abs(y - 9.5) / 9.5))


image(29823, "IDB_EXT_NATIVE_RIBBON_BUTTON_HOT", 20, 22, 1, PLAIN, (3, 3, 3, 3),
      "native small ribbon button, hot")(native_cells(["hover"]))
image(29824, "IDB_EXT_NATIVE_RIBBON_BUTTON_PUSHED", 20, 22, 1, PLAIN, (3, 3, 3, 3),
      "native small ribbon button, pushed")(native_cells(["pressed"]))
image(29825, "IDB_EXT_NATIVE_RIBBON_LARGE_BUTTON_HOT", 42, 66, 1, PLAIN, (3, 3, 3, 3),
      "native large ribbon button, hot")(native_cells(["hover"], radius=3))
image(29826, "IDB_EXT_NATIVE_RIBBON_LARGE_BUTTON_PUSHED", 42, 66, 1, PLAIN, (3, 3, 3, 3),
      "native large ribbon button, pushed")(native_cells(["pressed"], radius=3))
# The main part only: the theme mirrors it for the drop-down part.
image(29827, "IDB_EXT_NATIVE_RIBBON_SPLIT_HOT", 20, 22, 1, PLAIN, (3, 3, 3, 3),
      "native small split button, main part hot (open at the right; mirrored for the drop-down part)")(
    native_cells(["hover"], {"rt": 0, "rb": 0}))
image(29828, "IDB_EXT_NATIVE_RIBBON_SPLIT_PUSHED", 20, 22, 1, PLAIN, (3, 3, 3, 3),
      "native small split button, main part pushed (mirrored for the drop-down part)")(
    native_cells(["pressed"], {"rt": 0, "rb": 0}))
for _id, _h, _state, _corners, _what in ((29829, 38, "hover", {"lb": 0, "rb": 0}, "upper part hot"),
                                         (29830, 28, "hover", {"lt": 0, "rt": 0}, "lower part hot"),
                                         (29831, 38, "pressed", {"lb": 0, "rb": 0}, "upper part pushed"),
                                         (29832, 28, "pressed", {"lt": 0, "rt": 0}, "lower part pushed")):
    image(_id, "IDB_EXT_NATIVE_RIBBON_LARGE_SPLIT_" + _what.replace(" part", "").replace(" ", "_").upper(), 42, _h,
          1, PLAIN, (3, 3, 3, 3), "native large split button, " + _what)(native_cells([_state], _corners, 3))

for _first, _w, _name, _corners in ((29833, 22, "ALONE", None), (29837, 23, "FIRST", {"rt": 0, "rb": 0}),
                                    (29841, 24, "MIDDLE", {"lt": 0, "lb": 0, "rt": 0, "rb": 0}),
                                    (29845, 22, "LAST", {"lt": 0, "lb": 0})):
    for _k, _state in enumerate(("disabled", "normal", "hover", "pressed")):
        image(_first + _k, "IDB_EXT_NATIVE_TOOL_GROUP_%s_%s" % (_name, _state.upper()), _w, 22, 1, PLAIN,
              (3, 3, 3, 3), "native tool-group member, %s: %s" % (_name.lower(), _state))(
            native_cells([_state], _corners))


@image(29849, "IDB_EXT_NATIVE_TEXT_FIELD_ARROW", 5, 4, 1, PLAIN, (0, 0, 0, 0),
       "native arrow glyph of a ribbon combo field")
def native_text_field_arrow(cv):
    mask(cv, 0, 1, triangle("d", 5), NATIVE_INK)


for _id, _state, _name, _what in ((29850, "disabled", "DISABLED", "disabled"), (29851, "normal", "NORMAL", "normal"),
                                  (29852, "hover", "HOT", "hot"), (29853, "open", "TRACKED", "hot or tracked"),
                                  (29854, "pressed", "PRESSED", "pressed")):
    image(_id, "IDB_EXT_NATIVE_TEXT_FIELD_BUTTON_" + _name, 14, 22, 1, PLAIN, (3, 3, 3, 3),
          "native drop-down part of a ribbon combo field, " + _what)(
        native_cells([_state], {"lt": 0, "lb": 0}, 1))


def native_gallery_button(cv):
    ch = 21
    for i, st in enumerate(["normal", "normal", "hover", "pressed", "disabled"]):
        face(cv, 0, i * ch, 15, ch, NATIVE[st], 1, corners={"lt": 0, "lb": 0})


image(29855, "IDB_EXT_NATIVE_GALLERY_SCROLL_DOWN", 15, 105, 5, PLAIN, (4, 4, 4, 4),
      "native in-ribbon gallery, scroll down: spare, normal, hot, pressed, disabled")(native_gallery_button)
image(29856, "IDB_EXT_NATIVE_GALLERY_MORE", 15, 105, 5, PLAIN, (4, 4, 4, 4),
      "native in-ribbon gallery, whole gallery: spare, normal, hot, pressed, disabled")(native_gallery_button)
image(29857, "IDB_EXT_NATIVE_GALLERY_SCROLL_UP", 15, 105, 5, PLAIN, (4, 4, 4, 4),
      "native in-ribbon gallery, scroll up: spare, normal, hot, pressed, disabled")(native_gallery_button)

G_NATIVE_MORE = ["#######", ".......", "#######", ".#####.", "..###..", "...#...", "......."]
for _id, _w, _h, _rows, _ink, _what in ((29858, 5, 4, triangle("u", 5), NATIVE_GREY, "up, disabled"),
                                        (29859, 5, 4, triangle("u", 5), NATIVE_INK, "up"),
                                        (29860, 5, 4, triangle("d", 5), NATIVE_GREY, "down, disabled"),
                                        (29861, 5, 4, triangle("d", 5), NATIVE_INK, "down"),
                                        (29862, 7, 7, G_NATIVE_MORE, NATIVE_GREY, "more, disabled"),
                                        (29863, 7, 7, G_NATIVE_MORE, NATIVE_INK, "more")):
    image(_id, "IDB_EXT_NATIVE_GALLERY_GLYPH_" + _what.replace(",", "").replace(" ", "_").upper(), _w, _h, 1,
          PLAIN, (0, 0, 0, 0), "native gallery scroll-button glyph, " + _what)(
        (lambda rows, ink: lambda cv: centred(cv, 0, 0, cv.w, cv.h, rows, ink))(_rows, _ink))


@image(29864, "IDB_EXT_NATIVE_APP_MENU_FRAME", 63, 57, 1, KEYED, (6, 7, 6, 28),
       "native application-menu frame: pale blue border, a band of 28 rows at the bottom, magenta centre")
def native_app_menu_frame(cv):
    face(cv, 0, 0, 63, 57, NATIVE["group"], 2)
    for y in range(29, 56):
        cv.rect(1, y, 61, 1, mix((233, 240, 250), (214, 226, 243), (y - 29) / 26.0))
    cv.rect(6, 29, 51, 1, (190, 205, 226))
    # the centre, where the menu's items lie, is transparent
    cv.rect(6, 7, 51, 22, (0, 0, 0), 0)


# Shared with the Office 2010 themes, whose large ribbon button it is.
@image(29978, "IDB_EXT_2010_RIBBON_LARGE_BUTTON", 80, 396, 6, PREMULTIPLIED, (4, 4, 4, 4),
       "large ribbon button of the 2010 themes and gallery item background of the native theme, six cells: "
       "empty, hot or selected, hot and selected, pressed, checked, disabled")
def native_gallery_item(cv):
    for i, st in enumerate([None, "hover", "open", "pressed", "normal", "disabled"]):
        if st:
            face(cv, 0, i * 66, 80, 66, NATIVE[st], 2)
            # a soft inner glow: partly transparent centre
            for y in range(i * 66 + 3, i * 66 + 63):
                for x in range(3, 77):
                    r, g, b, a = cv.get(x, y)
                    cv.set(x, y, (r, g, b), 200)


# --- small in-cell control buttons: filter and clear filter (14 x 9, magenta ground)

G_FUNNEL = ["....##########", ".....#......#.", "......#....#..", ".......#..#...", "........##....",
            "........##....", "........##....", "........##....", "........##...."]
G_FUNNEL_FILL = [".....", "......######", ".......####", "........##"]
G_FILTER_MARK = ["", "", "", "", "", "#####", ".###.", "..#.."]
G_CLEAR_MARK = ["", "", "", "", "#...#", ".#.#.", "..#..", ".#.#.", "#...#"]


def funnel(cv):
    mask(cv, 0, 0, G_FUNNEL, (96, 96, 96))
    mask(cv, 0, 0, G_FUNNEL_FILL, (176, 176, 176))


@image(30590, "IDB_EXT_CONTROL_BUTTON_FILTER", 14, 9, 1, KEYED, (0, 0, 0, 0),
       "filter button glyph: a grey funnel with a small down triangle at its lower left")
def control_button_filter(cv):
    funnel(cv)
    mask(cv, 0, 0, G_FILTER_MARK, (40, 40, 40))


@image(30591, "IDB_EXT_CONTROL_BUTTON_CLEAR_FILTER", 14, 9, 1, KEYED, (0, 0, 0, 0),
       "clear-filter button glyph: the grey funnel with a red cross at its lower left")
def control_button_clear_filter(cv):
    funnel(cv)
    mask(cv, 0, 0, G_CLEAR_MARK, (208, 32, 32))


# --- Studio 2008 menu selection images (7 x 22, nine-part with padding 3)
#
# A soft box: a one-pixel border, a lighter inner line, a vertical gradient
# fill and corner pixels cut out. One per colour scheme of the system; the
# last (classic look) is 32-bit so that the theme can recolour it to the
# highlight colour with its alpha kept; the others are keyed (cut corners in
# magenta).

STUDIO2008_SELECTIONS = [
    # id, name, border, fill top, fill bottom, kind, what
    (30616, "BLUE", (152, 181, 226), (241, 246, 253), (213, 228, 250), KEYED, "blue scheme"),
    (30617, "OLIVE", (183, 196, 152), (246, 248, 238), (226, 232, 208), KEYED, "olive scheme"),
    (30618, "ROYALE", (170, 176, 214), (244, 245, 252), (222, 225, 243), KEYED, "royale scheme"),
    (30619, "SILVER", (178, 180, 196), (247, 247, 250), (228, 229, 236), KEYED, "silver and dark schemes"),
    (30620, "AERO", (168, 216, 235), (241, 249, 253), (214, 239, 250), KEYED, "newer systems"),
    (30621, "CLASSIC", (10, 36, 106), (182, 189, 210), (182, 189, 210), PLAIN, "classic look, recoloured"),
]


def studio2008_selection(border, top, bottom):
    def draw(cv):
        cv.rect(0, 0, cv.w, cv.h, border)
        for y in range(1, cv.h - 1):
            cv.rect(1, y, cv.w - 2, 1, mix(top, bottom, (y - 1) / float(cv.h - 3)))
        inner = mix(top, WHITE, 0.6)
        for x in range(1, cv.w - 1):
            cv.set(x, 1, inner)
        for y in range(1, cv.h - 1):
            cv.set(1, y, inner)
        for x, y in ((0, 0), (cv.w - 1, 0), (0, cv.h - 1), (cv.w - 1, cv.h - 1)):
            cv.set(x, y, (0, 0, 0), 0)
    return draw


for _id, _name, _border, _top, _bottom, _kind, _what in STUDIO2008_SELECTIONS:
    image(_id, "IDB_EXT_STUDIO2008_SELECTION_" + _name, 7, 22, 1, _kind, (3, 3, 3, 3),
          "Studio 2008 menu selection, " + _what)(studio2008_selection(_border, _top, _bottom))


# ---------------------------------------------------------------- the other Office 2007 releases
#
# Obsidian, Silver and Release 1 draw with the Luna-Blue drawing functions and
# a palette of their own: each finished image passes through its look, which
# maps the blue palette to the theme's documented colours and keeps the warm
# hover and pressed highlights (and the key colour) as they are:
#   Obsidian  graphite with light ink: the blues' lightness turned over onto
#             dark greys (dock site RGB(72,72,72) .. RGB(10,10,10), captions
#             RGB(49,60,66)), so the dark ink becomes light grey;
#   Silver    cool grey (accent RGB(244,247,251), borders RGB(169,177,184)):
#             the blues without most of their saturation;
#   Release 1 slate (accent RGB(205,205,205), captions RGB(83,96,125)): the
#             blues greyed towards a slate blue, a little darker.
# Images that the themes premultiply at load ("soft") get half-transparent
# edge pixels, so that their straight and premultiplied forms differ.
#
# Sizes the themes do not fix, chosen here:
#   Release 1 caption buttons  21 x 21, glyph strips 21 x 105 (five rows)
#   Release 1 tab item         72 x 100 (hover, pressed, selected, selected
#                              and hovered, 72 x 25), edge line 1 x 25
#   Release 1 scroll buttons   21 x 68 and 17 x 68 (four cells of 17, the
#                              first skipped), grippers 8 x 8
#   Release 1 ribbon buttons   seven cells each (its part table reaches 6);
#                              the large button cells 66 high
#   Release 1 customize button 13 x 54 (cells of 18), launcher 12 x 36
#   Release 1 MDI buttons      35 x 44 (hover, pressed), tab row 13 x 26
#   Release 3 caption ends     67 x 28 (left), 43 x 28 (right)
#   classic dock markers       43 x 30 / 30 x 43 arrows, 83 x 83 compass,
#                              33 x 33 centre

import colorsys


def _hls(c):
    return colorsys.rgb_to_hls(*(v / 255.0 for v in c))


def _rgb(h, l, s):
    return tuple(int(round(max(0.0, min(1.0, v)) * 255)) for v in colorsys.hls_to_rgb(h, l, s))


def _warm(h, s):
    return s > 0.25 and (h < 0.18 or h > 0.92)


def look_obsidian(c):
    h, l, s = _hls(c)
    if _warm(h, s):
        return c
    return _rgb(0.58, 0.12 + 0.70 * (1.0 - l), s * 0.10)


def look_silver(c):
    h, l, s = _hls(c)
    if _warm(h, s):
        return c
    return _rgb(0.60, l * 0.99, s * 0.16)


def look_release1(c):
    h, l, s = _hls(c)
    if _warm(h, s):
        return c
    return _rgb(0.62, l * 0.95, s * 0.32)


LOOKS = {"obsidian": look_obsidian, "silver": look_silver, "release1": look_release1}


def recolour(cv, look, kind):
    key = KEY_OF.get(kind)
    for y in range(cv.h):
        row_look = look.at(y) if hasattr(look, "at") else look
        if row_look is None:
            continue
        for x in range(cv.w):
            r, g, b, a = cv.px[y][x]
            if a == 0:
                continue
            c = row_look((r, g, b))
            if c == key or c == MAGENTA:
                c = (c[0], c[1] ^ 1, c[2])
            cv.px[y][x] = c + (a,)


def soften(cv):
    """Edge pixels (next to a transparent one) half transparent."""
    edge = []
    for y in range(cv.h):
        for x in range(cv.w):
            if cv.px[y][x][3] == 0:
                continue
            for nx, ny in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)):
                if 0 <= nx < cv.w and 0 <= ny < cv.h and cv.px[ny][nx][3] == 0:
                    edge.append((x, y))
                    break
    for x, y in edge:
        r, g, b, a = cv.px[y][x]
        cv.px[y][x] = (r, g, b, min(a, 150))


def binarise(cv):
    """Keyed images have no half-transparent pixels: those half covered
    become opaque, the others transparent."""
    for y in range(cv.h):
        for x in range(cv.w):
            r, g, b, a = cv.px[y][x]
            if 0 < a < 255:
                cv.px[y][x] = (r, g, b, 255) if a >= 128 else (0, 0, 0, 0)


def by_id(id_):
    for img in IMAGES:
        if img.id == id_:
            return img
    raise KeyError(id_)


def variant(id_, name, base_id, look, kind=None, soft=False, what=None):
    """A Luna-Blue image drawn again in another look (same size, cells and
    padding)."""
    base = by_id(base_id)
    IMAGES.append(Image(id_, name, base.w, base.h, base.cells, kind or base.kind, base.padding, base.draw,
                        what or base.what, look, soft))


def lb_name(base_id, tag):
    name = by_id(base_id).name
    return name.replace("_LB_", "_%s_" % tag) if "_LB_" in name else name.replace("IDB_EXT_2007_",
                                                                                    "IDB_EXT_2007_%s_" % tag)


# Obsidian and Silver: (Obsidian id, Silver id, Luna-Blue id it is drawn
# like, kind override or None). One id for both: they share the image.
RELEASE2_VARIANTS = [
    (29332, 29333, 29331, None), (29336, 29337, 29335, None),
    (29322, 29323, 29321, None),
    (29456, 29457, 29455, None), (29452, 29453, 29451, None), (29460, 29461, 29459, None),
    (29502, 29503, 29501, None), (29505, 29506, 29504, None), (29508, 29509, 29507, None),
    (29512, 29513, 29511, None),
    (29261, 29261, 29260, None),
    (29054, 29054, 29053, None),
    (29255, 29255, 29254, None), (29258, 29258, 29257, None), (29252, 29252, 29251, None),
    (29057, 29057, 29055, None), (29058, 29058, 29056, None),
    (29070, 29070, 29065, None), (29071, 29071, 29067, None),
    (29072, 29480, 29068, None), (29073, 29481, 29069, None),
    (29102, 29102, 29099, None), (29100, 29100, 29097, None), (29101, 29101, 29098, None),
    (29518, 29520, 29517, None), (29522, 29524, 29521, None), (29526, 29528, 29525, None),
    (29530, 29532, 29529, None),
    (29535, 29536, 29534, None),
    (29193, 29193, 29192, None),
    (29372, 29373, 29371, None),
    (29368, 29369, 29367, None), (29364, 29365, 29363, None),
    (29356, 29357, 29355, None), (29352, 29353, 29351, None), (29360, 29361, 29329, None),
    (29203, 29203, 29202, None),
    (29146, 29146, 29145, None), (29149, 29149, 29148, None),
    (29427, 29428, 29426, None),
    (29404, 29408, 29400, None), (29406, 29410, 29402, None), (29405, 29409, 29401, None),
    (29407, 29411, 29403, None),
    (29221, 29221, 29220, None),
    (29291, 29291, 29290, None),
    (29231, 29231, 29230, STRAIGHT),
    (29278, 29278, 29277, None), (29272, 29272, 29271, None), (29275, 29275, 29274, None),
    (29168, 29168, 29164, None), (29169, 29169, 29165, None), (29170, 29170, 29166, None),
    (29171, 29171, 29167, None),
    (29266, 29266, 29262, None), (29267, 29267, 29263, None), (29268, 29268, 29264, None),
    (29269, 29269, 29265, None),
    (29281, 29281, 29280, None),
    (29432, 29433, 29431, None),
    (29438, 29438, 29437, None),
    (29249, 29249, 29248, None),
]
# Silver keys its caption quick-access images instead of marking them.
SILVER_KIND = {29408: KEYED, 29409: KEYED, 29410: KEYED, 29411: KEYED, 29503: PLAIN, 29373: PLAIN}
OBSIDIAN_GLYPHS = [(29019, 29018), (29022, 29021), (29581, 29580), (29007, 29006), (29010, 29009), (29016, 29015),
                   (29013, 29012)]


def _release2_variants():
    for ob, sv, lb, kind in RELEASE2_VARIANTS:
        soft = kind == STRAIGHT
        if ob == sv:
            # shared by both: drawn in the Silver look, which reads on both
            variant(ob, lb_name(lb, "OS"), lb, look_silver, kind, soft)
            continue
        variant(ob, lb_name(lb, "OB"), lb, look_obsidian, kind, soft)
        variant(sv, lb_name(lb, "SV"), lb, look_silver, SILVER_KIND.get(sv, kind), soft)
    for ob, lb in OBSIDIAN_GLYPHS:
        variant(ob, lb_name(lb, "OB"), lb, look_obsidian)


_release2_variants()



def qatb_expand_shaded(cv):
    """The customize button Obsidian and Silver share: its normal glyph lies
    on Silver's light caption and on Obsidian's dark one, so it has a light
    shade one pixel below it, which reads where the dark glyph does not."""
    for i, st in enumerate([None, "hover", "pressed", "checked"]):
        if st:
            face(cv, 0, i * 22, 13, 22, st, 2)
        else:
            centred(cv, 0, i * 22, 13, 22, G_CUSTOMIZE, WHITE, dy=2)
        centred(cv, 0, i * 22, 13, 22, G_CUSTOMIZE, INK, dy=1)


image(29228, "IDB_EXT_2007_OS_QATB_EXPAND", 13, 88, 4, STRAIGHT, (2, 2, 2, 2),
      "quick-access customize button, its normal glyph shaded: normal, hover, pressed, open", look_silver,
      True)(qatb_expand_shaded)


def qatb_expand_light(cv):
    """Obsidian's customize button: its normal glyph lies on the graphite
    caption, so it is light with a dark shade one pixel below; on the warm
    faces of the other cells the glyph keeps the dark ink."""
    for i, st in enumerate([None, "hover", "pressed", "checked"]):
        if st:
            face(cv, 0, i * 22, 13, 22, st, 2)
            centred(cv, 0, i * 22, 13, 22, G_CUSTOMIZE, INK, dy=1)
        else:
            centred(cv, 0, i * 22, 13, 22, G_CUSTOMIZE, (16, 18, 21), dy=2)
            centred(cv, 0, i * 22, 13, 22, G_CUSTOMIZE, (232, 236, 240), dy=1)


image(29222, "IDB_EXT_2007_OB_QATB_EXPAND", 13, 88, 4, STRAIGHT, (2, 2, 2, 2),
      "quick-access customize button on the graphite caption, its normal glyph light: normal, hover, pressed, open",
      look_silver, True)(qatb_expand_light)

# Release 3: the caption ends of the quick access bar, its file buttons and
# application-menu frames, per colour scheme.
for _tag, _look, _ends, _caps, _file, _frame in (
        ("R3_LB", None, (29570, 29571), (29412, 29414, 29413, 29415), 29292, 29434),
        ("R3_OB", look_obsidian, (29572, 29573), (29416, 29418, 29417, 29419), 29293, 29435),
        ("R3_SV", look_silver, (29574, 29575), (29420, 29422, 29421, 29423), 29294, 29436)):
    image(_ends[0], "IDB_EXT_2007_%s_QATB_CAPTION_LEFT" % _tag, 67, 28, 1, STRAIGHT, (53, 2, 2, 2),
          "quick access bar in the caption, left end under the file button", _look)(qatb_caption(True, True))
    image(_ends[1], "IDB_EXT_2007_%s_QATB_CAPTION_RIGHT" % _tag, 43, 28, 1, STRAIGHT, (2, 2, 2, 2),
          "quick access bar in the caption, right end", _look)(qatb_caption(False, True))
    for _id, _name, _left, _active in zip(_caps, ("LEFT_ACTIVE", "LEFT_INACTIVE", "RIGHT_ACTIVE", "RIGHT_INACTIVE"),
                                          (True, True, False, False), (True, False, True, False)):
        image(_id, "IDB_EXT_2007_%s_QATB_CAPTION_%s" % (_tag, _name), 67, 28, 1, KEYED,
              (53, 2, 2, 2) if _left else (2, 2, 42, 2),
              "quick access bar in the caption, %s end, %s frame" % ("left" if _left else "right",
                                                                      "active" if _active else "inactive"),
              _look)(qatb_caption(_left, _active))
    image(_file, "IDB_EXT_2007_%s_RIBBON_FILE_BUTTON" % _tag, 46, 135, 3, PLAIN, (0, 0, 0, 0),
          "round file (application) button: normal, hover, pressed", _look)(file_button)
    image(_frame, "IDB_EXT_2007_%s_POPUP_MENU_FRAME" % _tag, 56, 390, 1, KEYED, (6, 18, 6, 29),
          "application-menu frame: top band 18, bottom band 29, open centre", _look)(
        lambda cv: popup_frame(cv, 6, 18, 29))


# Release 1.
R1 = look_release1
R1_SAME_SIZE = [
    # id, Luna-Blue id drawn like, kind
    (29454, 29455, PLAIN), (29450, 29451, PLAIN), (29458, 29459, PLAIN),
    (29259, 29260, PLAIN), (29086, 29087, PLAIN),
    (29550, 29554, PLAIN), (29551, 29555, PLAIN), (29552, 29556, PLAIN), (29553, 29557, PLAIN),
    (29045, 29046, PLAIN), (29047, 29048, PLAIN), (29052, 29053, PLAIN),
    (29096, 29099, PLAIN), (29094, 29097, PLAIN), (29095, 29098, PLAIN),
    (29519, 29517, KEYED), (29523, 29521, KEYED), (29527, 29525, PLAIN), (29531, 29529, PLAIN),
    (29533, 29534, PLAIN), (29191, 29192, KEYED),
    (29370, 29371, PLAIN), (29366, 29367, KEYED), (29362, 29363, KEYED),
    (29354, 29355, KEYED), (29350, 29351, KEYED), (29358, 29329, KEYED),
    (29144, 29145, KEYED), (29147, 29148, KEYED),
    (29276, 29277, PLAIN), (29270, 29271, PLAIN), (29273, 29274, PLAIN),
    (29187, 29189, KEYED), (29188, 29190, KEYED), (29183, 29185, KEYED), (29184, 29186, KEYED),
    (29200, 29201, KEYED), (29279, 29280, PLAIN), (29439, 29440, KEYED), (29247, 29248, KEYED),
    (29082, 29065, PLAIN), (29083, 29067, PLAIN), (29084, 29068, PLAIN), (29085, 29069, PLAIN),
    (29081, 29064, PLAIN), (29080, 29063, PLAIN), (29079, 29062, PLAIN), (29078, 29061, PLAIN),
    (29330, 29331, KEYED_BLACK1), (29334, 29335, KEYED),
]
for _id, _lb, _kind in R1_SAME_SIZE:
    variant(_id, lb_name(_lb, "R1"), _lb, R1, _kind)
def r1_dock_site(cv):
    """The dock-site picture, fading out over its last 24 rows into what
    lies below it."""
    dock_site(cv)
    for y in range(cv.h - 24, cv.h):
        a = int(round(255 - 150 * (y - (cv.h - 25)) / 24.0))
        for x in range(cv.w):
            r, g, b, _ = cv.px[y][x]
            cv.px[y][x] = (r, g, b, a)


image(29320, "IDB_EXT_2007_R1_DOCK_SITE", 499, 157, 1, STRAIGHT, (491, 0, 0, 0),
      "picture at the top of the dock site, fading out at its bottom; its last 8 columns stretch", R1)(r1_dock_site)
image(29425, "IDB_EXT_2007_R1_QATB_BELOW", 19, 22, 1, PLAIN, (0, 0, 0, 0),
      "band of the quick access bar below the ribbon", R1)(qatb_below)

image(29020, "IDB_EXT_2007_R1_NC_BUTTON_HOVER", 21, 21, 1, KEYED, (3, 3, 3, 3), "caption button under the mouse",
      R1)(lambda cv: face(cv, 0, 0, 21, 21, "hover", 2))
image(29023, "IDB_EXT_2007_R1_NC_BUTTON_PRESSED", 21, 21, 1, KEYED, (3, 3, 3, 3), "caption button pressed",
      R1)(lambda cv: face(cv, 0, 0, 21, 21, "pressed", 2))
for _id, _name, _g in ((29582, "HELP", G_HELP), (29008, "CLOSE", G_CLOSE), (29011, "MAXIMIZE", G_MAX),
                       (29017, "RESTORE", G_RESTORE), (29014, "MINIMIZE", G_MIN)):
    image(_id, "IDB_EXT_2007_R1_NC_GLYPH_" + _name, 21, 105, 5, STRAIGHT, (0, 0, 0, 0),
          "caption glyph rows: normal, hover, pressed, disabled, inactive", R1, True)(
        nc_glyph(_g if _name != "MINIMIZE" else ["", "", "", "", "", "", "", ""] + _g, 21, 21))

image(29500, "IDB_EXT_2007_R1_TAB_ITEM", 72, 100, 4, PLAIN, (6, 3, 6, 3),
      "tab item, tabs on top: hover, pressed, selected, selected and hovered", R1)(
    lambda cv: tab_item(cv, False, ["hover", "pressed", "selected", "selected_hover"], 25))
image(29510, "IDB_EXT_2007_R1_TAB_AREA_LINE", 1, 25, 1, STRAIGHT, (0, 2, 0, 2),
      "one-pixel edge line of the tab area, fading at both ends", R1)(tab_area_line)

for _id, _name, _st in ((29253, "ZOOM_IN", G_PLUS), (29256, "ZOOM_OUT", G_MINUS)):
    image(_id, "IDB_EXT_2007_R1_" + _name, 13, 39, 3, PLAIN, (0, 0, 0, 0),
          "zoom slider button: normal, hover, pressed", R1)(
        (lambda g: lambda cv: [disc(cv, 0, i * 13, 13, st, soft=False) or centred(cv, 0, i * 13, 13, 13, g, INK)
                               for i, st in enumerate(ZOOM_STATES)])(_st))
image(29250, "IDB_EXT_2007_R1_ZOOM_THUMB", 7, 39, 3, PLAIN, (0, 0, 0, 0),
      "zoom slider thumb (horizontal slider): normal, hover, pressed", R1)(zoom_thumb)
image(29076, "IDB_EXT_2007_R1_SCROLL_BUTTONS_H", 21, 68, 4, PLAIN, (5, 3, 5, 3),
      "horizontal scroll-bar arrows and thumb: unused, normal, hover, pressed", R1)(
    ribbon_cells(["normal", "normal", "hover", "pressed"], radius=1))
image(29077, "IDB_EXT_2007_R1_SCROLL_BUTTONS_V", 17, 68, 4, PLAIN, (3, 5, 3, 5),
      "vertical scroll-bar arrows and thumb: unused, normal, hover, pressed", R1)(
    ribbon_cells(["normal", "normal", "hover", "pressed"], radius=1))


def r1_gripper(vertical_bar):
    def draw(cv):
        for k in range(3):
            for j in range(1, 7):
                for offset, c in ((0, (110, 146, 196)), (1, (250, 252, 255))):
                    if vertical_bar:
                        cv.set(j, 1 + 2 * k + offset, c)
                    else:
                        cv.set(1 + 2 * k + offset, j, c)
    return draw


image(29074, "IDB_EXT_2007_R1_SCROLL_GRIPPER_H", 8, 8, 1, PLAIN, what="grip lines of a horizontal thumb",
      look=R1)(r1_gripper(False))
image(29075, "IDB_EXT_2007_R1_SCROLL_GRIPPER_V", 8, 8, 1, PLAIN, what="grip lines of a vertical thumb",
      look=R1)(r1_gripper(True))

R1_SEVEN = ["hover", "pressed", "checked", "checked_hover", "pressed", "light", "checked"]
for _id, _name, _corners in ((29160, "SINGLE", None), (29161, "FIRST", {"rt": 0, "rb": 0}),
                             (29162, "MIDDLE", {"lt": 0, "lb": 0, "rt": 0, "rb": 0}),
                             (29163, "LAST", {"lt": 0, "lb": 0})):
    image(_id, "IDB_EXT_2007_R1_RIBBON_TOOL_GROUP_" + _name, 22, 154, 7, PLAIN, (3, 3, 3, 3),
          "tool-group member, %s: seven states" % _name.lower(), R1)(ribbon_cells(R1_SEVEN, _corners))
image(29172, "IDB_EXT_2007_R1_RIBBON_BUTTON", 23, 154, 7, PLAIN, (3, 3, 3, 3),
      "small ribbon button, main part: seven states", R1)(ribbon_cells(R1_SEVEN, {"rt": 0, "rb": 0}))
image(29173, "IDB_EXT_2007_R1_RIBBON_BUTTON_DROP_DOWN", 11, 154, 7, PLAIN, (3, 3, 3, 3),
      "small ribbon button, drop-down part: seven states", R1)(ribbon_cells(R1_SEVEN, {"lt": 0, "lb": 0}))
image(29176, "IDB_EXT_2007_R1_RIBBON_LARGE_BUTTON", 72, 462, 7, PLAIN, (3, 3, 3, 3),
      "large ribbon button: seven states of 66", R1)(ribbon_cells(R1_SEVEN, radius=3))
image(29177, "IDB_EXT_2007_R1_RIBBON_LARGE_SPLIT_TOP", 43, 273, 7, PLAIN, (3, 3, 3, 3),
      "large split button, upper part: seven states", R1)(ribbon_cells(R1_SEVEN, {"lb": 0, "rb": 0}, 3))
image(29178, "IDB_EXT_2007_R1_RIBBON_LARGE_SPLIT_BOTTOM", 43, 189, 7, PLAIN, (3, 3, 3, 3),
      "large split button, lower part: seven states", R1)(ribbon_cells(R1_SEVEN, {"lt": 0, "rt": 0}, 3))


@image(29226, "IDB_EXT_2007_R1_QATB_EXPAND", 13, 54, 3, STRAIGHT, (2, 2, 2, 2),
       "quick-access customize button with its glyph: normal, hover, pressed", R1, True)
def r1_qatb_expand(cv):
    for i, st in enumerate([None, "hover", "pressed"]):
        if st:
            face(cv, 0, i * 18, 13, 18, st, 2)
        centred(cv, 0, i * 18, 13, 18, G_CUSTOMIZE, INK, dy=1)


@image(29229, "IDB_EXT_2007_R1_RIBBON_LAUNCHER", 12, 36, 3, PLAIN, (1, 1, 1, 1),
       "group dialog launcher with its glyph: normal, hover, pressed", R1)
def r1_launcher(cv):
    for i, st in enumerate([None, "hover", "pressed"]):
        if st:
            face(cv, 0, i * 12, 12, 12, st, 1)
        centred(cv, 0, i * 12, 12, 12, G_LAUNCHER, (65, 115, 175))


image(29430, "IDB_EXT_2007_R1_POPUP_MENU_FRAME", 56, 390, 1, KEYED, (8, 8, 8, 26),
      "application-menu frame: top band 8, bottom band 26, open centre", R1)(lambda cv: popup_frame(cv, 8, 8, 26))
image(29295, "IDB_EXT_2007_R1_MDI_BUTTON", 35, 44, 2, PLAIN, (3, 3, 3, 3),
      "buttons of a maximized MDI child in the menu bar: hover, pressed", R1)(ribbon_cells(["hover", "pressed"]))


@image(29296, "IDB_EXT_2007_R1_RIBBON_TAB_ROW", 13, 26, 1, KEYED, (0, 0, 0, 0),
       "band of the ribbon's tab row", R1)
def r1_tab_row(cv):
    for y in range(26):
        c = mix((236, 244, 254), (197, 220, 250), y / 25.0)
        for x in range(13):
            if y == 25:
                c = (141, 178, 227)
            cv.set(x, y, c)


# --- classic dock markers of the first look (green key): arrows at the
# frame edges and in the compass, the compass background, the centre tab.

def plain_arrow(side, w, h):
    d = MARK_DIRS[side]

    def draw(cv):
        face(cv, 0, 0, w, h, "normal", 3)
        tri = triangle(d, 9)
        if d in "ud":
            mini_window(cv, (w - 17) // 2, (h - 11) // 2 + (3 if d == "u" else -3), 17, 11, side)
            centred(cv, 0, 3 if d == "u" else h - 8, w, 5, tri, INK)
        else:
            mini_window(cv, (w - 11) // 2 + (3 if d == "l" else -3), (h - 17) // 2, 11, 17, side)
            centred(cv, 3 if d == "l" else w - 8, 0, 5, h, tri, INK)
    return draw


for _id, _side, _w, _h in ((30343, "bottom", 43, 30), (30344, "left", 30, 43), (30345, "right", 30, 43),
                           (30347, "top", 43, 30)):
    image(_id, "IDB_EXT_DOCK_MARKER_PLAIN_%s" % _side.upper(), _w, _h, 1, KEYED_GREEN,
          what="first-look dock marker, arrow %s" % _side)(plain_arrow(_side, _w, _h))


@image(30346, "IDB_EXT_DOCK_MARKER_PLAIN_CENTRE", 33, 33, 1, KEYED_GREEN, what="first-look dock marker, dock as a tab")
def plain_centre(cv):
    face(cv, 0, 0, 33, 33, "normal", 3)
    mini_window(cv, 7, 7, 19, 15, "centre")
    for x in range(7, 14):
        cv.set(x, 22, (62, 106, 170))
        cv.set(x, 23, (62, 106, 170))


@image(30348, "IDB_EXT_DOCK_MARKER_PLAIN_COMPASS", 83, 83, 1, KEYED_GREEN, what="first-look compass background")
def plain_compass(cv):
    arm, lo = 35, 24
    vertical = shape(arm, 83, 4)
    horizontal = shape(83, arm, 4)
    ins = [[(lo <= x < lo + arm and vertical[y][x - lo]) or (lo <= y < lo + arm and horizontal[y - lo][x])
            for x in range(83)] for y in range(83)]
    face_mask(cv, 0, 0, ins, Style((246, 250, 255), (226, 238, 254), (206, 226, 252), EDGE, 0.7))


# ---------------------------------------------------------------- the Office 2010 themes
#
# The four Office 2010 themes draw with the same drawing functions and a
# palette of their own each (every finished image passes through its look;
# the warm hover and pressed highlights and the red close-button faces stay):
#   Blue       pale blue and white (accent RGB(192,211,235), ink
#              RGB(30,57,91)): the blues lighter and calmer;
#   Silver     white and cool grey (accent RGB(233,235,238), borders
#              RGB(139,144,151)): the blues almost without saturation;
#   Black      charcoal with light ink (page RGB(117,117,117), accent
#              RGB(188,188,188)): the lightness turned over onto dark greys;
#   Release 1  neutral grey (accent RGB(205,205,205)): the blues greyed.
# An image all four (or several) themes load is drawn once, in the Blue look
# (the large ribbon button 29978 is the native theme's image, drawn there).
#
# Sizes the themes do not fix, chosen here:
#   scroll-bar buttons     21 x 64 (H, four cells of 16; Release 1 21 x 60,
#                          cells of 15) and 16 x 68 (V, four cells of 17),
#                          the first cell unused
#   grippers, glyphs       8 x 8 and 7 x 7; tracks and pressed pages 17 x 8
#   zoom-slider thumb      9 x 48 in the Black theme (three cells of 16)
#   MDI buttons' glyphs    13 x 12; spin arrows 7 x 10


def look_2010_blue(c):
    h, l, s = _hls(c)
    if _warm(h, s):
        return c
    if l < 0.45:
        return _rgb(0.59, l * 0.95, s * 0.6)
    return _rgb(0.59, min(0.99, 0.18 + 0.83 * l), s * 0.5)


def look_2010_silver(c):
    h, l, s = _hls(c)
    if _warm(h, s):
        return c
    if l < 0.45:
        return _rgb(0.6, l * 0.95, s * 0.15)
    return _rgb(0.6, min(0.995, 0.2 + 0.82 * l), s * 0.12)


def look_2010_black(c):
    h, l, s = _hls(c)
    if _warm(h, s):
        return c
    return _rgb(0.6, 0.16 + 0.62 * (1.0 - l), s * 0.04)


def look_2010_release1(c):
    h, l, s = _hls(c)
    if _warm(h, s):
        return c
    return _rgb(0.6, min(0.98, 0.06 + 0.95 * l), s * 0.05)


# The themes in the order of the id columns below, with their name tags.
THEMES_2010 = (("R1", look_2010_release1), ("BL", look_2010_blue), ("SV", look_2010_silver),
               ("BK", look_2010_black))

CLOSE_HOVER = Style((246, 170, 160), (232, 100, 86), (212, 64, 48), (164, 44, 34), 0.3)
CLOSE_PRESSED = Style((214, 96, 80), (188, 52, 38), (160, 36, 26), (120, 28, 20), 0.15)


def themed_2010(ids, name, w, h, cells, kinds, padding, what, draw, soft=False):
    """One image per theme: ids and kinds in the order Release 1, Blue,
    Silver, Black (None: that theme loads no such image; a kind given once
    serves all four); an id met before (one shared by two themes) is skipped."""
    if not isinstance(kinds, tuple):
        kinds = (kinds,) * 4
    seen = set()
    for (tag, look), id_, kind in zip(THEMES_2010, ids, kinds):
        if id_ is None or id_ in seen:
            continue
        seen.add(id_)
        image(id_, "IDB_EXT_2010_%s_%s" % (tag, name), w, h, cells, kind, padding, what, look, soft)(draw)


def shared_2010(id_, name, w, h, cells, kind, padding, what, draw, soft=False):
    image(id_, "IDB_EXT_2010_" + name, w, h, cells, kind, padding, what, look_2010_blue, soft)(draw)


# --- frame and caption buttons
themed_2010((29900, 28013, 28014, 28012), "FRAME_ACTIVE", 135, 40, 1, KEYED_BLACK1, (3, 4, 3, 2),
            "window frame, active; caption band 26 below the top padding", lambda cv: frame(cv, "active"))
themed_2010((29901, 28016, 28017, 28015), "FRAME_INACTIVE", 135, 40, 1, KEYED, (3, 4, 3, 2),
            "window frame, inactive", lambda cv: frame(cv, "inactive"))
themed_2010((29902, 28001, 28002, 28000), "NC_BUTTON_HOVER", 15, 16, 1, KEYED, (4, 4, 4, 4),
            "caption button under the mouse", lambda cv: face(cv, 0, 0, 15, 16, "hover", 2))
themed_2010((29903, 28007, 28008, 28006), "NC_BUTTON_PRESSED", 15, 16, 1, KEYED, (4, 4, 4, 4),
            "caption button pressed", lambda cv: face(cv, 0, 0, 15, 16, "pressed", 2))
themed_2010((29904, 28004, 28005, 28003), "NC_CLOSE_BUTTON_HOVER", 13, 16, 1, KEYED, (4, 4, 4, 4),
            "close button under the mouse, red", lambda cv: face(cv, 0, 0, 13, 16, CLOSE_HOVER, 2))
themed_2010((29905, 28010, 28011, 28009), "NC_CLOSE_BUTTON_PRESSED", 13, 16, 1, KEYED, (4, 4, 4, 4),
            "close button pressed, dark red", lambda cv: face(cv, 0, 0, 13, 16, CLOSE_PRESSED, 2))
# Black's caption is charcoal and its hover and pressed faces stay warm and
# light: its look would turn the dark ink light on those faces too, and
# leave the glyphs' half-transparent edges too close to the charcoal. Its
# rows are drawn in inks of their own, each at least 3:1 (its edges too)
# against what lies behind it: light on the active and the inactive
# caption, dark on the faces; the disabled row stays dim.
NC_ROWS_2010_BLACK = [(232, 234, 237), (16, 16, 18), (8, 8, 10), (196, 198, 202), (118, 118, 119)]


def _identity_look(c):
    return c


for _ids, _name, _g in (((29910, 28185, 28186, 28184), "CLOSE", G_CLOSE),
                        ((29909, 28188, 28189, 28187), "MAXIMIZE", G_MAX),
                        ((29908, 28194, 28195, 28193), "RESTORE", G_RESTORE),
                        ((29907, 28191, 28192, 28190), "MINIMIZE", G_MIN)):
    _rows = _g if _name != "MINIMIZE" else ["", "", "", "", ""] + _g
    themed_2010(_ids, "NC_GLYPH_" + _name, 13, 60, 5, PREMULTIPLIED, (0, 0, 0, 0),
                "caption glyph rows of 13 x 12: normal, hover, pressed, inactive, disabled",
                nc_glyph(_rows, 13, 12), True)
    # the last one made is Black's
    assert IMAGES[-1].name.startswith("IDB_EXT_2010_BK_")
    IMAGES[-1].draw, IMAGES[-1].look = nc_glyph(_rows, 13, 12, NC_ROWS_2010_BLACK), _identity_look
shared_2010(29906, "NC_GLYPH_HELP", 13, 60, 5, STRAIGHT, (0, 0, 0, 0),
            "caption help glyph rows of 13 x 12: normal, hover, pressed, inactive, disabled",
            nc_glyph(G_HELP, 13, 12), True)
# Black's own help glyph, in its caption inks.
image(29952, "IDB_EXT_2010_BK_NC_GLYPH_HELP", 13, 60, 5, STRAIGHT, (0, 0, 0, 0),
      "caption help glyph rows of 13 x 12 on the charcoal caption: normal, hover, pressed, inactive, disabled",
      _identity_look, True)(nc_glyph(G_HELP, 13, 12, NC_ROWS_2010_BLACK))

# --- dock site, status bar
themed_2010((None, 28181, 28182, 28183), "DOCK_SITE", 356, 256, 1, PALETTE, (0, 0, 0, 0),
            "dock-site picture, stretched over the whole dock site", dock_site)
themed_2010((29912, 28071, 28072, 28070), "STATUS_BAR", 4, 23, 1, PLAIN, (0, 2, 0, 1), "status bar background",
            lambda cv: status(cv, (240, 246, 253), (214, 230, 250), (150, 181, 222)))
themed_2010((29911, 28068, 28069, 28067), "STATUS_BAR_RIGHT", 4, 23, 1, PLAIN, (0, 2, 0, 1),
            "status bar, right group", lambda cv: status(cv, (226, 238, 254), (199, 221, 250), (117, 155, 205)))
themed_2010((29913, 28074, 28075, 28073), "STATUS_BAR_SEPARATOR", 3, 23, 1, PLAIN, (0, 0, 0, 0),
            "status pane separator", status_sep)

# --- tabs: four cells of 23 (hover, selected, selected and hovered, pressed)
# Release 1 takes the selected look from its first cell and the hover look
# from its second (its part indexes are the other way round), and its tabs
# are wider: 19 columns.
TAB_CELLS_2010 = ["hover", "selected", "selected_hover", "pressed"]
TAB_CELLS_2010_R1 = ["selected", "hover", "selected_hover", "pressed"]
themed_2010((29937, 28142, 28145, 28148), "TAB_ITEM", 13, 92, 4, (PLAIN, PREMULTIPLIED, PREMULTIPLIED, PREMULTIPLIED),
            (4, 3, 4, 3), "tab item, tabs on top: hover, selected, selected and hovered, pressed",
            lambda cv: tab_item(cv, False, TAB_CELLS_2010, 23))
IMAGES[-4].w = 19
IMAGES[-4].what = "tab item, tabs on top: selected, hover, selected and hovered, pressed"
IMAGES[-4].draw = lambda cv: tab_item(cv, False, TAB_CELLS_2010_R1, 23)
themed_2010((29981, 28144, 28147, 28150), "TAB_ITEM_ALT", 13, 92, 4,
            (PLAIN, PREMULTIPLIED, PREMULTIPLIED, PREMULTIPLIED), (4, 3, 4, 3),
            "tab item, warm highlight set, same cells", lambda cv: tab_item(cv, True, TAB_CELLS_2010, 23))
IMAGES[-4].w = 19
IMAGES[-4].draw = lambda cv: tab_item(cv, True, TAB_CELLS_2010_R1, 23)
themed_2010((28222, 28221, 28222, 28220), "TAB_AREA", 78, 89, 1, PREMULTIPLIED, (3, 3, 3, 3),
            "tab area and page background", tab_area)
# 28222 serves Release 1 and Silver: drawn in the Silver look, which reads on both.
IMAGES[-3].look, IMAGES[-3].name = look_2010_silver, "IDB_EXT_2010_R1_SV_TAB_AREA"


def tab_line_2010(cv):
    for y in range(cv.h):
        a = min(1.0, min(y, cv.h - 1 - y) / 4.0)
        if a > 0:
            cv.set(0, y, (141, 178, 227), int(round(a * 255)))
            cv.set(1, y, WHITE, int(round(a * 255)))


def tab_line_2010_plain(cv):
    for y in range(2, cv.h - 2):
        cv.set(0, y, (141, 178, 227))
        cv.set(1, y, WHITE)


themed_2010((29938, None, None, None), "TAB_AREA_LINE", 2, 23, 1, STRAIGHT, (0, 2, 0, 2),
            "two-pixel edge line of the tab area, fading at both ends", tab_line_2010)
themed_2010((None, 28143, 28146, 28149), "TAB_AREA_LINE", 2, 23, 1, PLAIN, (0, 2, 0, 2),
            "two-pixel edge line of the tab area", tab_line_2010_plain)

# --- check box, radio button, menu items (shared)
shared_2010(29935, "CHECK_BOX", 13, 156, 12, PLAIN, (0, 0, 0, 0),
            "check box: unchecked, checked, indeterminate; each normal, hover, pressed, disabled", check_box)
shared_2010(29936, "RADIO_BUTTON", 13, 104, 8, PLAIN, (0, 0, 0, 0),
            "radio button: unchecked, checked; each normal, hover, pressed, disabled", radio)
for _id, _name, _w, _h, _arrow, _pad in ((29944, "LARGE", 92, 176, False, (3, 3, 3, 3)),
                                         (29945, "LARGE_ARROW", 14, 176, True, (1, 3, 3, 3)),
                                         (29946, "SMALL", 41, 88, False, (3, 3, 3, 3)),
                                         (29947, "SMALL_ARROW", 14, 88, True, (1, 3, 3, 3))):
    shared_2010(_id, "MENU_ITEM_" + _name, _w, _h, 4, PLAIN, _pad,
                "menu item highlight: none, highlighted, open or pressed, disabled",
                (lambda a: lambda cv: menu_item(cv, a))(_arrow))
shared_2010(29943, "MENU_SUB_ARROW", 4, 7, 1, PLAIN, (0, 0, 0, 0), "sub-menu arrow", menu_sub_arrow)
shared_2010(29941, "MENU_CHECK_MARK", 16, 32, 2, PLAIN, (1, 1, 1, 1), "menu check mark: enabled, disabled",
            menu_check)


def menu_check_bk_2010(cv):
    face(cv, 0, 0, 16, 16, Style((255, 247, 222), (255, 231, 164), (255, 215, 120), (219, 172, 86), 0.4), 1)
    face(cv, 0, 16, 16, 16, "disabled", 1)


shared_2010(29942, "MENU_CHECK_BKGND", 16, 32, 2, PLAIN, (1, 1, 1, 1),
            "box behind a checked item's mark: enabled, disabled", menu_check_bk_2010)

# --- pane items (shared): with a border 32 x 32, without 30 x 30
PANE_2010 = (("NORMAL", None), ("HOVER", "hover"), ("PRESSED", "pressed"), ("SELECTED", "checked"),
             ("SELECTED_HOVER", "checked_hover"))
for (_name, _st), _id, _alt in zip(PANE_2010, (28202, 28201, 28203, 28205, 28204), (28197, 28196, 28198, 28200, 28199)):
    shared_2010(_id, "PANE_ITEM_" + _name, 32, 32, 1, PLAIN, (0, 2, 0, 2), "pane item with a border, " + _name.lower(),
                (lambda s: lambda cv: face(cv, 0, 0, 32, 32, s or "normal", 2))(_st))
    shared_2010(_alt, "PANE_ITEM_ALT_" + _name, 30, 30, 1, PLAIN, (0, 0, 0, 0),
                "pane item without a border, " + _name.lower(),
                (lambda s: lambda cv: face(cv, 0, 0, 30, 30, s or "normal", 2, border=s is not None))(_st))

# --- combo box, zoom slider, scroll bars
themed_2010((29948, 28082, 28083, 28084), "COMBO_BUTTON", 15, 95, 5, PREMULTIPLIED, (3, 3, 3, 3),
            "combo drop button with its arrow: normal, hover, pressed, disabled, dropped", combo_button)


def zoom_button_2010(glyph, d):
    def draw(cv):
        for i, st in enumerate(ZOOM_STATES):
            disc(cv, (cv.w - d) // 2, i * cv.w + (cv.w - d) // 2, d, st, soft=True)
            centred(cv, 0, i * cv.w, cv.w, cv.w, glyph, INK)
    return draw


def zoom_thumb_2010(states):
    def draw(cv):
        ch = cv.h // len(states)
        for i, st in enumerate(states):
            face(cv, 0, i * ch, cv.w, ch, st, 1)
    return draw


themed_2010((29915, 28085, 28088, 28091), "ZOOM_IN", 18, 54, 3, PREMULTIPLIED, (0, 0, 0, 0),
            "zoom slider second button (+): normal, hover, pressed", zoom_button_2010(G_PLUS, 15), True)
themed_2010((29914, 28086, 28089, 28092), "ZOOM_OUT", 18, 54, 3, PREMULTIPLIED, (0, 0, 0, 0),
            "zoom slider first button (-): normal, hover, pressed", zoom_button_2010(G_MINUS, 15), True)
themed_2010((29916, 28087, 28090, None), "ZOOM_THUMB", 11, 30, 2, PREMULTIPLIED, (0, 0, 0, 0),
            "zoom slider thumb (horizontal slider): hover, pressed", zoom_thumb_2010(["hover", "pressed"]), True)
themed_2010((None, None, None, 28093), "ZOOM_THUMB", 9, 48, 3, PREMULTIPLIED, (0, 0, 0, 0),
            "zoom slider thumb (horizontal slider): hover, pressed, normal",
            zoom_thumb_2010(["hover", "pressed", "normal"]), True)

SCROLL_CELLS_2010 = ["normal", "normal", "hover", "pressed"]
for _ids, _name, _what in (((None, 28104, 28118, 28132), "SCROLL_BUTTONS_H", "first set"),
                           ((None, 28105, 28119, 28133), "SCROLL_BUTTONS_H_2", "second set")):
    themed_2010(_ids, _name, 21, 64, 4, PLAIN, (5, 3, 5, 3),
                "horizontal scroll-bar arrows and thumb, %s: unused, normal, hover, pressed" % _what,
                ribbon_cells(SCROLL_CELLS_2010, radius=1))
for _ids, _name, _what in (((29927, None, None, None), "SCROLL_BUTTONS_H", "first set"),
                           ((29928, None, None, None), "SCROLL_BUTTONS_H_2", "second set")):
    themed_2010(_ids, _name, 21, 60, 4, PLAIN, (5, 3, 5, 3),
                "horizontal scroll-bar arrows and thumb, %s: unused, normal, hover, pressed" % _what,
                ribbon_cells(SCROLL_CELLS_2010, radius=1))
for _ids, _name, _what in (((29929, 28106, 28120, 28134), "SCROLL_BUTTONS_V", "first set"),
                           ((29930, 28107, 28121, 28135), "SCROLL_BUTTONS_V_2", "second set")):
    themed_2010(_ids, _name, 16, 68, 4, PLAIN, (3, 5, 3, 5),
                "vertical scroll-bar arrows and thumb, %s: unused, normal, hover, pressed" % _what,
                ribbon_cells(SCROLL_CELLS_2010, radius=1))
# Grippers: the first set's pair is shared by the three Release 2 themes.
themed_2010((29923, 28212, 28212, 28212), "SCROLL_GRIPPER_H", 8, 8, 1, PLAIN, (0, 0, 0, 0),
            "grip lines of a horizontal thumb", r1_gripper(False))
themed_2010((29924, 28211, 28211, 28211), "SCROLL_GRIPPER_V", 8, 8, 1, PLAIN, (0, 0, 0, 0),
            "grip lines of a vertical thumb", r1_gripper(True))
themed_2010((None, 28100, 28114, 28128), "SCROLL_GRIPPER_H_2", 8, 8, 1, PLAIN, (0, 0, 0, 0),
            "grip lines of a horizontal thumb, second set", r1_gripper(False))
themed_2010((None, 28101, 28115, 28129), "SCROLL_GRIPPER_V_2", 8, 8, 1, PLAIN, (0, 0, 0, 0),
            "grip lines of a vertical thumb, second set", r1_gripper(True))
# Arrow glyphs: first (up), first disabled, second (down), second disabled.
for _ids, _tag in (((29920, 28210, 28210, 28210), ""), ((None, 28097, 28111, 28125), "_2")):
    for _k, (_name, _dir, _ink) in enumerate((("UP", "u", INK), ("UP_DISABLED", "u", GREY_INK),
                                              ("DOWN", "d", INK), ("DOWN_DISABLED", "d", GREY_INK))):
        themed_2010(tuple(None if i is None else i - _k for i in _ids), "SCROLL_GLYPH_%s%s" % (_name, _tag), 7, 7, 1,
                    PLAIN, (0, 0, 0, 0), "scroll-bar arrow glyph, %s" % _name.lower().replace("_", " "),
                    arrow_glyph(_dir, _ink))
for _ids, _name, _what, _colours in (
        ((29922, 28099, 28113, 28127), "SCROLL_TRACK", "track, first set", ((206, 222, 243), (232, 240, 251))),
        ((29926, 28103, 28117, 28131), "SCROLL_PAGE_PRESSED", "pressed page area, first set",
         ((170, 196, 232), (192, 214, 244))),
        ((29921, 28098, 28112, 28126), "SCROLL_TRACK_2", "track, second set", ((224, 232, 242), (246, 249, 253))),
        ((29925, 28102, 28116, 28130), "SCROLL_PAGE_PRESSED_2", "pressed page area, second set",
         ((196, 212, 234), (214, 228, 246)))):
    themed_2010(_ids, _name, 17, 8, 1, PLAIN, (2, 2, 2, 2), "scroll-bar " + _what, track(*_colours))

# --- push buttons (shared): six cells of 43
PUSH_2010 = ["normal", "hover", "pressed", "default", "disabled", "light"]
for _id, _name, _w, _corners in ((29951, "PUSH_BUTTON", 20, None),
                                 (29949, "PUSH_BUTTON_SPLIT_MAIN", 16, {"rt": 0, "rb": 0}),
                                 (29950, "PUSH_BUTTON_SPLIT_ARROW", 9, {"lt": 0, "lb": 0})):
    shared_2010(_id, _name, _w, 258, 6, PLAIN, (3, 3, 3, 3),
                "push button: normal, hover, pushed, default, disabled, other part active",
                ribbon_cells(PUSH_2010, _corners))


# --- ribbon: tab row, groups, separators
def tab_row_2010(cv):
    for y in range(cv.h):
        c = mix((250, 252, 255), (223, 235, 250), y / (cv.h - 1.0))
        for x in range(cv.w):
            cv.set(x, y, (154, 186, 226) if y == cv.h - 1 else c)


themed_2010((29986, 29986, 29986, 28206), "RIBBON_TAB_ROW", 140, 36, 1, PLAIN, (35, 0, 35, 36),
            "band of the ribbon's tab row (on glass)", tab_row_2010)
# 29986 serves Release 1, Blue and Silver: drawn in the Blue look.
IMAGES[-2].look, IMAGES[-2].name = look_2010_blue, "IDB_EXT_2010_RIBBON_TAB_ROW"
def ribbon_page_2010(cv):
    """The page body: its sides are one pixel wide, so every column between
    them is the same (the page stretches them across its width); a light top
    line, a vertical gradient, square corners."""
    style = Style((252, 253, 255), (240, 246, 254), (226, 237, 252), (172, 200, 236))
    for y in range(cv.h):
        fill = style.fill(y / (cv.h - 1.0))
        for x in range(cv.w):
            edge = x in (0, cv.w - 1) or y in (0, cv.h - 1)
            cv.set(x, y, style.border if edge else WHITE if y == 1 else fill)


themed_2010((29960, 28043, 28044, 28042), "RIBBON_GROUP", 32, 88, 1, PLAIN, (1, 1, 1, 1), "page body of the ribbon",
            ribbon_page_2010)
for _ids, _name, _w, _hover in (((29965, 28040, 28041, 28039), "RIBBON_GROUP_CAPTION", 8, False),
                                ((29964, 28037, 28038, 28036), "RIBBON_GROUP_CAPTION_HOVER", 42, True)):
    themed_2010(_ids, _name, _w, 88, 1, PLAIN, (2, 6, 4, 2),
                "expanded ribbon group with its caption band" + (", hovered" if _hover else ""),
                (lambda hv: lambda cv: group_frame(cv, hv))(_hover))
for _ids, _name, _w, _st in (((29962, 28031, 28032, 28030), "NORMAL", 8, "group"),
                             ((29961, 28028, 28029, 28027), "HOVER", 42, "hover"),
                             ((29963, 28034, 28035, 28033), "PRESSED", 8, "pressed")):
    themed_2010(_ids, "RIBBON_GROUP_COLLAPSED_" + _name, _w, 88, 1, PLAIN, (2, 6, 4, 2),
                "collapsed ribbon group (a button), " + _name.lower(),
                (lambda s: lambda cv: group_frame(cv, False, s))(_st))
for _ids, _name, _st in (((29987, 28022, 28023, 28021), "NORMAL", "group"),
                         ((29988, 28019, 28020, 28018), "HOVER", "hover"),
                         ((29989, 28025, 28026, 28024), "PRESSED", "pressed")):
    themed_2010(_ids, "RIBBON_GROUP_QATB_" + _name, 10, 20, 1, (PREMULTIPLIED, KEYED, KEYED, KEYED), (0, 0, 0, 0),
                "group shown on the quick access bar, " + _name.lower(),
                (lambda s: lambda cv: face(cv, 0, 0, 10, 20, s, 2))(_st))


def sep_2010(vertical):
    def draw(cv):
        n = cv.h if vertical else cv.w
        for k in range(n):
            t = min(1.0, (min(k, n - 1 - k) + 1) / 6.0)
            for j, c in ((0, mix((226, 237, 252), (154, 186, 226), t)), (1, mix((240, 246, 254), WHITE, t))):
                if vertical:
                    cv.set(j, k, c)
                else:
                    cv.set(k, j, c)
    return draw


themed_2010((29966, 28136, 28138, 28140), "RIBBON_SEPARATOR_H", 30, 3, 1, KEYED, (0, 0, 0, 0),
            "horizontal ribbon separator", sep_2010(False))
themed_2010((29967, 28137, 28139, 28141), "RIBBON_SEPARATOR_V", 3, 30, 1, KEYED, (0, 0, 0, 0),
            "vertical ribbon separator", sep_2010(True))

# --- quick access bar, file button, launcher, galleries
QATB_BELOW_2010 = Style((246, 250, 255), (233, 242, 254), (219, 233, 251), (154, 186, 226), 0.7)


def qatb_below_strip_2010(cv):
    """Release 1 and Silver stretch the band's columns edge to edge (no side
    padding): every column is the same, a top and bottom line and the
    gradient between, so the band stays one piece at any width."""
    for y in range(cv.h):
        c = QATB_BELOW_2010.border if y in (0, cv.h - 1) else WHITE if y == 1 else \
            QATB_BELOW_2010.fill((y - 1) / (cv.h - 2.0))
        for x in range(cv.w):
            cv.set(x, y, c)


themed_2010((None, 28217, None, 28219), "QATB_BELOW", 27, 26, 1, PLAIN, (2, 2, 2, 2),
            "band of the quick access bar below the ribbon",
            lambda cv: face(cv, 0, 0, 27, 26, QATB_BELOW_2010, 2))
themed_2010((28216, None, 28218, None), "QATB_BELOW", 27, 26, 1, PLAIN, (0, 1, 0, 1),
            "band of the quick access bar below the ribbon, one piece across its width", qatb_below_strip_2010)
themed_2010((29968, 28151, 28152, 28153), "QATB_EXPAND", 13, 88, 4, PREMULTIPLIED, (3, 3, 3, 3),
            "quick-access customize button with its glyph: normal, hover, pressed, open", qatb_expand)

FILE_2010 = [Style((92, 150, 226), (48, 110, 196), (36, 92, 176), (30, 70, 140), 0.3),
             Style((120, 172, 238), (70, 132, 214), (52, 112, 196), (36, 84, 156), 0.35),
             Style((40, 96, 176), (30, 80, 156), (24, 66, 136), (20, 54, 112), 0.15)]


def file_button_2010(cv):
    for i, st in enumerate(FILE_2010):
        face(cv, 0, i * 24, 56, 24, st, 2, open_sides="b")


# The file button keeps its blue in every theme (its look is none).
image(29985, "IDB_EXT_2010_RIBBON_FILE_BUTTON", 56, 72, 3, STRAIGHT, (0, 0, 0, 0),
      "file (application) button, a tab carrying white text: normal, hover, pressed", None, True)(file_button_2010)


def launcher_2010(cv):
    for i, st in enumerate([None, "hover", "pressed"]):
        if st:
            face(cv, 0, i * 14, 15, 14, st, 1)
        centred(cv, 0, i * 14, 15, 14, G_LAUNCHER, (65, 115, 175))


themed_2010((29969, 28163, 28164, 28165), "RIBBON_LAUNCHER", 15, 42, 3, PREMULTIPLIED, (2, 2, 2, 2),
            "group dialog launcher with its glyph: normal, hover, pressed", launcher_2010)


def gallery_button_2010(ch, glyph):
    def draw(cv):
        for i, st in enumerate(["normal", "hover", "pressed", "disabled"]):
            face(cv, 0, i * ch, 15, ch, st, 1, corners={"lt": 0, "lb": 0})
            centred(cv, 0, i * ch, 15, ch, glyph, GREY_INK if st == "disabled" else INK)
    return draw


themed_2010((29972, 28156, 28159, 28162), "GALLERY_SCROLL_UP", 15, 84, 4, PREMULTIPLIED, (0, 0, 0, 0),
            "in-ribbon gallery, scroll up: normal, hover, pressed, disabled", gallery_button_2010(21, triangle("u", 5)))
themed_2010((29970, 28154, 28157, 28160), "GALLERY_SCROLL_DOWN", 15, 76, 4, PREMULTIPLIED, (0, 0, 0, 0),
            "in-ribbon gallery, scroll down: normal, hover, pressed, disabled",
            gallery_button_2010(19, triangle("d", 5)))
themed_2010((29971, 28155, 28158, 28161), "GALLERY_MORE", 15, 80, 4, PREMULTIPLIED, (0, 0, 0, 0),
            "in-ribbon gallery, whole gallery: normal, hover, pressed, disabled", gallery_button_2010(20, G_MORE))
shared_2010(29974, "DROP_DOWN_ARROW", 5, 4, 1, KEYED, (0, 0, 0, 0), "small drop-down arrow", drop_arrow)
shared_2010(29973, "TEXT_FIELD_BUTTON", 15, 100, 5, PREMULTIPLIED, (2, 2, 2, 2),
            "text-field drop button (the arrow is drawn apart): normal, light hover, hover, pressed, disabled",
            text_field_button)

# --- ribbon buttons (shared; the large button 29978 is the native theme's)
RIBBON_2010 = ["hover", "pressed", "checked", "checked_hover", "pressed", "light", "disabled", "normal"]
shared_2010(29975, "RIBBON_TOOL_GROUP", 20, 176, 8, PREMULTIPLIED, (3, 3, 3, 3),
            "tool-group member: eight states of 20 x 22", ribbon_cells(RIBBON_2010))
shared_2010(29976, "RIBBON_BUTTON", 18, 176, 8, PREMULTIPLIED, (3, 3, 3, 3),
            "small ribbon button, main part: eight states", ribbon_cells(RIBBON_2010, {"rt": 0, "rb": 0}))
shared_2010(29977, "RIBBON_BUTTON_DROP_DOWN", 17, 176, 8, PREMULTIPLIED, (3, 3, 3, 3),
            "small ribbon button, drop-down part: eight states", ribbon_cells(RIBBON_2010, {"lt": 0, "lb": 0}))
shared_2010(29980, "RIBBON_LARGE_SPLIT_TOP", 43, 273, 7, PREMULTIPLIED, (4, 4, 4, 4),
            "large split button, upper part: seven states of 39", ribbon_cells(RIBBON_2010[:7], {"lb": 0, "rb": 0}, 3))
shared_2010(29979, "RIBBON_LARGE_SPLIT_BOTTOM", 43, 189, 7, PREMULTIPLIED, (4, 4, 4, 4),
            "large split button, lower part: seven states of 27",
            ribbon_cells(RIBBON_2010[:7], {"lt": 0, "rt": 0}, 3))


def divider_v_2010(colour):
    def draw(cv):
        for y in range(cv.h):
            t = min(1.0, min(y, cv.h - 1 - y) / 4.0)
            cv.set(0, y, colour, int(round(255 * t)))
            cv.set(1, y, WHITE, int(round(255 * t)))
    return draw


themed_2010((29983, 28167, 28169, 28171), "RIBBON_DIVIDER_V", 2, 18, 1, PREMULTIPLIED, (0, 3, 0, 3),
            "divider in a split button", divider_v_2010((219, 180, 98)))
themed_2010((29982, 28166, 28168, 28170), "RIBBON_DIVIDER_V_PUSHED", 2, 18, 1, PREMULTIPLIED, (0, 3, 0, 3),
            "divider in a split button, pushed", divider_v_2010((190, 128, 60)))

# --- popup menus, size gripper, spin buttons
themed_2010((29939, 28175, 28177, 28179), "POPUP_MENU_BORDER", 12, 12, 1, KEYED, (3, 3, 3, 3),
            "popup menu frame, open centre", popup_border)


def menu_caption_2010(cv):
    for y in range(cv.h):
        c = mix((233, 241, 252), (207, 225, 250), y / (cv.h - 1.0))
        c = WHITE if y == 0 else (154, 186, 226) if y == cv.h - 1 else c
        for x in range(cv.w):
            cv.set(x, y, c)


themed_2010((29940, 28176, 28178, 28180), "MENU_CAPTION", 8, 24, 1, PLAIN, (0, 2, 0, 2), "popup menu caption band",
            menu_caption_2010)
themed_2010((29990, 28213, 28214, 28215), "POPUP_MENU_FRAME", 56, 390, 1, KEYED, (6, 6, 6, 29),
            "application-menu frame: top band 6, bottom band 29, open centre", lambda cv: popup_frame(cv, 6, 6, 29))
themed_2010((29984, 28172, 28173, 28174), "SIZE_GRIPPER", 11, 11, 1, KEYED, (0, 0, 0, 0), "size gripper",
            size_gripper)
shared_2010(29931, "SPIN_ARROW_DOWN", 7, 10, 1, KEYED, (0, 0, 0, 0), "spin arrow down, magenta ground", spin_down)
shared_2010(29932, "SPIN_ARROW_UP", 7, 10, 1, KEYED, (0, 0, 0, 0), "spin arrow up, magenta ground", spin_up)
shared_2010(29933, "SPIN_BUTTON_UP", 17, 30, 3, PLAIN, (2, 2, 2, 2), "upper spin button: normal, hover, pressed",
            ribbon_cells(["normal", "hover", "pressed"], {"lb": 0, "rb": 0}, 1))
shared_2010(29934, "SPIN_BUTTON_DOWN", 17, 30, 3, PLAIN, (2, 2, 2, 2), "lower spin button: normal, hover, pressed",
            ribbon_cells(["normal", "hover", "pressed"], {"lt": 0, "rt": 0}, 1))

# --- glyphs of a maximized MDI child's buttons on the ribbon (shared)
for _id, _name, _g in ((29991, "MINIMIZE", ["", "", "", "", "", ""] + G_MIN), (29992, "RESTORE", G_RESTORE),
                       (29993, "CLOSE", G_CLOSE)):
    shared_2010(_id, "MDI_GLYPH_" + _name, 13, 12, 1, STRAIGHT, (0, 0, 0, 0),
                "glyph of the MDI %s button on the ribbon" % _name.lower(),
                (lambda g: lambda cv: centred(cv, 0, 0, 13, 12, g, INK))(_g), True)


# ---------------------------------------------------------------- dark themes' inks
#
# The dark themes (Office 2007 Obsidian, Office 2010 Black) keep dark ink on
# some parts and light ink on others. An image (or a cell, or a band of rows)
# that carries dark ink gets a light-grey look in the theme's hue, one that
# carries light ink a dark one; warm highlights under light ink are darkened
# into amber. Each reaches a contrast of 4.5:1 with its ink under the label.

def _light_grey(hue, sat):
    def look(c):
        h, l, s = _hls(c)
        if _warm(h, s):
            return c
        return _rgb(hue, 0.60 + 0.32 * l, s * sat)
    return look


def _dark_warm(base):
    def look(c):
        h, l, s = _hls(c)
        if _warm(h, s):
            return _rgb(h, 0.05 + 0.20 * l, s * 0.75)
        return base(c)
    return look


class RowLooks:
    """A look per band of rows: [(first row, end row, look)], rows outside
    every band keep the colour."""

    def __init__(self, bands):
        self.bands = bands

    def at(self, y):
        for y0, y1, look in self.bands:
            if y0 <= y < y1:
                return look
        return None


def cell_looks(ch, looks):
    return RowLooks([(i * ch, (i + 1) * ch, lk) for i, lk in enumerate(looks)])


OB_LIGHT, OB_DARK = _light_grey(0.58, 0.10), _dark_warm(look_obsidian)
BK_LIGHT, BK_DARK = _light_grey(0.60, 0.04), _dark_warm(look_2010_black)
DARK_THEME_LOOKS = {
    # Obsidian: black ribbon text on its groups (the caption band, in white,
    # stays dark); white text on hovered and pressed tabs, black on selected.
    29368: RowLooks([(0, 85 - 17, OB_LIGHT), (85 - 17, 85, look_obsidian)]),
    29364: RowLooks([(0, 85 - 17, OB_LIGHT), (85 - 17, 85, look_obsidian)]),
    29356: OB_LIGHT, 29352: OB_LIGHT, 29360: OB_LIGHT,
    29502: cell_looks(24, [look_obsidian, OB_DARK, OB_DARK, OB_LIGHT, OB_LIGHT]),
    29505: cell_looks(24, [look_obsidian, OB_DARK, OB_DARK, OB_LIGHT, OB_LIGHT]),
    # Black: dark ribbon text and captions on its groups and the menu caption;
    # light text on hovered and pressed tabs, dark on selected ones.
    28039: BK_LIGHT, 28036: BK_LIGHT, 28030: BK_LIGHT, 28027: BK_LIGHT, 28033: BK_LIGHT,
    28180: BK_LIGHT,
    # The page body the groups stand on, as light as they are across the
    # page's whole width.
    28042: BK_LIGHT,
    28148: cell_looks(23, [BK_DARK, BK_LIGHT, BK_LIGHT, BK_DARK]),
    28150: cell_looks(23, [BK_DARK, BK_LIGHT, BK_LIGHT, BK_DARK]),
}
for _img in IMAGES:
    if _img.id in DARK_THEME_LOOKS:
        _img.look = DARK_THEME_LOOKS[_img.id]

# Office 2007 Release 1 puts its group captions at the top, in near-white
# ink with a black shadow: its group images carry the band at the top, dark.
R1_BAND = _dark_warm(lambda c: _rgb(0.62, 0.16 + 0.16 * _hls(c)[1], _hls(c)[2] * 0.32))
for _id, _hover in ((29366, False), (29362, True)):
    _img = by_id(_id)
    _img.draw = (lambda hv: lambda cv: group_frame(cv, hv, band_at_top=True))(_hover)
    _img.look = RowLooks([(0, 17, R1_BAND), (17, _img.h, R1)])


# ---------------------------------------------------------------- writing

def bmp_bytes(cv, kind):
    bits = BITS[kind]
    w, h = cv.w, cv.h
    palette = b""
    rows = []
    if bits == 8:
        colours = sorted({p[:3] for row in cv.px for p in row})
        index = {c: i for i, c in enumerate(colours)}
        palette = b"".join(bytes((c[2], c[1], c[0], 0)) for c in colours)
        for y in range(h - 1, -1, -1):
            rows.append(bytes(index[p[:3]] for p in cv.px[y]))
    else:
        for y in range(h - 1, -1, -1):
            row = bytearray()
            for p in cv.px[y]:
                r, g, b, a = p
                if bits == 24:
                    r, g, b = KEY_OF[kind] if a == 0 else (r, g, b)
                    row += bytes((b, g, r))
                else:
                    if kind == PREMULTIPLIED:
                        r, g, b = (int(round(c * a / 255.0)) for c in (r, g, b))
                    elif a == 0:
                        r, g, b = 0, 0, 0
                    row += bytes((b, g, r, a))
            rows.append(bytes(row))
    stride = ((w * bits + 31) // 32) * 4
    data = b"".join(r + b"\0" * (stride - len(r)) for r in rows)
    ncolours = len(palette) // 4
    header = struct.pack("<IiiHHIIiiII", 40, w, h, 1, bits, 0, len(data), 2835, 2835, ncolours, 0)
    offset = 14 + len(header) + len(palette)
    return struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset) + header + palette + data


def read_bmp(data):
    """Reads back what bmp_bytes wrote: (width, height, bits, pixels[y][x] as (r,g,b,a))."""
    magic, size, _, _, offset = struct.unpack_from("<2sIHHI", data, 0)
    hs, w, h, planes, bits, comp, _, _, _, ncol, _ = struct.unpack_from("<IiiHHIIiiII", data, 14)
    assert magic == b"BM" and size == len(data) and hs == 40 and planes == 1 and comp == 0 and h > 0
    palette = [struct.unpack_from("<BBBB", data, 54 + 4 * i) for i in range(ncol)]
    stride = ((w * bits + 31) // 32) * 4
    px = []
    for y in range(h):
        base = offset + (h - 1 - y) * stride
        row = []
        for x in range(w):
            if bits == 8:
                b, g, r, _ = palette[data[base + x]]
                row.append((r, g, b, 255))
            elif bits == 24:
                b, g, r = data[base + 3 * x:base + 3 * x + 3]
                row.append((r, g, b, 255))
            else:
                b, g, r, a = data[base + 4 * x:base + 4 * x + 4]
                row.append((r, g, b, a))
        px.append(row)
    return w, h, bits, ncol, px


def verify(img, cv, data):
    check(cv.w == img.w and cv.h == img.h, img, "canvas size changed")
    check(img.h % img.cells == 0, img, "height %d is not %d equal cells" % (img.h, img.cells))
    l, t, r, b = img.padding
    cell_h = img.h // img.cells
    check(l + r <= img.w and t + b <= cell_h, img,
          "padding %r does not fit a %dx%d cell" % (img.padding, img.w, cell_h))
    w, h, bits, ncol, px = read_bmp(data)
    check((w, h) == (img.w, img.h), img, "written as %dx%d, expected %dx%d" % (w, h, img.w, img.h))
    check(bits == BITS[img.kind], img, "written with %d bits, expected %d" % (bits, BITS[img.kind]))
    transparent = 0
    for y in range(h):
        for x in range(w):
            src = cv.px[y][x]
            r, g, b_, a = px[y][x]
            if img.kind in KEY_OF:
                key = KEY_OF[img.kind]
                check(src[3] in (0, 255), img, "pixel (%d,%d) is half transparent in a keyed image" % (x, y))
                is_key = (r, g, b_) == key
                check(is_key == (src[3] == 0), img,
                      "pixel (%d,%d): the key colour must be exactly on the transparent pixels" % (x, y))
                if img.kind == KEYED_BLACK1:
                    check((r, g, b_) != MAGENTA, img, "magenta in the RGB(1,1,1)-keyed image at (%d,%d)" % (x, y))
            elif img.kind == PALETTE:
                check(ncol <= 256, img, "more than 256 colours")
            else:
                check((r, g, b_) != MAGENTA or a == 0, img, "magenta pixel at (%d,%d) in an alpha image" % (x, y))
                if a == 0:
                    check((r, g, b_) == (0, 0, 0), img, "transparent pixel (%d,%d) is not (0,0,0,0)" % (x, y))
                if img.kind == PREMULTIPLIED:
                    check(max(r, g, b_) <= a, img, "pixel (%d,%d) is not premultiplied" % (x, y))
                if img.kind == PLAIN:
                    check(a in (0, 255), img, "pixel (%d,%d) has partial alpha %d in a plain image" % (x, y, a))
            transparent += src[3] == 0
    check(transparent < w * h, img, "nothing drawn")


def main():
    ids = set()
    rows = []
    for img in sorted(IMAGES, key=lambda i: i.id):
        check(img.id not in ids, img, "id used twice")
        ids.add(img.id)
        cv = Canvas(img.w, img.h)
        img.draw(cv)
        if img.soft:
            soften(cv)
        if img.look:
            recolour(cv, img.look, img.kind)
        if img.kind in KEY_OF:
            binarise(cv)
        data = bmp_bytes(cv, img.kind)
        verify(img, cv, data)
        emit("skin_%d.bmp" % img.id, data)
        rows.append(img)
    write_ids(rows)
    write_rc(rows)
    write_catalog(rows)
    if CHECK_ONLY:
        if STALE:
            raise SystemExit("make_skins: out of date (run it again and commit): " + " ".join(STALE))
        print("make_skins: %d images, every file up to date" % len(rows))
    else:
        print("make_skins: %d images" % len(rows))


CHECK_ONLY = False
STALE = []


def emit(name, data):
    path = os.path.join(HERE, name)
    if CHECK_ONLY:
        try:
            with open(path, "rb") as f:
                same = f.read() == data
        except OSError:
            same = False
        if not same:
            STALE.append(name)
        return
    with open(path, "wb") as f:
        f.write(data)


GENERATED = "// Generated by toolkit/theme/res/make_skins.py; edit the generator, not this file.\n"


def write_text(name, text):
    emit(name, text.encode("ascii"))


def write_ids(rows):
    out = [GENERATED, "// Resource ids of the skin images (RT_BITMAP, in toolkit/theme/res/skins.rc).\n",
           "#pragma once\n", "\n"]
    for img in rows:
        out.append("#define %s %d\n" % (img.name, img.id))
    write_text("skin_ids.h", "".join(out))


def write_rc(rows):
    out = ["// Generated by toolkit/theme/res/make_skins.py; edit the generator, not this file.\n",
           "// The skin images (included by toolkit/toolkit.rc, which includes skin_ids.h).\n", "\n"]
    for img in rows:
        out.append('%s BITMAP "toolkit/theme/res/skin_%d.bmp"\n' % (img.name, img.id))
    write_text("skins.rc", "".join(out))


def write_catalog(rows):
    out = [GENERATED,
           "// Every skin image with its size, cells stacked vertically, bit depth,\n",
           "// how it is stored and its nine-part padding (left, top, right, bottom).\n",
           "#pragma once\n", "\n", '#include "toolkit/theme/res/skin_ids.h"\n', "\n",
           "enum class SkinImageKind\n", "{\n",
           "    Keyed,         // 24-bit, RGB(255,0,255) exactly on the transparent pixels\n",
           "    KeyedBlack1,   // 24-bit, RGB(1,1,1) exactly on the transparent pixels\n",
           "    KeyedGreen,    // 24-bit, RGB(0,255,0) exactly on the transparent pixels\n",
           "    Premultiplied, // 32-bit, premultiplied alpha\n",
           "    Straight,      // 32-bit, straight alpha\n",
           "    Plain,         // 32-bit, alpha 0 or 255 only, transparent pixels all zero\n",
           "    Palette,       // 8-bit with a palette\n", "};\n", "\n",
           "struct SkinImageInfo\n", "{\n", "    unsigned nId;\n", "    int nWidth;\n", "    int nHeight;\n",
           "    int nCells;\n", "    int nBitsPerPixel;\n", "    SkinImageKind eKind;\n", "    int nPadding[4];\n",
           "    const char* pszWhat; // the element and its cells, top to bottom\n", "};\n", "\n",
           "// clang-format off\n", "inline constexpr SkinImageInfo g_arrSkinImages[] = {\n"]
    for img in rows:
        l, t, r, b = img.padding
        check(img.what and '"' not in img.what and "\\" not in img.what and img.what.isascii(), img,
              "the description must be plain text")
        pieces = textwrap.wrap(img.what, 100, drop_whitespace=False)
        what = "\n".join('     "%s"' % piece for piece in pieces)
        out.append("    {%s, %d, %d, %d, %d, SkinImageKind::%s, {%d, %d, %d, %d},\n%s},\n"
                   % (img.name, img.w, img.h, img.cells, BITS[img.kind], img.kind, l, t, r, b, what))
    out.append("};\n// clang-format on\n")
    write_text("skin_catalog.h", "".join(out))


if __name__ == "__main__":
    import sys
    CHECK_ONLY = sys.argv[1:] == ["--check"]
    try:
        main()
    except SkinError as e:
        raise SystemExit("make_skins: " + str(e))
