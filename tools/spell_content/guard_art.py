"""The sheets of the spells that stand round a unit or a spot and show it:
the deflection shields' looping animations (the wind whirl of Wind Shield,
the settled ring of Halo) and the damage auras' frames (the rot of the decay
auras, the crackle of the storm shields), and the records that show them.
Integer-only, like the rest of the generator.

Only look fields are set: the sheet, its frame count and size, its rate and
an aura's scale to its reach; no rule reads them."""

from canvas import Canvas, mix

WHIRL = 128
WHIRL_FRAMES = 8
HALO = 128
HALO_FRAMES = 8
AURA = 128
AURA_FRAMES = 8
# The aura's outer ring, in the frame's pixels at scale 1.
AURA_REACH = 60

FOLDERS = {"storm": "Spells/Book of Storm/", "overlight": "Spells/Book of Overlight/",
           "undardark": "Spells/Book of Undardark/"}
WHIRL_SHEET = FOLDERS["storm"] + "Pictures/wind_whirl.png"
HALO_SHEET = FOLDERS["overlight"] + "Pictures/halo_ring.png"
DECAY_SHEET = FOLDERS["undardark"] + "Pictures/decay_aura.png"
CRACKLE_SHEET = FOLDERS["storm"] + "Pictures/storm_aura.png"

# Sixteen whole-pixel points of the unit circle scaled by 64 (x, y).
CIRCLE16 = [(64, 0), (59, 24), (45, 45), (24, 59), (0, 64), (-24, 59), (-45, 45), (-59, 24),
            (-64, 0), (-59, -24), (-45, -45), (-24, -59), (0, -64), (24, -59), (45, -45), (59, -24)]


def _on_circle(k, r, flat=1):
    """Point k of sixteen round the origin at radius r, its height divided by
    `flat`, whole pixels."""
    x, y = CIRCLE16[k % 16]
    return (x * r) // 64, (y * r) // (64 * flat)


def draw_wind_whirl():
    """Three pale streaks of wind spiralling in round the caster, a
    sixteenth of a turn apart, the whole whirl turning a quarter of a half
    turn a frame; each streak thins and fades toward its inner end."""
    cv = Canvas(WHIRL * WHIRL_FRAMES, WHIRL)
    c = WHIRL // 2
    for f in range(WHIRL_FRAMES):
        ox = f * WHIRL + c
        for s in range(3):
            start = 2 * f + 5 * s + (s * 2) // 3
            for k in range(6):
                # from 58 px out to 33 px in, five pixels a step
                r0, r1 = 58 - 5 * k, 53 - 5 * k
                x0, y0 = _on_circle(start + k, r0)
                x1, y1 = _on_circle(start + k + 1, r1)
                alpha = 200 - 30 * k
                colour = mix((210, 235, 255), (130, 180, 230), k)
                cv.line(ox + x0, c + y0, ox + x1, c + y1, colour + (alpha,), width=3 if k < 3 else 2)
        cv.ring(ox, c, 60, 58, (200, 225, 255, 40))
    return cv


def draw_halo_ring():
    """A flat golden ring lying on the ground as wide as the halo's reach
    near it, seen from the side, with four sparks running round it, bigger
    as they pass in front, and a glint rising from its middle."""
    cv = Canvas(HALO * HALO_FRAMES, HALO)
    c = HALO // 2
    gold, light, glow = (240, 200, 80), (255, 245, 190), (255, 230, 140, 70)
    rx, ry, hole_rx, hole_ry = 52, 14, 44, 9
    for f in range(HALO_FRAMES):
        ox = f * HALO + c
        cv.ellipse(ox, c + 8, rx + 3, ry + 3, glow)
        cv.ellipse(ox, c + 8, rx, ry, gold + (230,))
        for y in range(HALO):
            for x in range(ox - c, ox + c):
                # the ring's hole is cut clear
                dx = 2 * (x - ox) + 1
                dy = 2 * (y - c - 8) + 1
                if dx * dx * hole_ry * hole_ry + dy * dy * hole_rx * hole_rx < 4 * hole_rx * hole_rx * hole_ry * hole_ry:
                    cv.clear_px(x, y)
        for k in range(4):
            px, py = _on_circle(4 * k + 2 * f, 48, 4)
            cv.disc(ox + px, c + 8 + py, 4 if py > 0 else 2, light)
        rise = 2 * (f % 4)
        cv.line(ox, c - 10 - rise, ox, c - 2 - rise, light + (160,), width=2)
    return cv


def draw_decay_aura():
    """A ring of green rot just inside the frame with bubbles that rise and
    burst along it and a dither of mist inside, drifting a sixteenth of a
    turn a frame; the aura draws it faint, so it is strong here."""
    cv = Canvas(AURA * AURA_FRAMES, AURA)
    c = AURA // 2
    rot, dark, bubble = (110, 170, 60), (60, 90, 30), (190, 230, 120)
    for f in range(AURA_FRAMES):
        ox = f * AURA + c
        cv.ring(ox, c, AURA_REACH, AURA_REACH - 6, rot + (220,))
        cv.ring(ox, c, AURA_REACH - 6, AURA_REACH - 9, dark + (200,))
        for y in range(c - AURA_REACH, c + AURA_REACH):
            for x in range(-AURA_REACH, AURA_REACH):
                if (x + 2 * y + 3 * f) % 7 == 0 and x * x + (y - c) * (y - c) < (AURA_REACH - 9) ** 2:
                    cv.put(ox + x, y, mix(rot, dark, 4) + (120,))
        for k in range(0, 16, 2):
            j = k + f
            x, y = _on_circle(j, AURA_REACH - 4)
            r = 1 + (j + k // 2) % 4
            cv.disc(ox + x, c + y, r, bubble + (210,))
    return cv


def draw_storm_aura():
    """A pale yellow ring of charged air with eight bolts bent in and out
    between sparks, jumping a sixteenth of a turn a frame."""
    cv = Canvas(AURA * AURA_FRAMES, AURA)
    c = AURA // 2
    glow, ring, spark = (255, 240, 120, 80), (255, 235, 150, 210), (255, 255, 230)
    for f in range(AURA_FRAMES):
        ox = f * AURA + c
        cv.ring(ox, c, AURA_REACH, AURA_REACH - 8, glow)
        cv.ring(ox, c, AURA_REACH - 3, AURA_REACH - 5, ring)
        for k in range(0, 16, 2):
            j = k + 3 * f
            x0, y0 = _on_circle(j, AURA_REACH - 4)
            reach = AURA_REACH - 16 if (j + f) % 4 < 2 else AURA_REACH + 4
            kx = (_on_circle(j, reach)[0] + _on_circle(j + 2, reach)[0]) // 2
            ky = (_on_circle(j, reach)[1] + _on_circle(j + 2, reach)[1]) // 2
            x1, y1 = _on_circle(j + 2, AURA_REACH - 4)
            cv.line(ox + x0, c + y0, ox + kx, c + ky, ring)
            cv.line(ox + kx, c + ky, ox + x1, c + y1, ring)
            cv.disc(ox + x0, c + y0, 2, spark)
    return cv


# Record path -> the look fields it shows. A deflection sheet is drawn
# centred on the shield; an aura's frame is scaled to its reach.
SHIELDS = {
    FOLDERS["storm"] + "Spells/wind_shield": (WHIRL_SHEET, WHIRL_FRAMES, WHIRL, 10.0),
    FOLDERS["overlight"] + "Spells/halo": (HALO_SHEET, HALO_FRAMES, HALO, 8.0),
}
AURAS = {
    FOLDERS["undardark"] + "Spells/aura_of_decay": DECAY_SHEET,
    FOLDERS["undardark"] + "Spells/plague_bomb": DECAY_SHEET,
    FOLDERS["undardark"] + "Spells/swallowing_pit": DECAY_SHEET,
    FOLDERS["storm"] + "Spells/storm_shield": CRACKLE_SHEET,
    FOLDERS["storm"] + "Spells/shock_shield": CRACKLE_SHEET,
}


def apply(c):
    """Sets the look fields; a path that is no record of the right kind is a
    fault of the tables."""
    for path, (sheet, frames, size, fps) in sorted(SHIELDS.items()):
        fields = c.records.get(path)
        if fields is None or not fields.get("is_deflection_shield"):
            raise ValueError("deflection sheet for %s, which is no deflection shield" % path)
        fields.update({"deflection_sprite_sheet": sheet, "deflection_frame_count": frames,
                       "deflection_frame_size": [size, size], "deflection_fps": fps})
    for path, sheet in sorted(AURAS.items()):
        fields = c.records.get(path)
        if fields is None or not fields.get("is_damage_aura"):
            raise ValueError("aura sheet for %s, which is no damage aura" % path)
        radius = int(fields.get("aura_radius", 64))
        fields.update({"aura_sprite_sheet": sheet, "aura_frame_count": AURA_FRAMES,
                       "aura_frame_size": [AURA, AURA], "aura_fps": 10.0,
                       "aura_scale": max(25, radius * 100 // AURA_REACH) / 100})


def build(files):
    files[WHIRL_SHEET] = draw_wind_whirl().png()
    files[HALO_SHEET] = draw_halo_ring().png()
    files[DECAY_SHEET] = draw_decay_aura().png()
    files[CRACKLE_SHEET] = draw_storm_aura().png()
