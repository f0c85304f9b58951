"""The glyph design of the menu font: a geometric stroke face on a grid of
units (x to the right, y up, baseline 0, capitals 6 units high, chamfered
corners). Each glyph is its advance in units and strokes: polylines of grid
points drawn with square ends. Lower case letters are small capitals: the
capital's strokes pressed to an x-height of 4 units.

Stroke text: polylines split by "|", points "x,y" split by blanks; a polyline
of one point repeated is a dot."""

STROKE = 0.9  # stroke width in units
CAP = 6
X_HEIGHT = 4

UPPER = {
    "A": (4, "0,0 0,5 1,6 3,6 4,5 4,0|0,3 4,3"),
    "B": (4, "0,0 0,6 3,6 4,5 4,4 3,3 0,3|3,3 4,2 4,1 3,0 0,0"),
    "C": (4, "4,5 3,6 1,6 0,5 0,1 1,0 3,0 4,1"),
    "D": (4, "0,0 0,6 3,6 4,5 4,1 3,0 0,0"),
    "E": (4, "4,6 0,6 0,0 4,0|0,3 3,3"),
    "F": (4, "4,6 0,6 0,0|0,3 3,3"),
    "G": (4, "4,5 3,6 1,6 0,5 0,1 1,0 3,0 4,1 4,3 2,3"),
    "H": (4, "0,0 0,6|4,0 4,6|0,3 4,3"),
    "I": (2, "0,6 2,6|1,6 1,0|0,0 2,0"),
    "J": (4, "4,6 4,1 3,0 1,0 0,1"),
    "K": (4, "0,0 0,6|4,6 1,3 0,3|1,3 4,0"),
    "L": (4, "0,6 0,0 4,0"),
    "M": (5, "0,0 0,6 2.5,3 5,6 5,0"),
    "N": (4, "0,0 0,6 4,0 4,6"),
    "O": (4, "1,0 0,1 0,5 1,6 3,6 4,5 4,1 3,0 1,0"),
    "P": (4, "0,0 0,6 3,6 4,5 4,4 3,3 0,3"),
    "Q": (4, "1,0 0,1 0,5 1,6 3,6 4,5 4,1 3,0 1,0|2.5,1.5 4,0"),
    "R": (4, "0,0 0,6 3,6 4,5 4,4 3,3 0,3|2,3 4,0"),
    "S": (4, "4,5 3,6 1,6 0,5 0,4 1,3 3,3 4,2 4,1 3,0 1,0 0,1"),
    "T": (4, "0,6 4,6|2,6 2,0"),
    "U": (4, "0,6 0,1 1,0 3,0 4,1 4,6"),
    "V": (4, "0,6 2,0 4,6"),
    "W": (5, "0,6 1,0 2.5,4 4,0 5,6"),
    "X": (4, "0,6 4,0|0,0 4,6"),
    "Y": (4, "0,6 2,3 4,6|2,3 2,0"),
    "Z": (4, "0,6 4,6 0,0 4,0"),
}

OTHER = {
    " ": (2.5, ""),
    "0": (4, "1,0 0,1 0,5 1,6 3,6 4,5 4,1 3,0 1,0|1,1 3,5"),
    "1": (3, "0,5 1.5,6 1.5,0|0,0 3,0"),
    "2": (4, "0,5 1,6 3,6 4,5 4,4 0,0 4,0"),
    "3": (4, "0,5 1,6 3,6 4,5 4,4 3,3 1,3|3,3 4,2 4,1 3,0 1,0 0,1"),
    "4": (4, "3,0 3,6 0,2 4,2"),
    "5": (4, "4,6 0,6 0,3 3,3 4,2 4,1 3,0 0,0"),
    "6": (4, "4,5 3,6 1,6 0,5 0,1 1,0 3,0 4,1 4,2 3,3 0,3"),
    "7": (4, "0,6 4,6 1,0"),
    "8": (4, "1,3 0,4 0,5 1,6 3,6 4,5 4,4 3,3 1,3 0,2 0,1 1,0 3,0 4,1 4,2 3,3"),
    "9": (4, "0,1 1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,4 1,3 4,3"),
    "!": (0, "0,6 0,2|0,0 0,0"),
    "\"": (1.5, "0,6 0,4.5|1.5,6 1.5,4.5"),
    "#": (4, "1,0 1,6|3,0 3,6|0,2 4,2|0,4 4,4"),
    "$": (4, "4,5 3,6 1,6 0,5 0,4 1,3 3,3 4,2 4,1 3,0 1,0 0,1|2,7 2,-1"),
    "%": (4, "0,0 4,6|0,5 0,5|4,1 4,1"),
    "&": (4, "4,0 1,4 1,5 2,6 3,5 3,4 0,2 0,1 1,0 2,0 4,2"),
    "'": (0, "0,6 0,4.5"),
    "(": (1.5, "1.5,7 0,5.5 0,0.5 1.5,-1"),
    ")": (1.5, "0,7 1.5,5.5 1.5,0.5 0,-1"),
    "*": (3, "1.5,6 1.5,3|0,5.5 3,3.5|0,3.5 3,5.5"),
    "+": (4, "2,1 2,5|0,3 4,3"),
    ",": (0.5, "0.5,0.3 0,-1"),
    "-": (3, "0,3 3,3"),
    ".": (0, "0,0 0,0"),
    "/": (3, "0,-1 3,7"),
    ":": (0, "0,4 0,4|0,0 0,0"),
    ";": (0.5, "0.5,4 0.5,4|0.5,0.3 0,-1"),
    "<": (3, "3,5 0,3 3,1"),
    "=": (4, "0,2 4,2|0,4 4,4"),
    ">": (3, "0,5 3,3 0,1"),
    "?": (4, "0,5 1,6 3,6 4,5 4,4 2,2.5 2,2|2,0 2,0"),
    "@": (5, "3.5,2 3.5,4 1.5,4 1.5,2 3.5,2 5,2 5,5 4,6 1,6 0,5 0,1 1,0 4,0"),
    "[": (1.5, "1.5,7 0,7 0,-1 1.5,-1"),
    "\\": (3, "0,7 3,-1"),
    "]": (1.5, "0,7 1.5,7 1.5,-1 0,-1"),
    "^": (4, "0,4 2,6 4,4"),
    "_": (4, "0,-1 4,-1"),
    "`": (1, "0,6.5 1,5.5"),
    "{": (2, "2,7 1,6 1,4 0,3 1,2 1,0 2,-1"),
    "|": (0, "0,7 0,-1"),
    "}": (2, "0,7 1,6 1,4 2,3 1,2 1,0 0,-1"),
    "~": (4, "0,3 1,4 3,2 4,3"),
}


def _parse(text):
    lines = []
    for part in text.split("|"):
        part = part.strip()
        if not part:
            continue
        pts = []
        for p in part.split():
            x, y = p.split(",")
            pts.append((float(x), float(y)))
        lines.append(pts)
    return lines


def glyph(ch):
    """(advance width in units, polylines) of a printable ASCII character."""
    if ch in UPPER:
        w, s = UPPER[ch]
        return w, _parse(s)
    if "a" <= ch <= "z":
        w, s = UPPER[ch.upper()]
        k = X_HEIGHT / CAP
        return w, [[(x, y * k) for x, y in line] for line in _parse(s)]
    w, s = OTHER[ch]
    return w, _parse(s)


def characters():
    return [chr(c) for c in range(32, 127)]


def stroke_polygons(lines, unit, ox, oy, flip_y, width=STROKE):
    """Convex quads of every stroke in output coordinates: x = ox + gx * unit,
    y = oy - gy * unit when flip_y (pixels, y down) else oy + gy * unit.
    Each segment is a rectangle with square ends half a stroke past its
    points; quads are counter-clockwise in grid space."""
    hw = width / 2.0
    polys = []
    for line in lines:
        segs = list(zip(line, line[1:])) if len(line) > 1 else [(line[0], line[0])]
        for (x0, y0), (x1, y1) in segs:
            dx, dy = x1 - x0, y1 - y0
            length = (dx * dx + dy * dy) ** 0.5
            if length == 0:
                dx, dy = 1.0, 0.0
            else:
                dx, dy = dx / length, dy / length
            nx, ny = -dy, dx
            a = (x0 - dx * hw - nx * hw, y0 - dy * hw - ny * hw)
            b = (x1 + dx * hw - nx * hw, y1 + dy * hw - ny * hw)
            c = (x1 + dx * hw + nx * hw, y1 + dy * hw + ny * hw)
            d = (x0 - dx * hw + nx * hw, y0 - dy * hw + ny * hw)
            quad = []
            for gx, gy in (a, b, c, d):
                px = ox + gx * unit
                py = oy - gy * unit if flip_y else oy + gy * unit
                quad.append((px, py))
            polys.append(quad)
    return polys
