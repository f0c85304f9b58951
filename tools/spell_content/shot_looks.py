"""The books' shot looks: the trail puff and explosion sheets each book's
flying shots show, and the records that show them.

A book reuses a sheet another tool already draws where one fits (the flame,
frost, stone, storm and void puffs and the storm and stone bursts of
tools/fx_art, the clockwork puff of tools/looks_art, the arcane, flame and dark
smoke bursts of art.py); the rest are drawn here: six 16 px trail puffs
and seven 100 px bursts in the book's colour (the water splash stands on
the surface, so a sea shot bursting in the air gets a burst of its own).
Integer-only, like the rest of the generator.

Only the look fields are set, never a field a rule reads: shots whose
behaviour draws them, fields, summons, beams, hooks, lightning and the
dragons' breath streams keep none."""

import art
from canvas import Canvas, mix
from records import BOOK_COLOURS, BOOK_FOLDERS

PUFFS = "Spells/Puff sprite sheets/"
BURSTS = "Spells/Explosion sprite sheets/"

TRAIL = 16
TRAIL_FRAMES = 6

# Book index -> (puff sheet, frames, frame size), (burst sheet, frames, frame size).
ARCANE, FLAME, STONE, STORM, FROST, UNDERDARK, OVERLIGHT, NATURE, SEAS, COGS, VOID, SMOKE = range(12)
BOOK_SHEETS = {
    ARCANE: ((PUFFS + "arcanepuff.png", 6, 16), (BURSTS + "arcaneexplosion.png", 8, 100)),
    FLAME: ((PUFFS + "flamepuff.png", 8, 16), (BURSTS + "flameexplosion.png", 8, 100)),
    STONE: ((PUFFS + "stonepuff.png", 8, 16), (BURSTS + "stoneexplosion.png", 8, 100)),
    STORM: ((PUFFS + "stormpuff.png", 8, 18), (BURSTS + "stormexplosion.png", 8, 100)),
    FROST: ((PUFFS + "frostpuff.png", 8, 16), (BURSTS + "frostexplosion.png", 8, 100)),
    UNDERDARK: ((PUFFS + "decaypuff.png", 6, 16), (BURSTS + "decayexplosion.png", 8, 100)),
    OVERLIGHT: ((PUFFS + "lightpuff.png", 6, 16), (BURSTS + "lightexplosion.png", 8, 100)),
    NATURE: ((PUFFS + "leafpuff.png", 6, 16), (BURSTS + "leafexplosion.png", 8, 100)),
    SEAS: ((PUFFS + "seapuff.png", 6, 16), (BURSTS + "seaexplosion.png", 8, 100)),
    COGS: ((PUFFS + "clockworkpuff.png", 8, 16), (BURSTS + "cogexplosion.png", 8, 100)),
    VOID: ((PUFFS + "voidpuff.png", 8, 16), (BURSTS + "voidexplosion.png", 8, 100)),
    SMOKE: ((PUFFS + "smokepuff.png", 6, 16), (BURSTS + "darksmokeexplosion.png", 8, 100)),
}

# The sheets drawn here, by book.
DRAWN_PUFFS = {ARCANE: "arcanepuff", UNDERDARK: "decaypuff", OVERLIGHT: "lightpuff", NATURE: "leafpuff",
               SEAS: "seapuff", SMOKE: "smokepuff"}
DRAWN_BURSTS = {FROST: "frostexplosion", UNDERDARK: "decayexplosion", OVERLIGHT: "lightexplosion",
                NATURE: "leafexplosion", SEAS: "seaexplosion", COGS: "cogexplosion", VOID: "voidexplosion"}

# The records that fly and burst, by book: "trail" shots leave puffs and burst,
# "burst" shots only burst (drops that come many at once, shots whose
# behaviour or comet look draws the flight, thrown fragments and records that
# keep their trail off, self casts that burst round the caster, and the
# volcano, which bursts as it rises and as it ends).
SHOTS = {
    ARCANE: {"trail": ["arcane_arrow_bolt", "arcane_bomb"], "burst": ["arcane_glyph_blast"]},
    FLAME: {"trail": ["fireball", "fire_arrow", "flame_bomb", "magma_bomb", "inferno_bomb"],
            "burst": ["napalm_bomb", "fire_drop", "firestorm_drop", "volcano"]},
    STONE: {"trail": ["granite_ball", "rock_throw", "disruption_ball"],
            "burst": ["mega_boulder", "disruption_fragment", "pebble", "scatter_rock", "meteor"]},
    STORM: {"trail": ["thunder_bomb", "shock_bomb"], "burst": ["shock_strike"]},
    FROST: {"trail": ["ice_ball", "ice_bomb", "snowball", "frost_arrow", "frost_fan", "sylph_arrow"],
            "burst": ["snow_flurry", "hail_stone", "blizzard_flake", "ice_ball_fragment",
                      "ice_ball_fragment_icebomb", "frost_shard", "comet_drop", "snow_drop"]},
    UNDERDARK: {"trail": ["shadow_ball", "drain_bolt", "plague_bomb"], "burst": ["chaos_drop", "zombie_breath_bolt"]},
    OVERLIGHT: {"trail": ["light_bolt", "healing_light"], "burst": ["star_finale", "radiance", "judgement"]},
    NATURE: {"trail": ["thorn_ball", "thorn_bomb", "vine_bomb"], "burst": ["elf_arrow"]},
    SEAS: {"trail": ["water_ball", "tidal_bomb"],
           "burst": ["brine_bomb", "brine_salt", "brine_spit", "ocean_wave", "deluge_drop", "monsoon_drop"]},
    COGS: {"trail": ["mechanical_arrow", "clockwork_bomb"], "burst": ["mechanical_bit", "cog_fall"]},
    VOID: {"trail": ["singularity", "void_bomb"], "burst": ["black_hole_core"]},
    SMOKE: {"trail": ["shuriken"], "burst": ["dagger"]},
}

# Record keys of shots that draw themselves or are no flying shot (a bomb that
# chains on bursting still flies as a bomb).
OWN_LOOK_KEYS = ("behavior_draws_visual", "summon_creature", "creates_persistent_effect")


def _scale_for(radius):
    """The burst's outer ring reaches 45 px at scale 1; it is scaled to the
    blast, between a half and twice, in hundredths."""
    return max(50, min(200, radius * 100 // 45)) / 100


def apply(c):
    """Sets the look fields on the records of SHOTS; a name that is no record,
    or a trail on a shot that draws its own flight, is a fault of the table."""
    for book, kinds in sorted(SHOTS.items()):
        (puff, puff_frames, puff_size), (burst, burst_frames, burst_size) = BOOK_SHEETS[book]
        for kind in ("trail", "burst"):
            for name in kinds[kind]:
                path = BOOK_FOLDERS[book] + name
                fields = c.records.get(path)
                if fields is None:
                    raise ValueError("shot look for %s, which is no record" % path)
                if any(fields.get(k) for k in OWN_LOOK_KEYS):
                    raise ValueError("%s draws its own look; it takes no sheet" % path)
                if kind == "trail" and (fields.get("comet_visual") or fields.get("trail_enabled") is False):
                    raise ValueError("%s is drawn as a comet or keeps no trail; it takes no puff" % path)
                radius = fields.get("explosion_radius", 45)
                fields.update({"explosion_sprite_sheet": burst, "explosion_frame_count": burst_frames,
                               "explosion_frame_size": [burst_size, burst_size],
                               "explosion_scale": _scale_for(radius)})
                if kind == "trail":
                    fields.update({"puff_sprite_sheet": puff, "puff_frame_count": puff_frames,
                                   "puff_frame_size": [puff_size, puff_size]})


def draw_trail_puff(colour):
    """Six 16 px frames: a small bright puff of the book's colour that
    swells, thins to a dither at its rim and fades."""
    cv = Canvas(TRAIL * TRAIL_FRAMES, TRAIL)
    light = mix(colour, (255, 255, 255), 4)
    dark = mix(colour, (0, 0, 0), 3)
    for i in range(TRAIL_FRAMES):
        x0 = i * TRAIL
        r = 3 + i
        alpha = 230 - 36 * i
        for y in range(TRAIL):
            for x in range(TRAIL):
                dx = 2 * x + 1 - TRAIL
                dy = 2 * y + 1 - TRAIL
                d = dx * dx + dy * dy
                if d > 4 * r * r:
                    continue
                if d <= (r - 2) * (r - 2) * 4 and i < 4:
                    cv.put(x0 + x, y, light + (alpha,))
                elif d > (r - 1) * (r - 1) * 4:
                    if (x + y + i) % 2 == 0:
                        cv.put(x0 + x, y, dark + (alpha // 2,))
                else:
                    cv.put(x0 + x, y, tuple(colour) + (alpha,))
    return cv


def draw_book_burst(colour):
    """Eight 100 px frames like the other bursts: a white-hot core of the
    book's colour that swells and fades, a ring that runs out to 45 px and
    thins, a dither of dark smoke inside it, and eight sparks thrown out."""
    return art.draw_burst(mix(colour, (255, 255, 255), 5), tuple(colour), mix(colour, (0, 0, 0), 5), sparks=True)


def build(files):
    for book, name in sorted(DRAWN_PUFFS.items()):
        files[PUFFS + name + ".png"] = draw_trail_puff(BOOK_COLOURS[book]).png()
    for book, name in sorted(DRAWN_BURSTS.items()):
        files[BURSTS + name + ".png"] = draw_book_burst(BOOK_COLOURS[book]).png()
