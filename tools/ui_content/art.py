"""The kit's pictures: classic frame pieces, star tiles, the element icon
sheet, the outfit button strip, the arena icons, the empty frame and the
logo. Everything is drawn from fixed tables and a fixed generator, so a run
writes the same bytes every time."""

import glyphs
import raster
from png import Picture, mix

GOLD_DARK = (74, 44, 10, 255)
GOLD_MID = (196, 142, 48, 255)
GOLD_LIGHT = (255, 226, 140, 255)
EDGE_DARK = (24, 12, 4, 255)

# The frame's cross-section, outside in.
SECTION = [EDGE_DARK, GOLD_MID, GOLD_LIGHT, GOLD_MID, GOLD_DARK, EDGE_DARK]


class Lcg:
    """A small fixed generator (the numbers of a 31-bit Park-Miller)."""

    def __init__(self, seed):
        self.s = seed

    def next(self, n):
        self.s = (self.s * 48271) % 0x7FFFFFFF
        return self.s % n


def frame_h(length=16):
    p = Picture(length, len(SECTION))
    for k, c in enumerate(SECTION):
        p.rect(0, k, length, k + 1, c)
    return p


def frame_v(length=16):
    p = Picture(len(SECTION), length)
    for k, c in enumerate(SECTION):
        p.rect(k, 0, k + 1, length, c)
    return p


def frame_corner(side=16):
    """The top-left corner: the edge's section turned round the corner, and a
    gold stud where the two edges meet."""
    t = len(SECTION)
    p = Picture(side, side)
    for y in range(side):
        for x in range(side):
            k = min(x, y)
            if k < t and (x < t or y < t):
                p.set(x, y, SECTION[k])
    for y in range(side):
        for x in range(side):
            d = abs(x - 7) + abs(y - 7)
            if d <= 2:
                p.set(x, y, mix(GOLD_LIGHT, GOLD_MID, d / 2.0))
            elif d == 3:
                p.set(x, y, EDGE_DARK)
    return p


def button_stars(w=64, h=48):
    p = Picture(w, h)
    g = Lcg(9157)
    for _ in range(70):
        x, y = g.next(w), g.next(h)
        b = 120 + g.next(136)
        p.set(x, y, (b, b, min(255, b + 40), 255))
        if g.next(5) == 0:
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                p.set((x + dx) % w, (y + dy) % h, (b // 2, b // 2, b // 2 + 20, 255))
    return p


def big_stars(side=256):
    """White stars on black, a seamless tile (neighbours wrap round)."""
    p = Picture(side, side, (0, 0, 0, 255))
    g = Lcg(20461)
    for _ in range(180):
        x, y = g.next(side), g.next(side)
        b = 150 + g.next(106)
        p.set(x, y, (b, b, b, 255))
        if g.next(4) == 0:
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                q = b * 2 // 3
                p.set((x + dx) % side, (y + dy) % side, (q, q, q, 255))
    return p


BOOK_RGB = [(217, 91, 240), (255, 90, 42), (200, 162, 122), (255, 217, 59), (102, 224, 255), (63, 163, 77),
            (255, 246, 214), (123, 224, 58), (32, 201, 168), (168, 168, 180), None, (122, 82, 232),
            (124, 140, 166)]

ELEMENT_BOUNDS = [
    (22, 19, 91, 85), (157, 12, 72, 87), (273, 29, 81, 68), (393, 11, 87, 91), (24, 155, 79, 90),
    (139, 153, 85, 90), (280, 156, 65, 86), (380, 154, 112, 90), (21, 298, 87, 87), (142, 294, 90, 94),
    (249, 334, 123, 95), (393, 298, 88, 88), (4, 442, 112, 120),
]


def _ellipse(p, x, y, w, h, colour, inset=0):
    cx2, cy2 = 2 * x + w, 2 * y + h
    rx, ry = w - 2 * inset, h - 2 * inset
    for yy in range(y, y + h):
        for xx in range(x, x + w):
            dx, dy = 2 * xx + 1 - cx2, 2 * yy + 1 - cy2
            if dx * dx * ry * ry + dy * dy * rx * rx <= rx * rx * ry * ry:
                p.set(xx, yy, colour)


def element_sheet():
    """13 cells of 124 x 143, four to a row; each frame's picture (a gem of
    its book's colour in a dark setting) lies inside its bounds."""
    p = Picture(4 * 124, 4 * 143)
    for f, (x, y, w, h) in enumerate(ELEMENT_BOUNDS):
        rgb = BOOK_RGB[f]
        _ellipse(p, x, y, w, h, EDGE_DARK)
        _ellipse(p, x, y, w, h, GOLD_MID, 2)
        _ellipse(p, x, y, w, h, (30, 20, 40, 255), 5)
        if rgb is None:
            continue
        light = tuple(min(255, c + 70) for c in rgb) + (255,)
        _ellipse(p, x, y, w, h, rgb + (255,), 10)
        _ellipse(p, x + w // 4, y + h // 5, w // 3, h // 4, light, 0)
    return p


def element_icon(f, sheet=None):
    """One book's gem alone, cut from the element sheet at its bounds: the
    icon of a spell that stands for its book (a familiar's charge)."""
    sheet = sheet or element_sheet()
    x, y, w, h = ELEMENT_BOUNDS[f]
    p = Picture(w, h)
    for yy in range(h):
        for xx in range(w):
            p.set(xx, yy, sheet.get(x + xx, y + yy))
    return p


OUTFIT_BOUNDS = [("body", (16, 5, 33, 56)), ("face", (74, 5, 43, 56)), ("left_hand", (133, 5, 57, 56)),
                 ("right_hand", (200, 5, 56, 56)), ("hat_hair", (266, 5, 54, 56)), ("neck", (333, 5, 48, 56)),
                 ("random", (401, 5, 47, 56))]


def outfit_strip():
    p = Picture(464, 66)
    for i, (_key, (x, y, w, h)) in enumerate(OUTFIT_BOUNDS):
        p.rect(x, y, x + w, y + h, EDGE_DARK)
        p.rect(x + 2, y + 2, x + w - 2, y + h - 2, (70, 44, 110, 255))
        p.rect(x + 2, y + 2, x + w - 2, y + 8, (110, 80, 160, 255))
        # A mark per button: a bar whose place tells the pieces apart.
        mark_y = y + 12 + (i * 6) % 36
        p.rect(x + 6, mark_y, x + w - 6, mark_y + 6, GOLD_LIGHT)
    return p


MAP_ICON_LOOK = {
    "arcane_crystals": ((136, 255, 255), (202, 136, 254), (120, 60, 170)),
    "grassy_hills": ((78, 120, 120), (184, 218, 218), (70, 150, 50)),
    "reduro_dudizera": ((89, 125, 143), (183, 201, 209), (110, 96, 84)),
    "sky_castles": ((0, 0, 68), (0, 68, 0), (150, 150, 170)),
    "zovud_odova": ((48, 98, 79), (177, 1, 178), (60, 110, 60)),
    "verad_izize": ((78, 80, 66), (223, 255, 217), (70, 90, 50)),
    "goblin_caves": ((78, 80, 66), (223, 225, 217), (96, 70, 50)),
    "mosle_harmless": ((238, 255, 255), (151, 166, 174), (200, 180, 120)),
    "graveyard": ((33, 45, 33), (101, 120, 101), (60, 60, 60)),
    "ashen_shrines": ((23, 15, 20), (153, 74, 43), (60, 30, 30)),
}


def map_icon(name, w=96, h=54):
    top, bottom, land = MAP_ICON_LOOK[name]
    p = Picture(w, h)
    for y in range(h):
        p.rect(0, y, w, y + 1, mix(top + (255,), bottom + (255,), y / (h - 1)))
    seed = sum(ord(c) for c in name)
    g = Lcg(seed)
    height = h // 2 + g.next(8)
    for x in range(w):
        height += g.next(3) - 1
        height = max(h // 3, min(h - 6, height))
        p.rect(x, height, x + 1, h, land + (255,))
    p.rect(0, 0, w, 2, EDGE_DARK)
    p.rect(0, h - 2, w, h, EDGE_DARK)
    p.rect(0, 0, 2, h, EDGE_DARK)
    p.rect(w - 2, 0, w, h, EDGE_DARK)
    return p


def empty_frame(w=96, h=54):
    p = Picture(w, h)
    p.rect(0, 0, w, 3, GOLD_MID)
    p.rect(0, h - 3, w, h, GOLD_MID)
    p.rect(0, 0, 3, h, GOLD_MID)
    p.rect(w - 3, 0, w, h, GOLD_MID)
    p.rect(1, 1, w - 1, 2, GOLD_LIGHT)
    return p


def logo(w=360, h=140):
    """The game's name in the menu font's strokes, gold on a dark outline."""
    p = Picture(w, h)
    text = "QEL"
    unit = 15.0
    hw = glyphs.STROKE * unit / 2.0
    widths = [glyphs.glyph(c)[0] for c in text]
    total = sum((wd + glyphs.STROKE) * unit for wd in widths) + unit * (len(text) - 1)
    x = (w - total) / 2.0
    outline_polys, fill_polys = [], []
    base = h / 2.0 + 3 * unit
    for c, wd in zip(text, widths):
        strokes = glyphs.glyph(c)[1]
        outline_polys += glyphs.stroke_polygons(strokes, unit, x + hw, base, True, glyphs.STROKE + 0.6)
        fill_polys += glyphs.stroke_polygons(strokes, unit, x + hw, base, True)
        x += (wd + glyphs.STROKE) * unit + unit
    dark = raster.coverage(outline_polys, w, h)
    gold = raster.coverage(fill_polys, w, h)
    for y in range(h):
        shade = mix(GOLD_LIGHT, GOLD_MID, y / (h - 1))
        for xx in range(w):
            if dark[y][xx]:
                p.set(xx, y, EDGE_DARK[:3] + (dark[y][xx],))
            if gold[y][xx]:
                p.over(xx, y, shade[:3] + (gold[y][xx],))
    return p
