#!/usr/bin/env python3
"""Writes the spell content of the game into a content folder:

  - one JSON record per spell, child record and map-event record, under the
    book folders ("Spells/Book of Flame/Spells/fireball.json", ...);
  - "Spells/classic_descriptions.json": the text of every spell and the
    familiar texts, keyed by id;
  - the pictures that shape the simulation, drawn from the shape descriptions
    of the records (books.py) and art.py.

Run once after changing the tables and commit the result; the game never
runs this. Output is byte for byte the same on every machine.

    tools/spell_content/make_spell_content.py [content folder]   (default: content/)
    tools/spell_content/make_spell_content.py --check [content folder]

--check writes nothing and fails when a written file differs from what the
tables give (the content test runs it).
"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import art  # noqa: E402
import behaviour_art  # noqa: E402
import field_art  # noqa: E402
import guard_art  # noqa: E402
import books  # noqa: E402
import shot_looks  # noqa: E402
from records import BOOK_COLOURS, FALLBACK_COLOUR, Content  # noqa: E402

# Familiar texts, by id (140 + familiar number, 156 Time Boost, 157 Arcane
# Neutrality). No spell record uses these ids.
FAMILIAR_TEXTS = {
    140: ("Harpy Flame", "Harpy Flame\n(drains 20 health per charge)\nYour fire spells burn hotter and wider."),
    141: ("Pet Rock", "Pet Rock\n(drains 20 health per charge)\nEvery blast that hits your team loses a point of damage "
                      "per charge, never below 1."),
    142: ("Storm Cloud", "Storm Cloud\n(drains 20 health per charge)\nYour storm spells fire more bolts and recharge "
                         "sooner."),
    143: ("Frost Sprite", "Frost Sprite\n(drains 20 health per charge)\nYour team jumps higher and further, and skids "
                          "over water."),
    144: ("Soul Jar", "Soul Jar\n(drains 20 health per charge)\nStore life in a jar and spend it when you fall."),
    145: ("Cherub", "Cherub\n(drains 20 health per charge)\nAt each of your turns your wendrel and minions gain a point "
                    "of shield per charge."),
    146: ("Fungus", "Fungus\n(drains 20 health per charge)\nBigger Vine and Thorn Bombs, larger Elf volleys."),
    147: ("Seahorse", "Seahorse\n(drains 20 health per charge)\nYour team swims, and takes less damage from the "
                      "Seas book's water."),
    156: ("Time Boost", "Time Boost\n(drains 20 health per charge)\nAt full charge your turns last 30 seconds longer."),
    157: ("Arcane Neutrality", "Arcane Neutrality\n(drains 100 health)\nEvery familiar on the field loses its "
                               "power."),
}


# Keys that open every record, in this order; the rest follow as authored.
LEAD_KEYS = ("spell_name", "spell_id", "description", "spell_type", "spell_category", "icon")


def record_json(fields):
    if "spell_name" in fields:
        lead = {k: fields[k] for k in LEAD_KEYS if k in fields}
        fields = lead | {k: v for k, v in fields.items() if k not in lead}
    return (json.dumps(fields, indent="\t", ensure_ascii=False) + "\n").encode("utf-8")


def build_files():
    """Every file of the spell content: content path -> bytes."""
    c = Content()
    books.build(c)
    shot_looks.apply(c)
    guard_art.apply(c)
    files = {}

    for path, fields in sorted(c.records.items()):
        files[path + ".json"] = record_json(fields)

    texts = dict(c.descriptions)
    for spell_id, (name, text) in FAMILIAR_TEXTS.items():
        if str(spell_id) in texts:
            raise ValueError("familiar text id %d is taken by a spell" % spell_id)
        texts[str(spell_id)] = {"name": name, "description": text}
    ordered = {k: texts[k] for k in sorted(texts, key=int)}
    files["Spells/classic_descriptions.json"] = record_json(ordered)

    for path, shape in sorted(c.pictures.items()):
        files[path] = art.draw_picture(shape).png()
    by_id = {}
    for path, (spell_id, glyph, level, book) in sorted(c.icons.items()):
        icon = art.draw_icon(spell_id, glyph, level, book, BOOK_COLOURS, FALLBACK_COLOUR)
        files[path] = icon.png()
        if 0 <= spell_id < 1000 and spell_id not in by_id:
            by_id[spell_id] = icon
    behaviour_art.build(files, by_id)
    field_art.build(files)
    shot_looks.build(files)
    guard_art.build(files)
    files["Spells/Spell Sprite Sheet/16.png"] = art.draw_sheet16().png()
    files["Spells/Misc/volcano.png"] = art.draw_volcano().png()
    files["Spells/Misc/Targeted Spell.png"] = art.draw_targeted_reticle().png()
    files["Spells/Misc/Bolt Spell Fire.png"] = art.draw_bolt_star().png()
    files["Spells/Familiars/raven.png"] = art.draw_raven_sheet().png()
    files["Spells/Spell Texture/Mud Ball.png"] = art.draw_mud_ball().png()
    files["Spells/Explosion sprite sheets/watersplash.png"] = art.draw_splash_sheet().png()
    files["Spells/Book of Flame/Sprites/flame_shield.png"] = art.draw_flame_shield_sheet().png()
    files["Spells/Book of Flame/Sprites/flame_wall.png"] = art.draw_flame_wall_sheet().png()
    for kind in ("arcane", "flame", "darksmoke"):
        files["Spells/Explosion sprite sheets/" + kind + "explosion.png"] = art.draw_burst_sheet(kind).png()
    return c, files


def check(root, files):
    """The written files differ from the tables: lists them, returns 1."""
    stale = []
    for path, data in sorted(files.items()):
        try:
            with open(os.path.join(root, path), "rb") as f:
                same = f.read() == data
        except OSError:
            same = False
        if not same:
            stale.append(path)
    for path in stale:
        print("differs from the tables: %s" % path)
    if stale:
        print("%d of %d files are stale; run tools/spell_content/make_spell_content.py" % (len(stale), len(files)))
        return 1
    print("%d files match the tables" % len(files))
    return 0


def main():
    args = sys.argv[1:]
    checking = "--check" in args
    args = [a for a in args if a != "--check"]
    root = os.path.abspath(args[0] if args else os.path.join(HERE, "..", "..", "content"))
    c, files = build_files()
    if checking:
        return check(root, files)

    for path, data in files.items():
        out = os.path.join(root, path)
        os.makedirs(os.path.dirname(out), exist_ok=True)
        with open(out, "wb") as f:
            f.write(data)
    print("%d records, %d icons, %d pictures written to %s" % (len(c.records), len(c.icons), len(c.pictures) + 4,
                                                               root))
    return 0


if __name__ == "__main__":
    sys.exit(main())
