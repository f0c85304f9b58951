"""Draws the pictures the spell behaviours show: the cuckoo bird's two wing
frames, the spell icon sheet the bird carries an icon from, the conductor
rod on the 64-pixel spell sheet with the storm-shield ring frames drawn over
a planted rod, and the six wave frames of Ocean's Fury. Integer-only, like
the rest of the generator."""

from canvas import Canvas, mix, shade

WHITE = (255, 255, 255)

BIRD = 40          # each bird frame, drawn with its top-left at (-20, -20)
ICON_CELL = 40     # cells of the icon sheet
ICON_COLUMNS = 10
ROD_SHEET = (128, 64)   # the rod is the 64 x 64 region at (64, 0)
RING = (64, 66)    # one ring frame; eight side by side
RING_FRAMES = 8
WAVE = (384, 192)  # each wave frame; six of them
WAVE_FRAMES = 6


def draw_bird(frame):
    """A small bird facing right; frame 1 has its wing down."""
    cv = Canvas(BIRD, BIRD)
    body, belly, beak = (150, 96, 48), (236, 206, 150), (250, 180, 40)
    cv.ellipse(20, 22, 9, 6, body)
    cv.ellipse(21, 24, 6, 3, belly)
    cv.disc(29, 17, 4, body)
    cv.put(30, 16, (20, 20, 20))
    cv.poly([(33, 16), (37, 18), (33, 19)], beak)
    cv.poly([(11, 20), (4, 16), (6, 23)], shade(body, 6, 8))
    if frame == 0:
        cv.poly([(14, 20), (22, 8), (25, 20)], shade(body, 5, 8))
    else:
        cv.poly([(14, 22), (22, 33), (25, 22)], shade(body, 5, 8))
    cv.line(18, 28, 17, 32, beak)
    cv.line(22, 28, 23, 32, beak)
    return cv


def draw_icon_sheet(icons):
    """Cell k (row-major, ICON_COLUMNS wide) holds the icon of spell id k,
    centred in its 40 x 40 cell; `icons` maps ids to drawn icons."""
    rows = (max(icons) // ICON_COLUMNS + 1) if icons else 1
    cv = Canvas(ICON_COLUMNS * ICON_CELL, rows * ICON_CELL)
    for spell_id, icon in sorted(icons.items()):
        ox = (spell_id % ICON_COLUMNS) * ICON_CELL + (ICON_CELL - icon.w) // 2
        oy = (spell_id // ICON_COLUMNS) * ICON_CELL + (ICON_CELL - icon.h) // 2
        cv.blit(icon, ox, oy)
    return cv


def draw_rod_sheet():
    """The 64-pixel spell sheet: frame 1 (x 64) is the conductor rod, upright
    with its tip at the top; frame 0 is left clear."""
    cv = Canvas(*ROD_SHEET)
    metal, dark, spark = (176, 180, 196), (96, 100, 120), (120, 220, 255)
    x0 = 64
    cv.rect(x0 + 30, 10, x0 + 34, 60, metal)
    cv.rect(x0 + 30, 10, x0 + 31, 60, dark)
    cv.rect(x0 + 24, 54, x0 + 40, 58, dark)
    cv.poly([(x0 + 28, 10), (x0 + 32, 2), (x0 + 36, 10)], metal)
    cv.disc(x0 + 32, 4, 2, spark)
    return cv


def draw_ring_frames():
    """Eight 64 x 66 frames of the storm-shield ring: a ring of sparks that
    turns a sixteenth of a circle a frame."""
    w, h = RING
    cv = Canvas(w * RING_FRAMES, h)
    # Sixteen points of a circle of radius 26 about (32, 33), whole pixels.
    pts = [(26, 0), (24, 10), (18, 18), (10, 24), (0, 26), (-10, 24), (-18, 18), (-24, 10),
           (-26, 0), (-24, -10), (-18, -18), (-10, -24), (0, -26), (10, -24), (18, -18), (24, -10)]
    for f in range(RING_FRAMES):
        ox = f * w
        cv.ring(ox + 32, 33, 27, 24, (90, 170, 255, 120))
        for k in range(0, 16, 2):
            px, py = pts[(k + f) % 16]
            cv.disc(ox + 32 + px, 33 + py, 2, (200, 240, 255))
    return cv


def draw_wave(frame):
    """A wave rolling toward the arena (rightward), its crest curling at the
    right edge; each frame lifts the crest a little further."""
    w, h = WAVE
    cv = Canvas(w, h)
    deep, body, foam = (20, 70, 160), (40, 120, 210), (220, 240, 255)
    crest = 40 + 10 * frame
    for x in range(w):
        # the surface rises toward the right edge, in whole pixels
        top = h - 40 - (crest * x * x) // (w * w)
        cv.rect(x, top, x + 1, h, body)
        cv.rect(x, top + (h - top) // 2, x + 1, h, deep)
        cv.rect(x, top, x + 1, top + 3, foam)
    cv.disc(w - 12, h - 40 - crest + 4, 8, foam)
    return cv


SMOKE = 32         # each smoke puff; six side by side
SMOKE_PUFFS = 6


def draw_smoke_sheet():
    """Six grey puffs of 32 x 32 for the smoke cloud: a soft ball of a few
    overlapping lobes, lit from the top left, thinner toward its rim. The
    cloud scatters them by picture, so each differs in its lobes."""
    cv = Canvas(SMOKE * SMOKE_PUFFS, SMOKE)
    dark, mid, light = (78, 78, 84), (132, 132, 138), (196, 196, 200)
    lobes = [(-5, 2, 9), (5, 3, 8), (0, -4, 9), (-2, 5, 7)]
    for i in range(SMOKE_PUFFS):
        x0 = i * SMOKE
        for y in range(SMOKE):
            for x in range(SMOKE):
                best = None
                for k, (lx, ly, lr) in enumerate(lobes):
                    lx += ((i + k) % 3) - 1
                    ly += ((i * 2 + k) % 3) - 1
                    dx = 2 * x + 1 - SMOKE - 2 * lx
                    dy = 2 * y + 1 - SMOKE - 2 * ly
                    d = dx * dx + dy * dy
                    if d <= 4 * lr * lr:
                        # depth inside the lobe in eighths: 8 at the centre, 0 at the rim
                        depth = 8 - (8 * d) // (4 * lr * lr)
                        if best is None or depth > best[0]:
                            best = (depth, dx + dy)
                if best is None:
                    continue
                depth, lean = best
                colour = mix(dark, light, 4 + min(4, max(-4, -lean // 6)))
                colour = mix(colour, mid, 3) if depth < 3 else colour
                alpha = 90 + 20 * min(depth, 8)
                cv.put(x0 + x, y, (colour[0], colour[1], colour[2], min(alpha, 240)))
    return cv


def build(files, icons):
    """Adds every picture to `files` (content path -> PNG bytes)."""
    for f in range(2):
        files["Spells/Book of Cogs/Pictures/cuckoo_bird_%d.png" % f] = draw_bird(f).png()
    files["Spells/Spell Sprite Sheet/icon_sheet.png"] = draw_icon_sheet(icons).png()
    files["Spells/Spell Sprite Sheet/64.png"] = draw_rod_sheet().png()
    files["Spells/Book of Storm/Pictures/storm_shield_ring.png"] = draw_ring_frames().png()
    for f in range(WAVE_FRAMES):
        files["Spells/Spell Sprite Sheet/waves/Spell%03d.png" % (8 + f)] = draw_wave(f).png()
    files["Spells/Book of Smoke/Pictures/smoke_puffs.png"] = draw_smoke_sheet().png()
