"""The spells of the twelve books, their abilities and child records, the map
event records, the tutorial target and the familiar charge.

Conventions: level-1 spells are the weakest of a pair, level 2 the stronger,
level 3 the strongest; damage, blast and speed stay near the record defaults
(damage_max 50, explosion_radius 45, base_speed 500). Behaviours are named in
snake_case after their class (QuakeBehavior -> "quake_behavior")."""

from records import (ARROW, AERIAL, BALL, BOLT, BOMB, BOOK_COLOURS, BOOK_FOLDERS, BOOK_TYPE, BRINE_RING, BUFF,
                     INHERIT_SOFT, MINION, RANDOM_SCATTER, RANDOM_UPWARD, SHIELD, TOWER, AURA, UNIFORM_BURST,
                     UNIFORM_CIRCLE)

MAP_EVENTS = "Spells/Map Events/"
TUTORIAL = "Spells/Tutorial/"
FAMILIARS = "Spells/Familiars/"


def build(c):
    _arcane(c)
    _flame(c)
    _stone(c)
    _storm(c)
    _frost(c)
    _underdark(c)
    _overlight(c)
    _nature(c)
    _seas(c)
    _cogs(c)
    _void(c)
    _smoke(c)
    _outside(c)


# ---- shared shapes of records ----

def _t(book):
    return {"spell_type": BOOK_TYPE[book]}


def ball(book, dmg, radius, kb, tex, **kw):
    r = _t(book)
    r.update({"spell_category": BALL, "projectile_texture": tex, "damage_min": dmg[0], "damage_max": dmg[1],
              "explosion_radius": radius, "knockback_force": kb})
    r.update(kw)
    return r


def bomb(book, dmg, radius, kb, tex, fuse=150, **kw):
    fused = {"fuse_frames": fuse} if fuse else {}
    r = ball(book, dmg, radius, kb, tex, spell_category=BOMB, **fused, bounce_enabled=True, bounce_count=0,
             full_terrain_radius=True)
    r.update(kw)
    return r


def bolt(book, dmg, radius, kb, tex, speed=700.0, **kw):
    r = ball(book, dmg, radius, kb, tex, spell_category=BOLT, base_speed=speed, gravity_strength=0.0)
    r.update(kw)
    return r


def arrow(book, dmg, radius, kb, tex, **kw):
    r = ball(book, dmg, radius, kb, tex, spell_category=ARROW, homing_enabled=True, homing_radius=400.0,
             homing_target_speed=650.0, homing_steering_rate=160.0)
    r.update(kw)
    return r


def aerial(book, **kw):
    r = _t(book)
    r.update({"spell_category": AERIAL})
    r.update(kw)
    return r


def self_cast(book, category=BUFF, **kw):
    r = _t(book)
    r.update({"spell_category": category, "is_self_cast": True, "damage_min": 0, "damage_max": 0,
              "terrain_damage": False})
    r.update(kw)
    return r


def targeted(book, reach=800.0, **kw):
    r = _t(book)
    r.update({"spell_category": BUFF, "teleport_enabled": True, "teleport_range": reach, "damage_min": 0,
              "damage_max": 0, "terrain_damage": False})
    r.update(kw)
    return r


def summon(book, type_id, hp, size, spells=(), count=1, **kw):
    r = _t(book)
    r.update({"spell_category": MINION, "summon_creature": True, "creature_type_id": type_id, "creature_hp": hp,
              "creature_size": size, "summon_count": count, "damage_min": 0, "damage_max": 0,
              "terrain_damage": False})
    if spells:
        r["creature_spells"] = list(spells)
    r.update(kw)
    return r


def tower(c, book, name, pool, w, h, shape, **kw):
    pic = c.picture("Spells/Spell Texture/Towers/%s.png" % name,
                    {"kind": "tower", "shape": shape, "colour": BOOK_COLOURS[book], "size": (w, h)})
    r = _t(book)
    r.update({"spell_category": TOWER, "is_tower": True, "tower_sprite": pic, "tower_width": w, "tower_height": h,
              "tower_hp": pool, "tower_max_hp": pool, "creature_hp": pool, "damage_min": 0, "damage_max": 0,
              "terrain_damage": False, "cooldown_turns": 4, "charges": 2})
    r.update(kw)
    return r


def melee(book, dmg, reach, kb, dig, behavior, particle=78, **kw):
    """A strike of a minion or a wendrel: the behaviour moves and times it."""
    r = _t(book)
    r.update({"spell_category": BOLT, "behavior_script": behavior, "behavior_owns_movement": True,
              "behavior_draws_visual": True, "damage_min": dmg, "damage_max": dmg, "explosion_radius": reach,
              "knockback_force": kb, "dig_radius": dig, "original_particle_type": particle, "gravity_strength": 0.0,
              "trail_enabled": False})
    r.update(kw)
    return r


def child(book, kind, dmg, radius, kb, tex, **kw):
    """A sub-record (no id): a fragment, drop or shot made by another record."""
    r = _t(book)
    r.update({"spell_category": kind, "projectile_texture": tex, "damage_min": dmg[0], "damage_max": dmg[1],
              "explosion_radius": radius, "knockback_force": kb})
    r.update(kw)
    return r


def sound(name):
    return "Audio/Spells/%s.wav" % name


# ---- Arcane (book 0) ----

def _arcane(c):
    b, f = 0, BOOK_FOLDERS[0]
    col = BOOK_COLOURS[b]
    orb = c.texture("Arcane Orb", "orb", col, (14, 14))
    bolt_tex = c.texture("Arcane Arrow Bolt", "arrow", col, (14, 4))
    carrier = c.texture("Arcane Arrow", "arrow", col, (20, 6))

    arrow_bolt = c.add(f, "arcane_arrow_bolt", child(
        b, ARROW, (8, 16), 22, 90, bolt_tex, spell_name="Arcane Arrow Bolt", behavior_script="arcane_arrow_flight",
        behavior_owns_movement=True, homing_enabled=True, homing_target_speed=700.0, base_speed=700.0,
        original_particle_type=77, arcane_charge=True))
    c.add(f, "arcane_arrow", arrow(
        b, (6, 12), 20, 60, carrier, spell_id=0, spell_name="Arcane Arrow", behavior_script="arcane_arrow_carrier",
        behavior_owns_movement=True, secondary_spell=arrow_bolt, secondary_count=5, cooldown_turns=0),
        "Mark a spot, then loose a launcher that sends a stream of arcane arrows homing on it.", "arrow")
    c.add(f, "arcane_bomb", bomb(
        b, (20, 45), 52, 180, c.texture("Arcane Bomb", "bomb", col, (14, 14)), fuse=250, spell_id=1, spell_name="Arcane Bomb",
        behavior_script="arcane_bomb_behavior", arcane_charge=True, cooldown_turns=1),
        "A bouncing bomb that bursts after its fuse and sends up an arrow launcher.", "bomb")
    c.add(f, "arcane_tower", tower(
        c, b, "Arcane Tower", 25, 40, 64, "spire", spell_id=2, spell_name="Arcane Tower", tower_absorbs_arcane=True),
        "Raise a slender tower of arcane crystal around yourself. It drinks arcane blasts.", "tower")
    # The energiser and the glyph ring are cast at the caster but dispatched by
    # their own flags, which a self-cast flag would shadow.
    c.add(f, "arcane_energizer", self_cast(
        b, spell_id=3, spell_name="Arcane Energizer", is_self_cast=False, applies_buff=True, buff_aura_script="energiser",
        buff_duration_turns=3, buff_damage_bonus=5, cooldown_turns=4),
        "Charge yourself with arcane power: your arcane spells and glyphs hit harder and wider for three turns.",
        "star")
    c.add(f, "arcane_gate", targeted(
        b, spell_id=4, spell_name="Arcane Gate", cooldown_turns=2),
        "Step through a gate to any clear spot you click. From under the water it works even while recharging, "
        "for a third of your health.", "gate")
    c.add(f, "arcane_portal", targeted(
        b, spell_id=5, spell_name="Arcane Portal", cooldown_turns=3),
        "Open a portal at the spot you click; shots that enter above you come out there.", "portal")
    imp_destruct = ref_ability(f, "imp_destruct")
    imp_banish = ref_ability(f, "imp_banishment")
    c.add(f, "summon_imps", summon(
        b, 11, 30, 24, (imp_destruct, imp_banish), count=3, spell_id=6, spell_name="Summon Imps",
        summon_spacing=32.0, cooldown_turns=4),
        "Call three imps. Each can hurl itself at a foe and blow up.", "minion")
    c.add(f, "imp_destruction", targeted(
        b, spell_id=7, spell_name="Imp Destruction", cooldown_turns=3,
        secondary_spell=f + "arcane_arrow"),
        "Every living imp, yours or not, turns into an arrow launcher aimed at the spot you click.", "burst")
    glyph_blast = c.add(f, "arcane_glyph_blast", child(
        b, BALL, (15, 30), 36, 120, orb, spell_name="Arcane Glyph Blast", trail_enabled=False, arcane_charge=True))
    c.add(f, "arcane_glyph", self_cast(
        b, spell_id=8, spell_name="Arcane Glyph", is_self_cast=False, is_glyph=True, secondary_spell=glyph_blast, cooldown_turns=2),
        "Draw a ring of glyphs around yourself. Any unit that comes close sets one off, yours and you too.", "glyph")
    c.add(f, "arcane_sigil", targeted(
        b, spell_id=9, spell_name="Arcane Sigil", secondary_spell=glyph_blast, cooldown_turns=3),
        "Place three glyphs at the spot you click.", "glyph")
    c.add(f, "arcane_flash", bolt(
        b, (40, 70), 60, 260, orb, spell_id=10, spell_name="Arcane Flash", behavior_script="arcane_flash_behavior",
        behavior_owns_movement=True, behavior_draws_visual=True, cooldown_turns=3, full_terrain_radius=True,
        arcane_charge=True),
        "A lens of arcane light forms at arm's reach and bursts a moment later.", "flash")
    c.add(f, "arcane_zero_shield", self_cast(
        b, SHIELD, spell_id=11, spell_name="Arcane Zero Shield", shield_absorbs_all=True, shield_duration_turns=1,
        charges=1),
        "Never on the bar: while any spellbook holds it, the first round allows only shields, towers and summons.",
        "shield")

    # Abilities of the imps.
    c.add(f, "imp_destruct", self_cast(
        b, spell_id=120, spell_name="Imp Destruct", behavior_script="imp_self_destruct_behavior",
        behavior_owns_movement=True, behavior_draws_visual=True, damage_min=15, damage_max=30,
        explosion_radius=40, knockback_force=120, terrain_damage=True, exclude_self_from_damage=True),
        "Stand the imp against a target and click: the imp is spent in a blast as big as its health.", "burst")
    c.add(f, "imp_banishment", self_cast(
        b, spell_id=139, spell_name="Imp Banishment", behavior_script="imp_banishment"),
        "The imp banishes itself: it vanishes in a puff that digs away the ground at its feet.", "gate")


def ref_ability(folder, name):
    return folder + name


# ---- Flame (book 1) ----

def _flame(c):
    b, f = 1, BOOK_FOLDERS[1]
    col = BOOK_COLOURS[b]
    fire_ball = c.texture("Fire Ball", "orb", col, (14, 14), core=(255, 220, 120))
    glob = c.texture("Napalm Glob", "orb", (255, 140, 30), (7, 7))
    drop = c.texture("Fire Drop", "drop", col, (6, 9))

    napalm_drop = c.add(f, "napalm_drop", child(
        b, BALL, (4, 8), 14, 20, glob, spell_name="Napalm", behavior_script="napalm_glob_smoke",
        original_particle_type=16, sticks_to_terrain=True, mine_lifetime_turns=2, trail_enabled=False))
    c.add(f, "napalm_bomb", child(
        b, BOMB, (10, 25), 36, 100, c.texture("Napalm Bomb", "bomb", (255, 120, 20), (12, 12)),
        spell_name="Napalm Bomb", behavior_script="napalm_bomb_smoke", secondary_spell=napalm_drop,
        secondary_count=4, fuse_frames=100, bounce_enabled=True))
    c.add(f, "firewalk_glob", child(
        b, BALL, (3, 6), 12, 0, glob, spell_name="Firewalk", behavior_script="firewalk_glob",
        original_particle_type=16, sticks_to_terrain=True, mine_lifetime_turns=1, terrain_damage=False))
    c.add(f, "fireball", ball(
        b, (15, 40), 40, 140, fire_ball, spell_id=12, spell_name="Fire Ball", cooldown_turns=0),
        "A ball of fire thrown with all your strength.", "ball")
    c.add(f, "fire_arrow", arrow(
        b, (20, 45), 36, 160, c.texture("Fire Arrow", "arrow", col, (20, 5)), spell_id=13, spell_name="Fire Arrow",
        cooldown_turns=1),
        "Pick a target, then loose an arrow of flame that steers to it.", "arrow")
    c.add(f, "flame_bomb", bomb(
        b, (15, 40), 45, 160, c.texture("Flame Bomb", "bomb", col, (13, 13)), fuse=120, spell_id=14,
        spell_name="Flame Bomb", cooldown_turns=0),
        "A bouncing bomb of embers that bursts when its fuse burns down.", "bomb")
    c.add(f, "magma_bomb", bomb(
        b, (25, 55), 55, 200, c.texture("Magma Bomb", "bomb", (200, 60, 20), (15, 15)), spell_id=15,
        spell_name="Magma Bomb", secondary_spell=napalm_drop, secondary_count=3, original_particle_type=14,
        cooldown_turns=1),
        "A heavy bomb of molten rock that spatters napalm when it bursts.", "bomb")
    c.add(f, "flame_shield", self_cast(
        b, SHIELD, spell_id=16, spell_name="Flame Shield", is_deflection_shield=True, deflection_follows_caster=True,
        deflection_duration_turns=2, deflection_entity_script="flame_shield_entity", cooldown_turns=4),
        "A roof of flame follows you for two turns and burns up shots that fall on it.", "shield")
    c.add(f, "flame_wall", ball(
        b, (0, 0), 32, 0, fire_ball, spell_category=SHIELD, spell_id=17, spell_name="Flame Wall",
        is_deflection_shield=True, deflection_deploy_on_terrain=True, deflection_entity_script="flame_wall_entity",
        deflection_duration_turns=5, terrain_damage=False, cooldown_turns=4),
        "Throw a wall of flame onto the ground. It stops shots for five turns and bursts when someone touches it.", "wall")
    c.add(f, "napalm_spray", bolt(
        b, (4, 8), 14, 20, glob, spell_id=18, spell_name="Napalm Spray", behavior_script="napalm_launcher",
        behavior_owns_movement=True, behavior_draws_visual=True, secondary_spell=napalm_drop, secondary_count=12,
        speed=1200.0, cooldown_turns=2),
        "Spray a fan of burning napalm that clings where it lands.", "spray")
    c.add(f, "inferno_bomb", bomb(
        b, (30, 60), 62, 220, c.texture("Inferno Bomb", "bomb", (255, 60, 10), (16, 16)), spell_id=19,
        spell_name="Inferno Bomb", secondary_spell=napalm_drop, secondary_count=6, original_particle_type=14,
        cooldown_turns=2),
        "A great bomb that bursts into a ring of napalm.", "bomb")
    fire_drop = c.add(f, "fire_drop", child(
        b, BALL, (8, 20), 30, 80, drop, spell_name="Falling Fire", trail_enabled=False, sprite_points_up=True))
    c.add(f, "rain_of_fire", aerial(
        b, spell_id=20, spell_name="Rain of Fire", is_sky_volley=True, sky_volley_spell=fire_drop,
        sky_volley_count=7, sky_volley_spread=40.0, sky_volley_h_speed=300.0, sky_volley_harpy_bonus=True,
        damage_min=0, damage_max=0, cooldown_turns=3),
        "Click the spot where it falls: fire falls in a line across the spot.", "rain")
    firestorm_drop = c.add(f, "firestorm_drop", child(
        b, BALL, (10, 24), 34, 100, drop, spell_name="Firestorm Drop", trail_enabled=False,
        secondary_spell=napalm_drop, secondary_count=1))
    c.add(f, "firestorm", aerial(
        b, spell_id=21, spell_name="Firestorm", is_sky_volley=True, sky_volley_spell=firestorm_drop,
        sky_volley_count=9, sky_volley_spread=36.0, sky_volley_h_speed=320.0, sky_volley_alternate_dir=True,
        sky_volley_harpy_bonus=True, damage_min=0, damage_max=0, cooldown_turns=4),
        "A longer rain of burning drops that leave napalm behind.", "rain")
    c.add(f, "volcano", ball(
        b, (30, 60), 60, 200, fire_ball, spell_id=22, spell_name="Volcano", is_volcano=True, cooldown_turns=6,
        charges=1),
        "Raise a volcano from the sea floor. It erupts fireballs and napalm on each of your turns for five turns.",
        "volcano")
    breath = f + "flame_breath"
    c.add(f, "summon_flame_dragon", summon(
        b, 13, 120, 64, (breath,), spell_id=23, spell_name="Summon Flame Dragon", creature_is_flying=True,
        cooldown_turns=6, charges=1),
        "Summon a flame dragon that breathes globs of napalm.", "dragon")
    c.add(f, "flame_breath", bolt(
        b, (20, 40), 40, 140, fire_ball, speed=1200.0, spell_id=127, spell_name="Flame Breath",
        behavior_script="flame_dragon_breath_behavior", secondary_spell=napalm_drop,
        sub_projectile_pattern=UNIFORM_CIRCLE, gravity_strength=200.0),
        "The dragon lobs a glob of fire that bursts into a ring of napalm.", "breath")


# ---- Stone (book 2) ----

def _stone(c):
    b, f = 2, BOOK_FOLDERS[2]
    col = BOOK_COLOURS[b]
    rock = c.texture("Rock", "rock", col, (16, 16))
    pebble_tex = c.texture("Pebble", "rock", col, (6, 6))

    pebble = c.add(f, "pebble", child(
        b, BALL, (3, 6), 10, 40, pebble_tex, spell_name="Pebble", behavior_script="pebble_behavior",
        bounce_enabled=True, bounce_count=0, base_speed=600.0, trail_enabled=False))
    fragment = c.add(f, "disruption_fragment", child(
        b, BALL, (4, 9), 14, 50, pebble_tex, spell_name="Disruption Fragment",
        behavior_script="disruption_fragment_behavior", bounce_enabled=True, bounce_count=1, trail_enabled=False))
    scatter = c.add(f, "scatter_rock", child(
        b, BALL, (8, 18), 26, 120, rock, spell_name="Scatter Rock", behavior_script="scatter_rock_behavior",
        secondary_spell=pebble))
    c.add(f, "pebble_shot", bolt(
        b, (3, 6), 10, 40, pebble_tex, spell_id=24, spell_name="Pebble Shot", behavior_script="pebble_shot_carrier",
        behavior_owns_movement=True, behavior_draws_visual=True, secondary_spell=pebble, secondary_count=10,
        speed=1200.0),
        "Fire a stream of ten pebbles straight ahead.", "spray")
    c.add(f, "disruption_ball", ball(
        b, (20, 45), 46, 200, rock, spell_id=25, spell_name="Disruption Ball", behavior_script="disruption_behavior",
        secondary_spell=fragment, cooldown_turns=1),
        "A ball of loose stone that breaks into bouncing fragments.", "ball")
    c.add(f, "quake", self_cast(
        b, spell_id=26, spell_name="Quake", behavior_script="quake_behavior", behavior_owns_movement=True,
        behavior_draws_visual=True, damage_min=2, damage_max=2, cooldown_turns=4),
        "Shake the ground for five seconds: loose land crumbles and towers shudder.", "quake")
    c.add(f, "granite_ball", ball(
        b, (30, 55), 50, 240, c.texture("Granite Ball", "rock", shade(col), (18, 18)), spell_id=27,
        spell_name="Granite Ball", cooldown_turns=1),
        "A heavy ball of granite. It leaves your hand a little further out.", "ball")
    chunks = [c.texture("Rock Chunk %d" % i, "chunk", col, (22 + 4 * i, 14 + 2 * i), seed=i) for i in range(1, 4)]
    c.add(f, "rock_throw", ball(
        b, (10, 30), 30, 120, rock, spell_id=28, spell_name="Rock Throw", stamps_terrain_on_landing=True,
        terrain_stamp_textures=chunks, terrain_damage=False),
        "Throw a chunk of rock that lands as new ground.", "ball")
    c.add(f, "mega_boulder", ball(
        b, (30, 60), 60, 260, c.texture("Expanded Boulder", "rock", col, (32, 32)), spell_id=29,
        spell_name="Mega Boulder", behavior_script="mega_boulder_behavior", behavior_owns_movement=True,
        cooldown_turns=3),
        "Roll a boulder that cracks into rubble and crushes what it meets.", "boulder")
    c.picture("Spells/Spell Texture/Rock Slab.png", {"kind": "slab", "colour": col, "size": (64, 24)})
    c.add(f, "rock_slab", targeted(
        b, spell_id=30, spell_name="Rock Slab", projectile_texture="Spells/Spell Texture/Rock Slab.png",
        cooldown_turns=2),
        "Set a slab of rock at the spot you click, where it fits without touching land or units.", "wall")
    c.add(f, "stone_tower", tower(c, b, "Stone Tower", 100, 56, 72, "keep", spell_id=31, spell_name="Stone Tower"),
          "Raise a squat keep of stone around yourself. It soaks a great deal of harm.", "tower")
    mine = f + "dig_charge"
    kablam = f + "kablam"
    c.add(f, "summon_dwarf", summon(
        b, 1, 60, 32, (mine, kablam), spell_id=32, spell_name="Summon Dwarf", cooldown_turns=3),
        "Call a dwarf who digs, plants charges and blows things up.", "minion")
    wallop = f + "golem_wallop"
    c.add(f, "summon_rock_golem", summon(
        b, 2, 150, 56, (wallop,), spell_id=33, spell_name="Summon Rock Golem", cooldown_turns=4,
        creature_halves_damage=True),
        "Call a rock golem, slow and hard to hurt, that wallops whatever stands beside it.", "minion")
    c.add(f, "meteor", aerial(
        b, spell_id=34, spell_name="Meteor", behavior_script="meteor_behavior", behavior_owns_movement=True,
        projectile_texture=c.texture("Meteor", "rock", (150, 90, 60), (24, 24)), damage_min=40, damage_max=80,
        explosion_radius=70, knockback_force=300, full_terrain_radius=True, secondary_spell=pebble,
        comet_visual=True, cooldown_turns=5),
        "Call a meteor down on the point you aim at. It scatters pebbles as it strikes.", "meteor")
    c.add(f, "fissure", aerial(
        b, spell_id=35, spell_name="Fissure", behavior_script="fissure_behavior", behavior_owns_movement=True,
        behavior_draws_visual=True, base_speed=400.0, secondary_spell=scatter, damage_min=10, damage_max=25,
        explosion_radius=32, knockback_force=150, cooldown_turns=5),
        "Split the ground at the point you aim at: the fissure throws rocks out for five seconds.", "quake")
    c.add(f, "dig_charge", melee(
        b, 20, 42, 160, 42, "dwarf_mine_behavior", spell_id=124, spell_name="Dig Charge", damage_min=10,
        spell_category=AERIAL),
        "The dwarf tunnels forward and sets off a digging charge.", "burst")
    c.add(f, "kablam", melee(
        b, 75, 80, 256, 40, "kablam_behavior", spell_id=125, spell_name="Kablam", damage_min=37, fuse_frames=50),
        "The dwarf sets dynamite beside the foe and runs.", "bomb")
    c.add(f, "golem_wallop", melee(
        b, 30, 64, 256, 42, "golem_wallop_behavior", spell_id=137, spell_name="Golem Wallop"),
        "A two-fisted blow that flattens the ground and whoever stands there.", "fist")


def shade(col, num=6, den=8):
    return tuple(v * num // den for v in col)


# ---- Storm (book 3) ----

def _storm(c):
    b, f = 3, BOOK_FOLDERS[3]
    col = BOOK_COLOURS[b]
    spark = c.texture("Spark", "bolt", col, (16, 5))
    charge = c.texture("Storm Orb", "orb", col, (14, 14), core=(255, 255, 255))

    # The cyclops casts the ball as an ability, so it has an icon for the
    # minion's bar; the storms and ownerless bolts make their balls from it.
    chain = c.add(f, "chain_lightning", child(
        b, BALL, (10, 20), 30, 80, charge, spell_name="Chain Lightning", behavior_script="chain_lightning_behavior",
        behavior_owns_movement=True, chain_lightning=True, chain_count=2, gravity_strength=0.0),
        "A ball of lightning that bounces along the ground and strikes at every touch.", "ball")
    # What a lightning bolt leaves where it hits: a small plain blast. The
    # behaviours that strike make any chain ball themselves, so this record
    # must not launch one (or a stream of bolts) of its own.
    shock_strike = c.add(f, "shock_strike", child(
        b, BOLT, (5, 5), 8, 64, spark, spell_name="Shock Strike", trail_enabled=False))
    # A sky strike of the conductor rod: one bolt marched from the sky.
    strike = c.add(f, "storm_strike", child(
        b, BOLT, (8, 18), 28, 90, spark, spell_name="Lightning Strike", behavior_script="thundershock_behavior",
        behavior_owns_movement=True, secondary_spell=shock_strike, gravity_strength=0.0))
    c.add(f, "thundershock", bolt(
        b, (6, 12), 20, 60, spark, speed=900.0, spell_id=36, spell_name="Thunder Shock",
        behavior_script="thundershock_behavior", behavior_owns_movement=True, behavior_draws_visual=True,
        secondary_spell=shock_strike, projectile_count=1),
        "Fire ten bolts of lightning in a straight line, one after another.", "bolt")
    c.add(f, "shock_bomb", bomb(
        b, (25, 50), 50, 180, c.texture("Shock Bomb", "bomb", col, (14, 14)), spell_id=37, spell_name="Shock Bomb",
        behavior_script="shock_bomb_explosion", chain_lightning=True, chain_count=3, chain_radius=160.0, cooldown_turns=2),
        "A bomb that bursts into lightning which jumps to three more targets.", "bomb")
    c.add(f, "wind_shield", self_cast(
        b, SHIELD, spell_id=38, spell_name="Wind Shield", is_deflection_shield=True, deflection_follows_caster=True,
        deflection_duration_turns=3, deflection_radius=96.0, cooldown_turns=4),
        "A whirl of wind follows you for three turns and turns shots aside.", "shield")
    c.add(f, "hurricane", self_cast(
        b, spell_id=39, spell_name="Hurricane", behavior_script="hurricane_behavior", behavior_owns_movement=True,
        behavior_draws_visual=True, damage_min=10, damage_max=25, explosion_radius=50, knockback_force=200,
        terrain_damage=True, exclude_self_from_damage=True, cooldown_turns=4),
        "A hurricane forms around you and sweeps everything near away.", "wind")
    c.add(f, "thunder_bomb", bomb(
        b, (15, 40), 45, 160, c.texture("Thunder Bomb", "bomb", shade(col), (13, 13)), fuse=120, spell_id=40,
        spell_name="Thunder Bomb", chain_lightning=True, chain_count=1),
        "A bouncing bomb whose burst arcs to one more target.", "bomb")
    c.add(f, "storm_shield", self_cast(
        b, SHIELD, spell_id=41, spell_name="Storm Shield", is_damage_aura=True, aura_radius=64.0,
        aura_damage_per_turn=5, aura_duration_turns=5, cooldown_turns=5),
        "Crackling air around you zaps every foe that comes close, for five turns.", "aura")
    shock = f + "cyclops_shock"
    c.add(f, "summon_cyclops", summon(
        b, 3, 120, 56, (shock, chain), spell_id=42, spell_name="Summon Cyclops", cooldown_turns=4),
        "Call a cyclops that hurls shocks and balls of lightning.", "minion")
    c.add(f, "conductor_rod", ball(
        b, (10, 20), 24, 60, c.texture("Conductor Rod", "rod", col, (6, 20)), spell_id=43, spell_name="Conductor Rod",
        behavior_script="conductor_rod_behavior", behavior_owns_movement=True, secondary_spell=strike,
        cooldown_turns=3),
        "Plant a rod in the ground. Lightning strikes it again and again.", "rod")
    clap = f + "thunder_clap"
    # Type 18 has no classic sheet, so the sprite's look is its own picture.
    sprite_pic = c.picture("Spells/Spell Texture/Storm Sprite.png",
                           {"kind": "storm_sprite", "colour": col, "size": (28, 28)})
    c.add(f, "summon_storm_sprite", summon(
        b, 18, 50, 28, (shock, clap, f + "shock_shield", f + "spirit_hurricane"), spell_id=44,
        spell_name="Summon Storm Sprite", creature_is_flying=True, creature_sprite=sprite_pic, cooldown_turns=3),
        "Call a small flying sprite of the storm.", "minion")
    c.add(f, "flight", self_cast(
        b, spell_id=45, spell_name="Flight", grants_flight=True, is_non_terminal=True, cooldown_turns=3),
        "Take to the air; your turn goes on. Not inside a tower.", "wing")
    c.add(f, "storm", aerial(
        b, spell_id=46, spell_name="Storm", behavior_script="storm_behavior", behavior_owns_movement=True,
        behavior_draws_visual=True, is_overhead_emitter=True, emitter_persists=True, persistent_lifetime_turns=5,
        secondary_spell=shock_strike, damage_min=0, damage_max=0, cooldown_turns=6),
        "A storm gathers over the point you aim at and strikes below it for five turns.", "cloud")
    breath = f + "storm_breath"
    c.add(f, "summon_storm_dragon", summon(
        b, 14, 120, 64, (breath,), spell_id=47, spell_name="Summon Storm Dragon", creature_is_flying=True,
        cooldown_turns=6, charges=1),
        "Summon a storm dragon that breathes lightning.", "dragon")
    # The bots plan Shock as the same lightning march as Thunder Shock.
    c.add(f, "cyclops_shock", bolt(
        b, (15, 30), 30, 120, spark, speed=800.0, spell_id=126, spell_name="Shock",
        behavior_script="thundershock_behavior", behavior_owns_movement=True, behavior_draws_visual=True,
        secondary_spell=shock_strike),
        "Ten bolts of lightning in a straight line, one after another.", "bolt")
    c.add(f, "storm_breath", bolt(
        b, (20, 40), 36, 150, spark, speed=900.0, spell_id=129, spell_name="Storm Breath",
        behavior_script="storm_dragon_breath_behavior", behavior_owns_movement=True),
        "The dragon gathers a breath and looses one great bolt.", "breath")
    c.add(f, "thunder_clap", self_cast(
        b, spell_id=133, spell_name="Thunder Clap", damage_min=10, damage_max=20, explosion_radius=64,
        knockback_force=180, exclude_self_from_damage=True),
        "A clap of thunder that knocks back everything near.", "burst")
    # A storm shield zaps by fixed rules (5 damage, 64-px box, five zaps a
    # turn, five owner turns); the aura fields only say so.
    c.add(f, "shock_shield", self_cast(
        b, SHIELD, spell_id=134, spell_name="Shock Shield", is_damage_aura=True, aura_radius=64.0,
        aura_damage_per_turn=5, aura_duration_turns=5, cooldown_turns=4),
        "Crackling air zaps foes that come close, up to five times a turn, for five turns. The minion needs Storm "
        "Shield in your book to cast it.", "aura")
    c.add(f, "cancel_flight", _t(b) | {
        "spell_id": 152, "spell_name": "Cancel Flight", "spell_category": BUFF, "damage_min": 0, "damage_max": 0,
        "terrain_damage": False, "is_non_terminal": True},
        desc="Land at once.", glyph="wing")
    c.add(f, "spirit_hurricane", self_cast(
        b, spell_id=153, spell_name="Spirit Hurricane", behavior_script="spirit_hurricane_behavior",
        behavior_owns_movement=True, behavior_draws_visual=True, damage_min=10, damage_max=25, explosion_radius=50,
        knockback_force=200, terrain_damage=True, exclude_self_from_damage=True),
        "The minion becomes a hurricane and sweeps everything near away. It needs Hurricane in your book to cast it.",
        "wind")

    # The Storm Cloud familiar shortens the cooldowns of the book's spells.
    for path, fields in c.records.items():
        if path.startswith(f) and 36 <= fields.get("spell_id", -1) <= 47 and fields.get("cooldown_turns", 0) > 0:
            fields["storm_cloud_cooldown"] = True


# ---- Frost (book 4) ----

def _frost(c):
    b, f = 4, BOOK_FOLDERS[4]
    col = BOOK_COLOURS[b]
    shard_tex = c.texture("Frost Shard", "shard", col, (8, 4))
    ice = c.texture("Ice Ball", "orb", col, (14, 14), core=(230, 250, 255))

    shard = c.add(f, "frost_shard", child(
        b, BALL, (3, 8), 12, 30, shard_tex, spell_name="Frost Shard", behavior_script="ice_fragment_behavior",
        bounce_enabled=True, bounce_count=1, original_particle_type=46, trail_enabled=False))
    frag = c.add(f, "ice_ball_fragment", child(
        b, BALL, (3, 7), 12, 30, shard_tex, spell_name="Ice Fragment", behavior_script="ice_fragment_behavior",
        bounce_enabled=True, bounce_count=1, original_particle_type=46, trail_enabled=False))
    big_frag = c.add(f, "ice_ball_fragment_icebomb", child(
        b, BALL, (5, 12), 16, 50, c.texture("Ice Chunk", "shard", col, (10, 6)), spell_name="Ice Chunk",
        behavior_script="ice_fragment_behavior", bounce_enabled=True, bounce_count=1, original_particle_type=46,
        trail_enabled=False))
    snow = c.add(f, "snow_drop", child(
        b, BALL, (1, 2), 8, 0, c.texture("Snowflake", "orb", (240, 250, 255), (4, 4)), spell_name="Snow",
        behavior_script="snow_drop_behavior", terrain_damage=False, trail_enabled=False, snow_heals_frost=True))
    flake = c.add(f, "blizzard_flake", child(
        b, BALL, (2, 5), 10, 20, c.texture("Blizzard Flake", "orb", (230, 245, 255), (5, 5)),
        spell_name="Blizzard Flake", original_particle_type=46, trail_enabled=False))
    hail = c.add(f, "hail_stone", child(
        b, BALL, (8, 20), 28, 80, c.texture("Hail Stone", "orb", col, (9, 9)), spell_name="Hail Stone",
        original_particle_type=46, trail_enabled=False))
    comet_drop = c.add(f, "comet_drop", child(
        b, BALL, (20, 40), 48, 200, c.texture("Comet", "orb", col, (18, 18), core=(255, 255, 255)),
        spell_name="Comet", behavior_script="comet_behavior", behavior_owns_movement=True, comet_visual=True,
        secondary_spell=big_frag, original_particle_type=46))
    c.add(f, "comet", aerial(
        b, spell_name="Comet Fall", is_sky_volley=True, sky_volley_spell=comet_drop, sky_volley_count=1,
        sky_volley_spread=0.0, sky_volley_h_speed=200.0, damage_min=0, damage_max=0),
        "A comet falls from the sky and bursts into chunks of ice.", "meteor")

    c.add(f, "ice_ball", ball(
        b, (15, 35), 40, 150, ice, spell_id=48, spell_name="Ice Ball", behavior_script="ice_ball_behavior",
        secondary_spell=frag, original_particle_type=46),
        "A ball of ice that shatters into shards.", "ball")
    c.add(f, "ice_bomb", bomb(
        b, (25, 50), 54, 190, c.texture("Ice Bomb", "bomb", col, (14, 14)), spell_id=49, spell_name="Ice Bomb",
        behavior_script="ice_bomb_behavior", secondary_spell=big_frag,
        tertiary_spell=frag, original_particle_type=46, cooldown_turns=1),
        "A bouncing bomb that bursts into chunks and shards of ice.", "bomb")
    c.add(f, "frost_fan", bolt(
        b, (6, 14), 20, 60, shard_tex, speed=650.0, spell_id=50, spell_name="Frost Fan", projectile_count=5,
        spread_angle=30.0, sequential_speed_jitter=0.1, original_particle_type=46, cooldown_turns=1),
        "Fling a fan of five frost shards.", "spray")
    c.add(f, "frost_arrow", arrow(
        b, (20, 40), 36, 150, c.texture("Frost Arrow", "arrow", col, (20, 5)), spell_id=51, spell_name="Frost Arrow",
        behavior_script="frost_arrow_behavior", secondary_spell=shard,
        original_particle_type=46, cooldown_turns=1),
        "Pick a target, then loose an arrow of ice that bursts into fifteen shards.", "arrow")
    c.add(f, "snowball", ball(
        b, (12, 30), 36, 130, c.texture("Snowball", "orb", (240, 250, 255), (12, 12)), spell_id=52,
        spell_name="Snowball", behavior_script="snowball_behavior", secondary_spell=flake),
        "A snowball that bursts into flakes.", "ball")
    c.add(f, "blizzard", aerial(
        b, spell_id=53, spell_name="Blizzard", behavior_script="blizzard_behavior", behavior_owns_movement=True,
        behavior_draws_visual=True, is_overhead_emitter=True, emitter_persists=True, persistent_lifetime_turns=5,
        secondary_spell=flake, damage_min=0, damage_max=0, cooldown_turns=5),
        "A blizzard blows over the point you aim at for five bursts.", "cloud")
    c.add(f, "ice_shield", self_cast(
        b, SHIELD, spell_id=54, spell_name="Ice Shield", is_terrain_ring=True, ring_radius=48.0, ring_count=12,
        ring_build_ticks=100, projectile_texture=c.texture("Ice Ring Piece", "ice", col, (16, 16)),
        cooldown_turns=4),
        "Raise a ring of ice around yourself.", "ring")
    c.add(f, "ice_castle", tower(
        c, b, "Ice Castle", 75, 52, 72, "castle", spell_id=55, spell_name="Ice Castle"),
        "A castle of ice around you. Snow mends it; from it you skid over water for free.", "tower")
    sylph_arrows = f + "sylph_arrows"
    c.add(f, "summon_sylph", summon(
        b, 4, 50, 30, (sylph_arrows, f + "snow_flurry"), spell_id=56, spell_name="Summon Sylph", cooldown_turns=3),
        "Call a sylph, light on her feet, who shoots frost arrows.", "minion")
    smash = f + "frost_giant_smash"
    c.add(f, "summon_frost_giant", summon(
        b, 5, 140, 60, (smash,), spell_id=57, spell_name="Summon Frost Giant",
        creature_behavior_script="frost_giant_behavior", cooldown_turns=4, secondary_spell=snow),
        "Call a frost giant. Snow falls around it and it smashes what stands near.", "minion")
    c.add(f, "hailstorm", aerial(
        b, spell_id=58, spell_name="Hailstorm", is_sky_volley=True, sky_volley_spell=hail, sky_volley_count=11,
        sky_volley_spread=36.0, sky_volley_h_speed=260.0, damage_min=0, damage_max=0, cooldown_turns=5),
        "Hail falls in a long line across the spot you click.", "rain")
    breath = f + "frost_breath"
    c.add(f, "summon_frost_dragon", summon(
        b, 15, 120, 64, (breath,), spell_id=59, spell_name="Summon Frost Dragon", creature_is_flying=True,
        cooldown_turns=6, charges=1),
        "Summon a frost dragon that breathes shards of ice.", "dragon")
    sylph_arrow = c.add(f, "sylph_arrow", child(
        b, ARROW, (8, 16), 20, 60, c.texture("Sylph Arrow", "arrow", col, (14, 4)), spell_name="Sylph Arrow",
        behavior_script="sylph_arrow_behavior", secondary_spell=shard, homing_enabled=True,
        original_particle_type=46))
    c.add(f, "sylph_arrows", bolt(
        b, (8, 16), 20, 60, shard_tex, spell_id=121, spell_name="Sylph Arrows", behavior_script="sylph_arrow_carrier",
        behavior_owns_movement=True, behavior_draws_visual=True, secondary_spell=sylph_arrow, secondary_count=3),
        "Three arrows of frost, one after another.", "arrow")
    c.add(f, "snow_flurry", ball(
        b, (8, 20), 28, 80, c.texture("Snowball", "orb", (240, 250, 255), (12, 12)), spell_id=122,
        spell_name="Snow Flurry", secondary_spell=flake, secondary_count=4),
        "A small snowball that bursts into flakes.", "ball")
    c.add(f, "frost_giant_smash", melee(
        b, 30, 64, 256, 42, "frost_giant_smash_behavior", spell_id=123, spell_name="Frost Giant Smash"),
        "A blow of a frozen fist.", "fist")
    c.add(f, "frost_breath", bolt(
        b, (20, 40), 40, 140, ice, speed=1200.0, spell_id=128, spell_name="Frost Breath",
        behavior_script="frost_dragon_breath_behavior", secondary_spell=frag,
        sub_projectile_pattern=UNIFORM_CIRCLE, gravity_strength=200.0, original_particle_type=46),
        "The dragon lobs a ball of frost that bursts into a ring of shards.", "breath")


# ---- Underdark (book 5, folder "Book of Undardark") ----

def _underdark(c):
    b, f = 5, BOOK_FOLDERS[5]
    col = BOOK_COLOURS[b]
    shadow = c.texture("Shadow Ball", "orb", col, (14, 14), core=(20, 40, 20))
    dark_bolt = c.texture("Drain Bolt", "bolt", col, (16, 6))

    c.add(f, "bone_tower", tower(c, b, "Bone Tower", 75, 48, 68, "spire", spell_id=60, spell_name="Bone Tower"),
          "Raise a tower of bone around yourself.", "tower")
    chaos_drop = c.add(f, "chaos_drop", child(
        b, BALL, (8, 20), 30, 100, c.texture("Chaos Drop", "drop", col, (6, 9)), spell_name="Chaos Drop",
        trail_enabled=False))
    c.add(f, "rain_of_chaos", aerial(
        b, spell_id=61, spell_name="Rain of Chaos", is_sky_volley=True, sky_volley_spell=chaos_drop,
        sky_volley_count=7, sky_volley_spread=48.0, sky_volley_h_speed=280.0, sky_volley_alternate_dir=True,
        damage_min=0, damage_max=0, cooldown_turns=3),
        "Dark drops rain in a line across the spot you click.", "rain")
    drain_bolt = c.add(f, "drain_bolt", bolt(
        b, (15, 30), 30, 100, dark_bolt, speed=650.0, spell_id=62, spell_name="Drain Bolt", drain_enabled=True),
        "A bolt that drains health from what it hits and gives it to you.", "drain")
    c.add(f, "plague_bomb", bomb(
        b, (25, 50), 52, 180, c.texture("Plague Bomb", "bomb", col, (14, 14)), spell_id=63, spell_name="Plague Bomb",
        is_damage_aura=True, aura_on_explode=True, aura_is_decay=True, aura_radius=48.0, aura_damage_per_turn=4,
        aura_duration_turns=2, cooldown_turns=1),
        "A bomb whose burst leaves a cloud of rot for two turns.", "bomb")
    bite = f + "swarm_bite"
    c.add(f, "summon_swarm", summon(
        b, 6, 40, 28, (bite,), spell_id=64, spell_name="Summon Swarm", creature_is_flying=True, cooldown_turns=3),
        "Call a buzzing swarm that bites.", "minion")
    charge = f + "charge"
    c.add(f, "summon_dark_knight", summon(
        b, 7, 150, 48, (charge,), spell_id=65, spell_name="Summon Dark Knight", cooldown_turns=5),
        "Call a dark knight who charges down his foes.", "minion")
    c.add(f, "shadow_ball", ball(
        b, (15, 35), 42, 150, shadow, spell_id=66, spell_name="Shadow Ball"),
        "A ball of shadow.", "ball")
    c.add(f, "summon_wraith", summon(
        b, 8, 80, 48, (drain_bolt,), spell_id=67, spell_name="Summon Wraith", creature_is_flying=True,
        creature_starts_undead=True, cooldown_turns=4),
        "Call a wraith that drains the living.", "minion")
    c.add(f, "aura_of_decay", _t(b) | {
        "spell_id": 68, "spell_name": "Aura of Decay", "spell_category": AURA, "is_damage_aura": True,
        "aura_is_decay": True, "aura_at_target": True, "aura_radius": 96.0, "aura_damage_per_turn": 8,
        "aura_duration_turns": 3, "raise_dead": True, "damage_min": 0, "damage_max": 0, "terrain_damage": False,
        "cooldown_turns": 4},
        desc="Plant an aura of decay at the spot you click. It rots the living and heals the undead for three turns; "
             "a minion it kills rises as your zombie.",
        glyph="aura")
    c.add(f, "dark_pact", self_cast(
        b, spell_id=69, spell_name="Dark Pact", drain_minions_to_heal=True, cooldown_turns=5),
        "Drain your own minions to heal yourself.", "drain")
    c.add(f, "swallowing_pit", self_cast(
        b, spell_id=70, spell_name="Swallowing Pit", destroys_all_minions=True, is_damage_aura=True,
        aura_is_decay=True, aura_radius=48.0, aura_damage_per_turn=10, aura_duration_turns=2, cooldown_turns=6),
        "The ground swallows every minion; a pit of rot is left where each stood.", "pit")
    c.add(f, "lich_form", self_cast(
        b, spell_id=71, spell_name="Lich Form", transforms_to_lich=True, is_transform=True,
        transform_regen_per_turn=5, charges=1),
        "Become a lich for the rest of the match.", "skull")
    c.add(f, "charge", melee(
        b, 40, 40, 260, 0, "dark_knight_charge_behavior", particle=139, spell_id=130, spell_name="Charge",
        damage_min=25, spell_category=AERIAL),
        "The knight charges forward and strikes.", "fist")
    c.add(f, "swarm_bite", melee(
        b, 30, 32, 64, 0, "bite_behavior", spell_id=131, spell_name="Swarm Bite"),
        "A cloud of tiny bites.", "fist")
    rot = c.add(f, "zombie_breath_bolt", child(
        b, BOLT, (8, 16), 24, 70, dark_bolt, spell_name="Rotten Bolt", gravity_strength=0.0, base_speed=600.0))
    c.add(f, "zombie_breath", bolt(
        b, (15, 30), 32, 110, dark_bolt, speed=600.0, spell_id=136, spell_name="Zombie Breath",
        behavior_script="zombie_breath_behavior", behavior_owns_movement=True, behavior_draws_visual=True,
        secondary_spell=rot, secondary_count=3),
        "Three rotten bolts.", "breath")


# ---- Overlight (book 6) ----

def _overlight(c):
    b, f = 6, BOOK_FOLDERS[6]
    col = BOOK_COLOURS[b]
    light = c.texture("Light Orb", "orb", col, (12, 12), core=(255, 255, 255))
    ray = c.texture("Sky Ray", "bolt", col, (6, 18))

    c.add(f, "radiance", self_cast(
        b, spell_id=72, spell_name="Radiance", heals_living=True, light_damage=True, damage_min=15, damage_max=15,
        explosion_radius=96, cooldown_turns=3),
        "A burst of light around you that heals the living near you.", "sun")
    c.add(f, "absorb_shield", self_cast(
        b, SHIELD, spell_id=135, spell_name="Absorb Shield", shield_absorb_hp=50, shield_duration_turns=3,
        cooldown_turns=4),
        "A shield of light that soaks up to 50 damage for three turns.", "shield")
    ray_drop = c.add(f, "sky_ray_drop", child(
        b, BOLT, (10, 24), 30, 90, ray, spell_name="Sky Ray Beam", behavior_script="sky_ray_behavior",
        behavior_owns_movement=True, light_damage=True, gravity_strength=0.0, trail_enabled=False))
    c.add(f, "sky_ray", aerial(
        b, spell_id=73, spell_name="Sky Ray", is_sky_volley=True, sky_volley_spell=ray_drop, sky_volley_count=5,
        sky_volley_spread=48.0, sky_volley_h_speed=0.0, damage_min=0, damage_max=0, cooldown_turns=3),
        "Rays of light fall from the sky across the spot you click.", "ray")
    c.add(f, "light_bolt", bolt(
        b, (15, 35), 32, 120, light, speed=800.0, spell_id=74, spell_name="Light Bolt", light_damage=True,
        behavior_script="light_glow", light_glow_mode=0, light_glow_radius=16.0, light_glow_core=4.0,
        light_trail=True),
        "A bolt of pure light.", "bolt")
    beam = c.add(f, "star_beam", child(
        b, BOLT, (6, 14), 22, 60, ray, spell_name="Star Beam", light_damage=True, behavior_script="light_glow",
        light_glow_mode=1, light_glow_radius=12.0, trail_enabled=False))
    finale = c.add(f, "star_finale", child(
        b, BALL, (20, 40), 60, 200, light, spell_name="Star Finale", light_damage=True))
    c.add(f, "rising_star", aerial(
        b, spell_id=75, spell_name="Rising Star", behavior_script="rising_star_behavior", behavior_owns_movement=True,
        behavior_draws_visual=True, is_overhead_emitter=True, emitter_persists=True, persistent_lifetime_turns=5,
        secondary_spell=beam, tertiary_spell=finale, damage_min=0, damage_max=0, cooldown_turns=6),
        "A star rises over the point you aim at and rains beams for five bursts, then falls.", "star")
    c.add(f, "summon_pegasus", summon(
        b, 17, 70, 56, (), spell_id=76, spell_name="Summon Pegasus", creature_is_flying=True,
        creature_is_mountable=True, cooldown_turns=4),
        "Call a pegasus that knights may ride.", "wing")
    sunder = f + "paladin_sunder"
    c.add(f, "summon_paladin", summon(
        b, 9, 140, 48, (sunder,), spell_id=77, spell_name="Summon Paladin", cooldown_turns=5),
        "Call a paladin whose blows spare his own side.", "minion")
    c.add(f, "halo", ball(
        b, (0, 0), 32, 0, light, spell_category=SHIELD, spell_id=78, spell_name="Halo", is_deflection_shield=True,
        deflection_deploy_on_terrain=True, deflection_omni=True, deflection_duration_turns=2,
        deflection_hit_charges=3, terrain_damage=False, cooldown_turns=3),
        "Throw a halo that settles on the ground and turns three shots aside.", "ring")
    ring = f + "fairy_ring"
    c.add(f, "summon_pixies", summon(
        b, 10, 30, 24, (ring,), count=3, spell_id=79, spell_name="Summon Pixies", creature_is_flying=True,
        summon_spacing=32.0, cooldown_turns=4),
        "Call three pixies. A pixie can carry your side away in a fairy ring.", "minion")
    c.add(f, "healing_light", ball(
        b, (20, 20), 64, 0, light, spell_id=80, spell_name="Healing Light", heals_living=True, light_damage=True,
        terrain_damage=False, cooldown_turns=2),
        "Throw a ball of light that heals the living where it bursts.", "cross")
    c.add(f, "light_tower", tower(
        c, b, "Light Tower", 75, 44, 72, "spire", spell_id=81, spell_name="Light Tower",
        tower_heal_player_per_turn=5),
        "A tower of light that heals you five points each turn.", "tower")
    c.add(f, "judgement", self_cast(
        b, spell_id=82, spell_name="Judgement", light_damage=True, damage_min=40, damage_max=70,
        explosion_radius=160, knockback_force=200, exclude_self_from_damage=True, spares_own_side=True,
        cooldown_turns=6),
        "A pillar of light strikes every foe near you.", "sun")
    c.add(f, "ascension", self_cast(
        b, spell_id=83, spell_name="Ascension", is_transform=True, transform_grants_flight=True,
        transform_regen_per_turn=10, charges=1),
        "Rise as a being of light: you fly and heal each turn.", "wing")
    c.add(f, "fairy_ring", targeted(
        b, spell_id=132, spell_name="Fairy Ring"),
        "The pixie carries your units near it to the spot you click, and is spent.", "ring")
    c.add(f, "paladin_sunder", melee(
        b, 75, 64, 256, 42, "paladin_sunder_behavior", spell_id=138, spell_name="Paladin Sunder",
        spares_own_side=True),
        "A holy blow that spares the paladin's own side.", "fist")


# ---- Nature (book 7) ----

def _nature(c):
    b, f = 7, BOOK_FOLDERS[7]
    col = BOOK_COLOURS[b]
    thorn = c.texture("Thorn Ball", "thorn", col, (14, 14))

    mine = c.add(f, "thorn_mine", child(
        b, BALL, (8, 18), 24, 80, c.texture("Thorn Mine", "thorn", shade(col), (8, 8)), spell_name="Thorn Mine",
        behavior_script="thorn_mine_behavior", behavior_owns_movement=True, mine_lifetime_turns=0,
        trail_enabled=False))
    thorn_ball = c.add(f, "thorn_ball", ball(
        b, (15, 35), 40, 140, thorn, spell_id=84, spell_name="Thorn Ball", behavior_script="thorn_ball_behavior",
        secondary_spell=mine),
        "A ball of thorns that leaves a thorn mine where it lands.", "ball")
    thorn_bomb = c.add(f, "thorn_bomb", bomb(
        b, (20, 45), 48, 170, c.texture("Thorn Bomb", "thorn", col, (16, 16)), spell_id=85, spell_name="Thorn Bomb",
        behavior_script="thorn_bomb_behavior", secondary_spell=mine, cooldown_turns=1),
        "A bomb of thorns. Where it bursts, up to fifteen thorn mines take root in the ground around it; a stronger "
        "Fungus adds more rings of them.", "bomb")
    crack = c.add(f, "vine_crack", child(
        b, BALL, (2, 5), 32, 64, c.texture("Vine Tip", "orb", col, (6, 6)), spell_name="Vine Crack",
        trail_enabled=False, terrain_damage=False))
    c.add(f, "vine_whip", bolt(
        b, (5, 10), 48, 128, c.texture("Vine Tip", "orb", col, (6, 6)), speed=1200.0, spell_id=86,
        spell_name="Vine Whip", behavior_script="vine_whip_behavior", behavior_owns_movement=True,
        behavior_draws_visual=True, secondary_spell=crack),
        "Crack a whip of vine along your aim; its tip strikes hardest.", "whip")
    c.add(f, "vine_bridge", bolt(
        b, (0, 0), 8, 0, c.texture("Vine Tip", "orb", col, (6, 6)), speed=400.0, spell_id=87,
        spell_name="Vine Bridge", behavior_script="vine_bridge_behavior", behavior_draws_visual=True,
        terrain_damage=False, cooldown_turns=2),
        "Grow a bridge of vines along your aim. Not while flying.", "bridge")
    c.add(f, "entangle", ball(
        b, (10, 20), 30, 60, c.texture("Entangle Seed", "thorn", col, (10, 10)), spell_id=88, spell_name="Entangle",
        behavior_script="entangle_behavior"),
        "Vines spring from where it lands and hold fast the unit they catch.", "vine")
    vine_bomb = c.add(f, "vine_bomb", bomb(
        b, (25, 50), 54, 190, "Spells/Spell Texture/Vine Bomb Vine.png", spell_id=89, spell_name="Vine Bomb",
        behavior_script="vine_bomb_behavior", cooldown_turns=1),
        "A flowering bomb wrapped in vines.", "bomb")
    c.picture("Spells/Spell Texture/Vine Bomb Vine.png", {"kind": "vine", "colour": col, "size": (14, 14)})
    c.picture("Spells/Spell Texture/Vine Bomb Flower.png", {"kind": "flower", "colour": (240, 90, 160),
                                                            "size": (10, 10)})
    c.picture("Spells/Spell Texture/Vine Bomb Flower2.png", {"kind": "flower", "colour": (250, 200, 60),
                                                             "size": (10, 10)})
    lash = f + "vine_lash"
    bloom = f + "vine_bloom"
    seed = f + "plant_seed"
    c.add(f, "summon_man_trap", summon(
        b, 31, 90, 48, (lash, bloom, seed), spell_id=90, spell_name="Summon Man-Trap", cooldown_turns=4),
        "Call a man-trap that lashes with vines and blooms into bombs.", "minion")
    c.add(f, "sanctuary", tower(
        c, b, "Sanctuary", 75, 80, 80, "flower", spell_id=91, spell_name="Sanctuary", tower_cleanses_buffs=True),
        "A shrine on a pedestal. Around it, curses and clouds are lifted for five turns.", "tower")
    volley = f + "volley"
    c.add(f, "summon_elves", summon(
        b, 33, 40, 28, (volley,), count=2, spell_id=92, spell_name="Summon Elves",
        creature_behavior_script="elf_behavior", summon_spacing=36.0, cooldown_turns=4),
        "Call two elf archers.", "minion")
    elf_arrow = c.add(f, "elf_arrow", child(
        b, ARROW, (6, 12), 18, 50, c.texture("Elf Arrow", "arrow", col, (14, 4)), spell_name="Elf Arrow",
        trail_enabled=False))
    c.add(f, "flurry", aerial(
        b, spell_id=93, spell_name="Flurry", behavior_script="flurry", secondary_spell=elf_arrow, damage_min=0,
        damage_max=0, cooldown_turns=2),
        "Every elf on the field, whoever owns it, shoots at the point you aim at.", "arrow")
    # The leaf column stands where it rose and never explodes: the host must
    # neither fly it nor blast it, and it has no damage of its own.
    c.add(f, "natures_wrath", _t(b) | {
        "spell_id": 94, "spell_name": "Nature's Wrath", "spell_category": BUFF,
        "behavior_script": "natures_wrath_behavior", "behavior_owns_movement": True, "behavior_draws_visual": True,
        "damage_min": 0, "damage_max": 0, "terrain_damage": False, "cooldown_turns": 6},
        desc="A column of whirling leaves rises beside you and stands while you live: it lifts shots and throws back "
             "flyers. Every thorn mine on the field bursts as it rises. One column stands at a time.", glyph="vine")
    c.add(f, "vine_bloom", self_cast(
        b, spell_id=95, spell_name="Vine Bloom", behavior_script="vine_bloom", secondary_spell=thorn_bomb,
        tertiary_spell=vine_bomb, secondary_count=5),
        "The man-trap blooms, throws out bombs of thorn and vine, and is spent.", "flower")
    c.add(f, "volley", aerial(
        b, spell_id=148, spell_name="Volley", behavior_script="volley", secondary_spell=elf_arrow, damage_min=0,
        damage_max=0),
        "Mark a point: the elves shoot at it at the start of your next turns.", "arrow")
    c.add(f, "vine_lash", bolt(
        b, (5, 10), 48, 128, c.texture("Vine Tip", "orb", col, (6, 6)), speed=1200.0, spell_id=149,
        spell_name="Vine Lash",
        behavior_script="vine_whip_behavior", behavior_owns_movement=True, behavior_draws_visual=True,
        secondary_spell=crack),
        "The man-trap cracks a vine whip.", "whip")
    c.add(f, "plant_seed", _t(b) | {
        "spell_id": 151, "spell_name": "Plant Seed", "spell_category": MINION, "place_anywhere": True,
        "creature_sprite": c.picture("Spells/Spell Texture/Planted Tree.png",
                                     {"kind": "tree", "colour": col, "size": (32, 48)}),
        "creature_hp": 60, "creature_size": 48, "creature_hitbox_rect": [24, 44], "creature_decay_per_turn": 10,
        "stamps_terrain_on_death": True, "damage_min": 0, "damage_max": 0, "terrain_damage": False,
        "cooldown_turns": 3},
        desc="Plant a tree anywhere. It withers a little each turn and leaves its wood behind.", glyph="tree")


# ---- Seas (book 8) ----

def _seas(c):
    b, f = 8, BOOK_FOLDERS[8]
    col = BOOK_COLOURS[b]
    water = c.texture("Water Ball", "orb", col, (14, 14), core=(200, 255, 245))
    drop_tex = c.texture("Water Droplet", "drop", col, (5, 7))

    droplet = c.add(f, "water_droplet", child(
        b, BALL, (3, 8), 12, 40, drop_tex, spell_name="Droplet", behavior_script="droplet_visual",
        bounce_enabled=True, bounce_count=0, trail_enabled=False))
    c.add(f, "droplet_skid_spray", child(
        b, BALL, (0, 0), 4, 0, drop_tex, spell_name="Spray", behavior_script="spray_visual", terrain_damage=False,
        trail_enabled=False))
    c.add(f, "water_ball", ball(
        b, (15, 35), 40, 160, water, spell_id=96, spell_name="Water Ball", behavior_script="water_ball_behavior",
        secondary_spell=droplet),
        "A ball of water that splashes into droplets.", "ball")
    big = c.add(f, "maelstrom_drop", child(
        b, BALL, (5, 12), 18, 70, c.texture("Big Droplet", "drop", col, (8, 11)), spell_name="Maelstrom Drop",
        behavior_script="big_droplet_behavior", bounce_enabled=True, bounce_count=0, trail_enabled=False))
    c.add(f, "maelstrom", aerial(
        b, spell_id=97, spell_name="Maelstrom", behavior_script="maelstrom_behavior", behavior_owns_movement=True,
        behavior_draws_visual=True, is_overhead_emitter=True, emitter_persists=True, persistent_lifetime_turns=3,
        tertiary_spell=big, damage_min=10, damage_max=25, explosion_radius=40,
        knockback_force=150, cooldown_turns=4),
        "A whirlpool rises from the bottom of the land under the point you aim at and spits water for three turns.",
        "whirl")
    c.add(f, "summon_water_trolls", summon(
        b, 28, 60, 40, (), count=2, spell_id=98, spell_name="Summon Water Trolls",
        creature_behavior_script="water_troll_fist", summon_spacing=44.0, cooldown_turns=4),
        "Call two water trolls. They swim, and grow when you water them.", "minion")
    c.add(f, "hydration", ball(
        b, (10, 25), 36, 100, water, spell_id=99, spell_name="Hydration", behavior_script="hydration",
        cooldown_turns=2),
        "A ball of fresh water. A water troll it reaches grows stronger.", "drop")
    deluge_drop = c.add(f, "deluge_drop", child(
        b, BALL, (4, 10), 16, 50, drop_tex, spell_name="Deluge Drop", trail_enabled=False))
    c.add(f, "deluge", aerial(
        b, spell_id=100, spell_name="Deluge", behavior_script="deluge_behavior", behavior_owns_movement=True,
        behavior_draws_visual=True, is_overhead_emitter=True, persistent_lifetime_turns=1,
        emitter_spawn_y=-240.0, secondary_spell=deluge_drop, damage_min=0, damage_max=0, cooldown_turns=3),
        "Water pours down over the point you aim at: thirty-one drops.", "rain")
    summer = c.add(f, "monsoon_drop", child(
        b, BALL, (5, 12), 18, 60, drop_tex, spell_name="Monsoon Drop", trail_enabled=False))
    c.add(f, "monsoon", aerial(
        b, spell_id=101, spell_name="Monsoon", behavior_script="english_summer_behavior",
        behavior_owns_movement=True, behavior_draws_visual=True, is_overhead_emitter=True, emitter_persists=True,
        persistent_lifetime_turns=5, secondary_spell=summer, damage_min=0, damage_max=0, cooldown_turns=5),
        "Rain clouds gather over the point you aim at for five bursts.", "cloud")
    salt = c.add(f, "brine_salt", child(
        b, BALL, (3, 7), 12, 40, c.texture("Salt", "shard", (230, 240, 240), (5, 3)), spell_name="Brine Salt",
        trail_enabled=False))
    c.add(f, "brine_bolt", bolt(
        b, (10, 20), 26, 90, c.texture("Brine Bolt", "bolt", col, (16, 6)), speed=1200.0, spell_id=102,
        spell_name="Brine Bolt", behavior_script="brine_bolt_behavior", behavior_owns_movement=True,
        behavior_draws_visual=True, secondary_spell=salt, secondary_count=12, sub_projectile_pattern=BRINE_RING),
        "A stream of brine: twelve grains of salt fly out one after another along your aim.", "bolt")
    c.add(f, "tidal_bomb", bomb(
        b, (25, 50), 55, 260, c.texture("Tidal Bomb", "bomb", col, (14, 14)), spell_id=103, spell_name="Tidal Bomb",
        secondary_spell=droplet, secondary_count=8, cooldown_turns=1),
        "A bomb that bursts in a wave of water.", "bomb")
    spit = c.add(f, "brine_spit", ball(
        b, (8, 18), 26, 80, drop_tex, spell_name="Brine Spit"),
        "The goblin spits a glob of brine.", "drop")
    # A timed fuse: the goblin's death zeroes it so the bomb bursts at once,
    # which a frame fuse would outrank.
    c.add(f, "brine_bomb", child(
        b, BOMB, (15, 30), 40, 140, c.texture("Brine Bomb", "bomb", col, (12, 12)), spell_name="Brine Bomb",
        fuse_time=1.8, bounce_enabled=True))
    c.add(f, "summon_brine_goblin", summon(
        b, 34, 60, 32, (spit,), spell_id=104, spell_name="Summon Brine Goblin",
        creature_behavior_script="brine_goblin_behavior", cooldown_turns=3),
        "Call a brine goblin. It leaves a bomb of brine when it dies.", "minion")
    c.add(f, "downpour", aerial(
        b, spell_id=105, spell_name="Downpour", is_rain_spell=True, rain_duration=3.0, rain_spawn_rate=0.15,
        rain_area_width=200.0, rain_projectile=droplet, damage_min=0, damage_max=0, cooldown_turns=3),
        "Rain falls over the point you aim at for three seconds.", "rain")
    waves = c.add(f, "ocean_wave", child(
        b, BALL, (8, 18), 30, 180, c.texture("Wave", "wave", col, (20, 10)), spell_name="Ocean Wave",
        trail_enabled=False))
    c.add(f, "oceans_fury", self_cast(
        b, spell_id=106, spell_name="Ocean's Fury", behavior_script="oceans_fury_behavior",
        behavior_owns_movement=True, behavior_draws_visual=True, secondary_spell=waves, cooldown_turns=6),
        "Waves roll out from you to both sides and sweep the land.", "wave")
    dive = f + "dive"
    c.add(f, "summon_water_lord", summon(
        b, 32, 160, 72, (dive,), spell_id=107, spell_name="Summon Water Lord", creature_is_mountable=True,
        cooldown_turns=6, charges=1),
        "Summon the water lord, who swims and dives on his foes.", "minion")
    c.add(f, "dive", aerial(
        b, spell_id=150, spell_name="Dive", behavior_script="dive", damage_min=0, damage_max=0),
        "Only from the water: the water lord dives on the column you aim at.", "drop")

    # A Seahorse familiar's units take less of the book's water damage.
    for path, fields in c.records.items():
        if path.startswith(f) and fields.get("damage_max", 50) > 0:
            fields["seahorse_water_divisor"] = 10


# ---- Cogs (book 9) ----

def _cogs(c):
    b, f = 9, BOOK_FOLDERS[9]
    col = BOOK_COLOURS[b]
    cog = c.texture("Cog", "cog", col, (14, 14))

    bit = c.add(f, "mechanical_bit", child(
        b, BALL, (4, 9), 14, 50, c.texture("Mechanical Bit", "cog", col, (6, 6)), spell_name="Mechanical Bit",
        behavior_script="mechanical_bit_behavior", bounce_enabled=True, bounce_count=0, trail_enabled=False))
    c.add(f, "static_ball", ball(
        b, (10, 25), 36, 100, c.texture("Static Ball", "orb", col, (12, 12), core=(255, 255, 180)), spell_id=108,
        spell_name="Static Ball", behavior_script="static_ball_behavior"),
        "A ball that leaves a field of static: shots in it hang still until it fades.", "ball")
    c.add(f, "static_shield", self_cast(
        b, SHIELD, spell_id=109, spell_name="Static Shield", behavior_script="static_shield_behavior",
        behavior_draws_visual=True, cooldown_turns=4),
        "A field of static follows you: shots that enter it hang still.", "shield")
    c.add(f, "mechanical_arrow", arrow(
        b, (15, 35), 36, 140, c.texture("Mechanical Arrow", "arrow", col, (22, 6)), spell_id=110,
        spell_name="Mechanical Arrow", behavior_script="mechanical_arrow_behavior", secondary_spell=bit,
        cooldown_turns=1),
        "Pick a target, then loose a clockwork arrow that sheds bits as it flies.", "arrow")
    c.add(f, "cog_fall", aerial(
        b, spell_id=111, spell_name="Cog Fall", behavior_script="cog_fall_behavior", behavior_owns_movement=True,
        projectile_texture=c.texture("Great Cog", "cog", col, (24, 24)), damage_min=20, damage_max=45,
        explosion_radius=50, knockback_force=180, cooldown_turns=3),
        "Hurl a great cog from your hand toward the point you aim at. It bounces and skids until it comes to rest "
        "as new ground, or bursts on the first unit it meets.", "cog")
    recall = f + "recall"
    c.add(f, "recall_device", summon(
        b, 37, 40, 24, (recall,), spell_id=112, spell_name="Recall Device", cooldown_turns=3),
        "Set down a recall device. From it you can call yourself back later.", "cog")
    c.add(f, "calling_bell", ball(
        b, (5, 15), 28, 60, c.texture("Calling Bell", "bell", col, (12, 12)), spell_id=113,
        spell_name="Calling Bell", behavior_script="calling_bell", cooldown_turns=2),
        "A bell that pulls the unit it strikes onto your recall device.", "bell")
    c.add(f, "clock_tower", tower(
        c, b, "Clock Tower", 75, 44, 76, "clock", spell_id=114, spell_name="Clock Tower", tower_can_move=True),
        "A clock tower that can walk, puffing smoke.", "tower")
    c.add(f, "cuckoo_clock", ball(
        b, (20, 40), 44, 160, c.texture("Cuckoo Clock", "clock", col, (14, 16)), spell_id=115,
        spell_name="Cuckoo Clock", behavior_script="cuckoo_clock_behavior", secondary_spell=bit, cooldown_turns=2),
        "A clock that ticks down, cuckoos and bursts into bits.", "clock")
    c.add(f, "blast_from_the_past", bolt(
        b, (20, 40), 44, 150, cog, spell_id=116, spell_name="Blast from the Past",
        behavior_script="blast_from_the_past", cooldown_turns=3),
        "A clockwork bolt. Only one of yours can be in flight at a time, and it deals no damage in its first "
        "moment.", "clock")
    c.add(f, "clockwork_bomb", bomb(
        b, (25, 50), 52, 190, c.texture("Clockwork Bomb", "bomb", col, (14, 14)), fuse=0, spell_id=117,
        spell_name="Clockwork Bomb", behavior_script="clockwork_bomb_behavior", secondary_spell=bit,
        cooldown_turns=1),
        "A wind-up bomb that hops about and bursts into bits.", "bomb")
    rake = f + "steam_dragon_rake"
    c.add(f, "steam_dragon", summon(
        b, 39, 100, 64, (rake,), spell_id=118, spell_name="Steam Dragon", creature_is_flying=True,
        creature_behavior_script="steam_dragon_behavior", secondary_spell=bit, cooldown_turns=6, charges=1),
        "Build a steam dragon. It mends itself each turn and falls apart into bits.", "dragon")
    c.add(f, "redo", self_cast(
        b, spell_id=119, spell_name="Redo", behavior_script="redo", charges=1),
        "Every cooldown ends and every spell gets its charges back - except this one.", "clock")
    # The turn goes on after a recall, except from below the water floor,
    # where the recall itself ends the turn.
    c.add(f, "recall", self_cast(
        b, spell_id=154, spell_name="Recall", behavior_script="recall", is_non_terminal=True),
        "Teleport yourself onto the recall device, which is used up. Your turn goes on, unless you were below the "
        "water.", "gate")
    c.add(f, "steam_dragon_rake", melee(
        b, 50, 96, 64, 64, "steam_dragon_rake_behavior", spell_id=155, spell_name="Steam Dragon Rake"),
        "A raking blow of iron claws.", "fist")


# ---- Void (book 10) ----

def _void(c):
    b, f = 10, BOOK_FOLDERS[10]
    col = BOOK_COLOURS[b]
    orb = c.texture("Void Orb", "orb", col, (14, 14), core=(20, 0, 40))
    snd = sound("void_cast")

    core = c.add(f, "black_hole_core", child(
        b, BALL, (5, 10), 24, 0, orb, spell_name="Black Hole Core", terrain_damage=False, trail_enabled=False))
    c.add(f, "black_hole", ball(
        b, (15, 30), 40, 120, orb, spell_id=168, spell_name="Black Hole", behavior_script="black_hole_behavior",
        secondary_spell=core, cast_sound=snd, cooldown_turns=3),
        "A ball that opens a black hole where it bursts, pulling everything in for three turns.", "vortex")
    c.add(f, "void_bomb", bomb(
        b, (25, 50), 50, 200, c.texture("Void Bomb", "bomb", col, (14, 14)), spell_id=169, spell_name="Void Bomb",
        behavior_script="void_bomb_collapse", blast_pulls=True, cast_sound=snd, cooldown_turns=2),
        "A fused bomb that collapses inward, pulling what is near.", "bomb")
    c.add(f, "blink", targeted(
        b, 256.0, spell_id=170, spell_name="Blink", is_non_terminal=True, cast_sound=snd, cooldown_turns=2),
        "Blink to a clear spot in sight, up to 256 pixels away. Your turn goes on.", "gate")
    c.add(f, "fade", self_cast(
        b, spell_id=171, spell_name="Fade", cast_sound=snd, cooldown_turns=3),
        "Fade out of reach until your next turn.", "ghost")
    c.add(f, "gravity_well", ball(
        b, (10, 25), 36, 100, orb, spell_id=172, spell_name="Gravity Well", behavior_script="well_behavior",
        cast_sound=snd, cooldown_turns=2),
        "A ball that leaves a gravity well which bends shots and pulls units for three turns.", "vortex")
    c.add(f, "void_hook", bolt(
        b, (10, 20), 24, 0, c.texture("Void Hook", "hook", col, (14, 10)), speed=800.0, spell_id=173,
        spell_name="Void Hook", behavior_script="hook_behavior", behavior_owns_movement=True, cast_sound=snd,
        cooldown_turns=2),
        "Throw a hook of void that drags the unit it catches to you.", "hook")
    bite = f + "void_bite"
    c.add(f, "summon_shade", summon(
        b, 41, 60, 32, (bite,), spell_id=174, spell_name="Summon Shade", cast_sound=snd, cooldown_turns=3),
        "Call a shade from the void.", "ghost")
    c.add(f, "summon_stalker", summon(
        b, 42, 90, 32, (bite, f + "pounce"), spell_id=175, spell_name="Summon Stalker", cast_sound=snd,
        cooldown_turns=4),
        "Call a stalker from the void that bites and pounces.", "minion")
    c.add(f, "void_rift", bolt(
        b, (20, 40), 40, 160, c.texture("Void Rift", "bolt", col, (18, 6)), spell_id=176, spell_name="Void Rift",
        behavior_script="rift_behavior", behavior_owns_movement=True, cast_sound=snd, cooldown_turns=2),
        "Tear a rift along your aim.", "bolt")
    c.add(f, "tether", arrow(
        b, (10, 25), 30, 80, c.texture("Tether", "arrow", col, (18, 5)), spell_id=177, spell_name="Tether",
        behavior_script="tether_behavior", cast_sound=snd, cooldown_turns=3),
        "Pick a target, then loose a shot that tethers it: for two turns half of every hit it takes passes on.",
        "arrow")
    c.add(f, "singularity", ball(
        b, (40, 80), 96, 300, c.texture("Singularity", "orb", col, (18, 18), core=(0, 0, 0)), spell_id=178,
        spell_name="Singularity", blast_pulls=True, full_terrain_radius=True, cast_sound=snd, cooldown_turns=6),
        "A ball of nothing that tears a great hole and pulls everything into it.", "vortex")
    c.add(f, "void_form", self_cast(
        b, spell_id=179, spell_name="Void Form", is_transform=True, cast_sound=snd, charges=1),
        "Become a being of the void: every second hit passes through you.", "ghost")
    c.add(f, "void_bite", melee(
        b, 30, 32, 64, 0, "bite_behavior", spell_id=180, spell_name="Void Bite", cast_sound=snd),
        "A bite from the dark.", "fist")
    strike = c.add(f, "pounce_strike", child(
        b, BALL, (20, 30), 16, 220, orb, spell_name="Pounce Strike", terrain_damage=False, trail_enabled=False))
    c.add(f, "pounce", targeted(
        b, 300.0, spell_id=181, spell_name="Pounce", secondary_spell=strike, cast_sound=snd),
        "Leap onto the unit you click, up to 300 pixels away, and strike it.", "fist")


# ---- Smoke (book 11) ----

def _smoke(c):
    b, f = 11, BOOK_FOLDERS[11]
    col = BOOK_COLOURS[b]
    snd = sound("smoke_cast")
    smoke_tex = c.texture("Smoke Bomb", "bomb", col, (14, 14))
    dagger_tex = c.texture("Dagger", "dagger", (200, 205, 215), (14, 4))

    c.add(f, "smoke_bomb", ball(
        b, (10, 25), 40, 120, smoke_tex, spell_id=192, spell_name="Smoke Bomb", behavior_script="smoke_bomb_behavior",
        cast_sound=snd),
        "A ball that bursts into a cloud of smoke for two turns. Units inside are hidden.", "cloud")
    c.add(f, "smoke_step", targeted(
        b, 320.0, spell_id=193, spell_name="Smoke Step", is_non_terminal=True, cast_sound=snd, cooldown_turns=2),
        "Step through smoke to a spot up to 320 pixels away, leaving clouds at both ends. Your turn goes on.",
        "gate")
    c.add(f, "shuriken", bolt(
        b, (8, 16), 20, 60, c.texture("Shuriken", "star", (200, 205, 215), (8, 8)), speed=800.0, spell_id=194,
        spell_name="Shuriken", behavior_script="shuriken_spin", projectile_count=3, spread_angle=12.0,
        cast_sound=snd),
        "Throw three spinning stars.", "star")
    c.add(f, "backstab", melee(
        b, 30, 32, 160, 0, "backstab_behavior", spell_id=195, spell_name="Backstab", cast_sound=snd),
        "A quick stab - twice as hard from behind.", "dagger")
    c.add(f, "vanish", self_cast(
        b, spell_id=196, spell_name="Vanish", is_non_terminal=True, cast_sound=snd, cooldown_turns=4),
        "Vanish from sight for two turns, or until you are hit. Your turn goes on.", "ghost")
    c.add(f, "summon_wisp", summon(
        b, 44, 40, 24, (), spell_id=197, spell_name="Summon Wisp", creature_is_flying=True, cast_sound=snd,
        cooldown_turns=3),
        "Call a wisp, hidden until it is found.", "ghost")
    c.add(f, "choking_gas", ball(
        b, (5, 15), 36, 60, c.texture("Gas Ball", "orb", (150, 170, 110), (12, 12)), spell_id=198,
        spell_name="Choking Gas", behavior_script="choke_ball_behavior", cast_sound=snd, cooldown_turns=2),
        "A ball that bursts into choking gas: five damage to those inside at each turn start.", "cloud")
    c.add(f, "mark", aerial(
        b, spell_id=199, spell_name="Mark", behavior_script="mark_behavior", behavior_draws_visual=True,
        damage_min=0, damage_max=0, terrain_damage=False, cast_sound=snd, cooldown_turns=3,
        aim_area_radius=128.0),
        "Mark the foes near the point you aim at: your side deals a quarter more to them for two turns.", "target")
    stab = f + "stab"
    c.add(f, "summon_assassin", summon(
        b, 45, 70, 32, (stab,), spell_id=200, spell_name="Summon Assassin",
        creature_behavior_script="assassin_behavior", cast_sound=snd, cooldown_turns=4),
        "Call an assassin who starts hidden.", "dagger")
    c.add(f, "decoy", summon(
        b, 0, 50, 32, (), spell_id=201, spell_name="Decoy", creature_behavior_script="decoy_behavior",
        cast_sound=snd, cooldown_turns=4),
        "Leave a decoy that looks just like you.", "minion")
    c.add(f, "nightfall", self_cast(
        b, spell_id=202, spell_name="Nightfall", cast_sound=snd, charges=1),
        "Night falls for the rest of the match: everyone sees only what is near.", "moon")
    dagger = c.add(f, "dagger", child(
        b, BALL, (8, 16), 18, 60, dagger_tex, spell_id=2031, spell_name="Shadow Dagger",
        behavior_script="shuriken_spin", cast_sound=snd, trail_enabled=False),
        desc="A dagger of Shadow Rain.", catalogue=False)
    c.add(f, "shadow_rain", aerial(
        b, spell_id=203, spell_name="Shadow Rain", behavior_script="shadow_rain_behavior", behavior_owns_movement=True,
        behavior_draws_visual=True,
        secondary_spell=dagger, secondary_count=16, damage_min=0, damage_max=0, cast_sound=snd, cooldown_turns=6),
        "Sixteen daggers rain down around the point you aim at.", "rain")
    c.add(f, "stab", melee(
        b, 30, 32, 64, 0, "stab_behavior", spell_id=204, spell_name="Stab", cast_sound=snd),
        "A quick stab - twice as hard from behind.", "dagger")


# ---- records outside the books ----

def _outside(c):
    nature, stone = 7, 2
    c.add(MAP_EVENTS, "monkey", summon(
        nature, 36, 50, 32, (), spell_name="Summon Monkeys", summon_count=1,
        projectile_texture=c.texture("Thorn Ball", "thorn", BOOK_COLOURS[nature], (14, 14))),
        "Monkeys drop from the sky and throw thorns.", "minion", book=nature)
    c.add(TUTORIAL, "practice_target", summon(
        stone, 40, 100, 48, (), spell_name="Practice Target", creature_behavior_script="practice_target_behavior"))
    c.add(FAMILIARS, "familiar_charge", _t(0) | {
        "spell_id": 159, "spell_name": "Charge Familiar", "spell_category": BUFF, "damage_min": 0, "damage_max": 0,
        "terrain_damage": False, "behavior_script": "familiar_charge", "is_non_terminal": True},
        desc="Feed your familiar with your own health to make it stronger.", glyph="star")
    c.add(FAMILIARS, "ward", _t(0) | {
        "spell_id": 158, "spell_name": "Ward", "spell_category": SHIELD, "shield_absorb_hp": 20,
        "shield_duration_turns": 2, "damage_min": 0, "damage_max": 0, "terrain_damage": False},
        desc="A small ward that soaks up to 20 damage for two turns.", glyph="shield")
