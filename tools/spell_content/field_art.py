"""Draws the pictures of the lasting fields: the static field's aura (eight
128 px frames of a crackling ring), the choke cloud's gas puffs (eight 32 px
frames of a puff swelling and thinning) and bubbles (six 16 px frames of a
bubble rising and bursting), and the nature's wrath column's leaves (eight
16 px frames of a leaf turning over). Integer-only, like the rest of the
generator."""

from canvas import Canvas, mix

AURA = 128
AURA_FRAMES = 8
GAS = 32
GAS_FRAMES = 8
BUBBLE = 16
BUBBLE_FRAMES = 6
LEAF = 16
LEAF_FRAMES = 8

# Sixteen whole-pixel points of the unit circle scaled by 64 (x, y).
CIRCLE16 = [(64, 0), (59, 24), (45, 45), (24, 59), (0, 64), (-24, 59), (-45, 45), (-59, 24),
            (-64, 0), (-59, -24), (-45, -45), (-24, -59), (0, -64), (24, -59), (45, -45), (59, -24)]


def _on_circle(k, r):
    """Point k of sixteen round the origin at radius r, whole pixels."""
    x, y = CIRCLE16[k % 16]
    return (x * r) // 64, (y * r) // 64


def draw_static_aura():
    """A pale blue ring just inside the frame's edge with eight sparks that
    jump a sixteenth of a turn a frame, and crackles bent in and out between
    the sparks;
    the field draws it faint, so it is bright here."""
    cv = Canvas(AURA * AURA_FRAMES, AURA)
    glow, ring, spark = (90, 160, 255, 70), (150, 210, 255, 200), (235, 248, 255)
    c = AURA // 2
    for f in range(AURA_FRAMES):
        ox = f * AURA + c
        cv.ring(ox, c, 60, 50, glow)
        cv.ring(ox, c, 57, 54, ring)
        for k in range(0, 16, 2):
            j = k + f
            x0, y0 = _on_circle(j, 56)
            # a crackle out and back in to the next spark, a kink in its middle
            reach = 44 if (j + f) % 4 < 2 else 68
            kx = (_on_circle(j, reach)[0] + _on_circle(j + 2, reach)[0]) // 2
            ky = (_on_circle(j, reach)[1] + _on_circle(j + 2, reach)[1]) // 2
            x1, y1 = _on_circle(j + 2, 56)
            cv.line(ox + x0, c + y0, ox + kx, c + ky, ring)
            cv.line(ox + kx, c + ky, ox + x1, c + y1, ring)
            cv.disc(ox + x0, c + y0, 3, spark)
    return cv


def draw_gas_sheet():
    """A yellow-green puff that swells from a small dense ball to the whole
    frame and thins as it does; the choke cloud plays it over each puff's
    rise."""
    cv = Canvas(GAS * GAS_FRAMES, GAS)
    dark, light = (96, 140, 40), (196, 220, 90)
    for f in range(GAS_FRAMES):
        ox = f * GAS
        r = 6 + 10 * f // (GAS_FRAMES - 1)  # 6 .. 16
        fade = 240 - 22 * f
        for y in range(GAS):
            for x in range(GAS):
                dx = 2 * x + 1 - GAS
                dy = 2 * y + 1 - GAS
                d = dx * dx + dy * dy
                if d > 4 * r * r:
                    continue
                depth = 8 - (8 * d) // (4 * r * r)  # 8 at the centre, 0 at the rim
                colour = mix(dark, light, min(8, max(0, 4 + (-dx - dy) // 8)))
                alpha = (fade * (4 + depth)) // 12
                cv.put(ox + x, y, (colour[0], colour[1], colour[2], alpha))
    return cv


def draw_bubble_sheet():
    """A green bubble rimmed in light with a highlight; it grows over four
    frames, stretches on the fifth and bursts into droplets on the last."""
    cv = Canvas(BUBBLE * BUBBLE_FRAMES, BUBBLE)
    rim, body, shine = (170, 230, 90), (110, 170, 50, 110), (240, 255, 210)
    c = BUBBLE // 2
    for f in range(BUBBLE_FRAMES):
        ox = f * BUBBLE + c
        if f < 4:
            r = 3 + f
            cv.disc(ox, c, r, body)
            cv.ring(ox, c, r, r - 1, rim)
            cv.put(ox - r // 2, c - r // 2, shine)
        elif f == 4:
            cv.ellipse(ox, c, 7, 5, body)
            cv.ring(ox, c, 6, 5, rim)
        else:
            for k in range(0, 16, 2):
                x, y = _on_circle(k, 7)
                cv.disc(ox + x, c + y, 1, rim)
    return cv


def draw_leaf_sheet():
    """A green leaf turning over as it falls: eight views of one leaf about
    its middle, the last ones browning; a vein down its length."""
    cv = Canvas(LEAF * LEAF_FRAMES, LEAF)
    green, brown, vein = (70, 150, 50), (150, 110, 40), (40, 90, 30)
    c = LEAF // 2
    for f in range(LEAF_FRAMES):
        ox = f * LEAF + c
        colour = mix(green, brown, f)
        # the leaf's axis turns an eighth of a half-turn a frame
        ax, ay = _on_circle(f, 6)
        # and its width narrows as it turns edge-on, then widens
        w = [3, 3, 2, 1, 1, 2, 3, 3][f]
        nx, ny = _on_circle(f + 4, w)
        cv.poly([(ox - ax, c - ay), (ox + nx, c + ny), (ox + ax, c + ay), (ox - nx, c - ny)], colour)
        cv.line(ox - ax, c - ay, ox + ax, c + ay, vein)
    return cv


def build(files):
    """Adds every picture to `files` (content path -> PNG bytes)."""
    files["Spells/Book of Cogs/Pictures/static_aura.png"] = draw_static_aura().png()
    files["Spells/Book of Smoke/Pictures/choke_gas.png"] = draw_gas_sheet().png()
    files["Spells/Book of Smoke/Pictures/choke_bubbles.png"] = draw_bubble_sheet().png()
    files["Spells/Book of Nature/Pictures/wrath_leaves.png"] = draw_leaf_sheet().png()
