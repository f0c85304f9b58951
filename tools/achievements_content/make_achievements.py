#!/usr/bin/env python3
"""Writes the achievements table and one icon per achievement.

    python3 tools/achievements_content/make_achievements.py [content_root]

Writes "UI/Achievements/achievements.json" and "UI/Achievements/icons/<id>.png"
under the content root (default: the tree's "content"). Python 3 standard
library only; integer drawing, so every run gives byte-identical files. Run
by hand and commit the output; the build never runs it.
"""

import json
import os
import struct
import sys
import zlib

# (id, order, rule, name, description, points, extra fields)
GAME = "game"
PROFILE = "profile"

ENTRIES = [
    # Ranks: judged by the lobby server from the profile.
    (0, 0, "wins", "First Victory", "Win an online match.", 5, {"goal": 1, "by": PROFILE}),
    (1, 1, "wins", "Seasoned Duellist", "Win 10 online matches.", 10, {"goal": 10, "by": PROFILE}),
    (2, 2, "wins", "Veteran", "Win 50 online matches.", 20, {"goal": 50, "by": PROFILE}),
    (3, 3, "wins", "Warlord", "Win 200 online matches.", 40, {"goal": 200, "by": PROFILE}),
    (94, 3, "wins", "Living Legend", "Win 500 online matches.", 60, {"goal": 500, "by": PROFILE}),
    (100, 4, "wins", "Eternal", "Win 1000 online matches.", 100, {"goal": 1000, "by": PROFILE}),
    (4, 5, "rating_wins", "Rising Star", "After 50 wins, reach a rating of 1400.", 20,
     {"goal": 1400, "by": PROFILE}),
    (5, 5, "rating_wins", "Contender", "After 50 wins, reach a rating of 1600.", 40, {"goal": 1600, "by": PROFILE}),
    (99, 5, "rating_wins", "Grand Master", "After 100 wins, reach a rating of 1800.", 80,
     {"goal": 1800, "wins": 100, "by": PROFILE}),
    (6, 6, "damage", "Destroyer", "Deal 10,000 damage in online matches.", 10, {"goal": 10000, "by": PROFILE}),
    (7, 7, "damage", "Annihilator", "Deal 100,000 damage in online matches.", 30, {"goal": 100000, "by": PROFILE}),
    (95, 7, "damage", "Cataclysm", "Deal 1,000,000 damage in online matches.", 80,
     {"goal": 1000000, "by": PROFILE}),
    (8, 8, "streak", "On a Roll", "Win 5 online matches in a row.", 20, {"goal": 5, "by": PROFILE}),
    (96, 8, "streak", "Unstoppable", "Win 10 online matches in a row.", 50, {"goal": 10, "by": PROFILE}),
    (9, 9, "maps", "Globetrotter", "Win on 10 different maps.", 15, {"goal": 10, "by": PROFILE}),
    (97, 9, "maps", "Cartographer", "Win on 25 different maps.", 40, {"goal": 25, "by": PROFILE}),
    (10, 10, "prestige", "Renowned", "Reach prestige level 3.", 15, {"goal": 3, "by": PROFILE}),
    (98, 10, "prestige", "Illustrious", "Reach prestige level 5.", 30, {"goal": 5, "by": PROFILE}),
    (11, 11, "prestige", "Paragon", "Reach the highest prestige level.", 60, {"goal": 10, "by": PROFILE}),
    (12, 12, "any_full_book", "Bookworm", "Win with every spell of one book in your spellbook.", 10, {}),
    # Mastery: one per book, then the spellbook as a whole.
] + [
    (13 + b, 13 + b, "full_book", "Master of the %s" % name,
     "Win with all twelve spells of the %s in your spellbook." % name, 15, {"book": b})
    for b, name in enumerate(["Book of Arcane", "Book of Flame", "Book of Stone", "Book of Storm",
                              "Book of Frost", "Book of Undardark", "Book of Overlight", "Book of Nature",
                              "Book of Seas", "Book of Cogs", "Book of Void", "Book of Smoke"])
] + [
    (25, 25, "familiar", "Rock Steady", "Win with the pet rock at your side.", 10, {"familiar": 0}),
    (26, 26, "familiar", "Bird of Omen", "Win with the raven at your side.", 10, {"familiar": 3}),
    (27, 27, "familiar", "Spore Friend", "Win with the fungus at your side.", 10, {"familiar": 6}),
    (28, 28, "minion_book", "Summoner", "Win with at least four summoning spells in your spellbook.", 15,
     {"goal": 4}),
    (29, 29, "page_turner", "Page Turner", "Win after casting every spell of your spellbook.", 25, {}),
    (30, 30, "cast_all", "Elemental Chorus", "Win after casting a fireball, an ice ball and a pebble shot.", 15,
     {"spells": [12, 48, 24]}),
    (31, 31, "no_towers", "Out in the Open", "Win without casting a tower.", 10, {}),
    (32, 32, "minions_only", "Let Them Work", "Win dealing no more damage than your minions did.", 20, {}),
    # Challenges.
    (33, 33, "team_clean", "Flawless Team", "Win a team match with nobody of your team fallen or resigned.",
     20, {}),
    (34, 34, "ffa", "Last One Standing", "Win a free-for-all of four or more.", 15, {"players": 4}),
    (35, 35, "ffa", "King of the Hill", "Win a free-for-all of six.", 30, {"players": 6}),
    (36, 36, "critical", "Heavy Hitter", "Deal 150 damage with one cast.", 10, {"goal": 150}),
    (37, 37, "critical", "Devastator", "Deal 300 damage with one cast.", 25, {"goal": 300}),
    (38, 38, "sniper", "Sniper", "Kill with a ball, bomb or bolt from half the arena away.", 20, {}),
    (39, 39, "paper_bag", "Paper Bag", "Win with a final hit of 10 damage or less.", 15, {}),
    (40, 40, "flesh_wound", "Just a Flesh Wound", "Win with exactly 1 health left.", 25, {}),
    (41, 41, "cursed_earth", "Cursed Earth", "Win when the volcano makes the final kill.", 20, {}),
    (42, 42, "fishies", "Sleep with the Fishes", "Win with a final kill in the water.", 10, {}),
    (43, 43, "touch", "Double Trouble", "Kill two enemies in the final turn.", 15, {"goal": 2}),
    (44, 44, "touch", "Clean Sweep", "Kill three enemies in the final turn.", 30, {"goal": 3}),
    (45, 45, "fear_me", "Fear Me", "Win with two grown water trolls.", 20, {"goal": 2}),
    (46, 46, "its_alive", "It's Alive", "Win as a lich with a zombie dragon at your command.", 25, {}),
    (47, 47, "cruelty", "Callous", "Win after your own minions took 200 damage.", 15, {"goal": 200}),
    (48, 48, "lord_of_dragons", "Lord of Dragons", "Win a six-seat free-for-all in which everyone summoned a dragon.",
     40, {}),
    (49, 49, "master_familiars", "Menagerie", "Win a six-seat match in which every seat has a different familiar.",
     40, {}),
    (50, 50, "mark_of_fame", "Mark of Fame", "Defeat a member of staff in arcane form.", 30, {}),
    (51, 51, "last_moment", "In the Nick of Time", "Win in the last round before the round limit.", 25,
     {"secret": True}),
    (52, 52, "castle", "My Home Is My Castle", "Win from inside a tower you held for five turns.", 25,
     {"rating": 1400}),
    (53, 53, "panoramic", "Panoramic", "Win a match.", 5, {}),
    (54, 54, "indirect", "Indirect Approach", "Win without casting any ball, bomb or arrow.", 20, {}),
    # Feats.
    (55, 55, "crazy", "Mad Bomber", "Win casting nothing but bombs.", 20, {}),
    (56, 56, "icarus", "Icarus", "Kill with a spell of nature.", 10, {}),
    (57, 57, "soul_drain", "Soul Drain", "Drain 100 health as a lich.", 15, {"goal": 100}),
    (58, 58, "soul_drain", "Soul Feast", "Drain 300 health as a lich.", 30, {"goal": 300}),
    (59, 59, "space", "Space Program", "Fly higher than the sky.", 15, {}),
    (60, 60, "monkeys", "Monkey Business", "Kill the most zombie monkeys on a monkey map.", 15, {}),
    (61, 61, "flurry", "Flurry", "Cast a flurry with four elves and a fully grown fungus.", 20, {}),
    (62, 62, "come_with_me", "Come With Me", "Raise a mount that carries an enemy wendrel.", 30,
     {"secret": True}),
    (63, 63, "subversion", "Subversion", "Raise both a paladin and a pegasus from your enemies.", 25, {}),
    (64, 64, "jar", "Jar Breaker", "Destroy an enemy's soul jar.", 10, {}),
    (65, 65, "sanctify", "Sanctify", "Cast a sanctuary beside a heavily shielded enemy.", 15, {}),
    (66, 66, "circle_of_death", "Circle of Death", "Kill a wendrel whose ocean spell your field held.", 30,
     {"hidden": True}),
    (67, 67, "smash", "Smash", "Sink an enemy with a melee spell.", 15, {}),
    (68, 68, "spirit_hurricane", "Spirit Hurricane", "Sink an enemy with a spirit hurricane.", 20, {}),
    (69, 69, "whiter", "Whiter Than White", "Sink an enemy who held two kinds of protection.", 20, {}),
    (70, 70, "axing", "Axing", "Charge an enemy to death for 150 or more.", 20, {}),
    (71, 71, "nature_damage", "Wrath of Nature", "Deal 200 damage in one turn with nature.", 15, {"goal": 200}),
    (87, 71, "nature_damage", "Force of Nature", "Deal 400 damage in one turn with nature.", 30, {"goal": 400}),
    (72, 72, "rod_damage", "Lightning Rod", "Deal 150 damage to enemies in one turn with a conductor rod.", 15,
     {"goal": 150}),
    (91, 72, "rod_damage", "Storm Caller", "Deal 300 damage to enemies in one turn with a conductor rod.", 30,
     {"goal": 300}),
    (73, 73, "pit_damage", "Bottomless", "Deal 150 damage to enemies in one turn with a swallowing pit.", 15,
     {"goal": 150}),
    (92, 73, "pit_damage", "Abyss", "Deal 300 damage to enemies in one turn with a swallowing pit.", 30,
     {"goal": 300}),
    (74, 74, "throwing_arm", "Throwing Arm", "Kill two wendrels with bombs in one turn, feet on the ground.", 20,
     {"goal": 2}),
    (86, 74, "throwing_arm", "Golden Arm", "Kill three wendrels with bombs in one turn, feet on the ground.",
     40, {"goal": 3}),
    (75, 75, "quake", "Earthshaker", "Sink two enemies with one quake.", 20, {"goal": 2}),
    (90, 75, "quake", "Continental Drift", "Sink three enemies with one quake.", 40, {"goal": 3}),
    (76, 76, "multi_dunk", "Multi Dunk", "Sink two wendrels in one turn with a flash or a vine whip.", 20,
     {"goal": 2}),
    (88, 76, "multi_dunk", "Slam Dunk", "Sink three wendrels in one turn with a flash or a vine whip.", 40,
     {"goal": 3}),
    (78, 78, "team_worker", "Team Worker", "Win when a friend's minion makes the final hit.", 15, {}),
    (79, 79, "blade_master", "Blade Master", "Kill with a paladin riding a pegasus.", 25, {}),
    (80, 80, "portal_kill", "Thinking with Portals", "Kill with a shot that passed a portal.", 20, {}),
    (84, 84, "skimmer", "Skimmer", "Kill with a skimmed water drop.", 20, {}),
    (85, 85, "drop_shot", "Drop Shot", "Kill with an arrow that rose and fell 96 pixels or more.", 25, {}),
    (93, 89, "touch", "Massacre", "Kill four enemies in the final turn.", 50, {"goal": 4}),
    # Smoke.
    (77, 91, "shadow_storm", "Shadow Storm", "Hit two enemies with the daggers of one shadow rain.", 15,
     {"goal": 2}),
    (89, 92, "shadow_storm", "Night of Knives", "Hit three enemies with the daggers of one shadow rain.", 30,
     {"goal": 3}),
    (83, 93, "unseen", "Unseen", "Kill from where your victim could not see you.", 20, {}),
    (82, 94, "choked_out", "Choked Out", "Kill with choking gas.", 15, {}),
    (81, 95, "backstabber", "Backstabber", "Kill with a stab in the back.", 20, {}),
]

GROUP_COLOURS = [((0, 12), (212, 170, 72)), ((13, 32), (96, 150, 230)), ((33, 54), (220, 96, 84)),
                 ((55, 90), (110, 200, 120)), ((91, 96), (150, 120, 200))]


def table():
    out = []
    for (eid, order, rule, name, desc, points, extra) in sorted(ENTRIES, key=lambda e: (e[1], e[0])):
        e = {"id": eid, "name": name, "description": desc, "points": points, "rule": rule, "order": order,
             "by": GAME}
        e.update(extra)
        out.append(e)
    return {"achievements": out}


def png(width, height, rgba):
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        raw.extend(rgba[y * width * 4:(y + 1) * width * 4])

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def group_colour(order):
    for (lo, hi), c in GROUP_COLOURS:
        if lo <= order <= hi:
            return c
    return (160, 160, 160)


SIZE = 64


def icon(eid, order, rule):
    """A medallion in the group's colour with an emblem made from the rule's name."""
    pix = bytearray(SIZE * SIZE * 4)
    base = group_colour(order)
    seed = sum((i + 1) * ord(ch) for i, ch in enumerate(rule)) + eid * 7
    points = 3 + seed % 5
    c = SIZE // 2
    outer, ring = 30 * 30, 26 * 26
    for y in range(SIZE):
        for x in range(SIZE):
            dx, dy = 2 * x + 1 - SIZE, 2 * y + 1 - SIZE  # doubled, centred
            d2 = (dx * dx + dy * dy) // 4
            i = (y * SIZE + x) * 4
            if d2 > outer:
                continue
            if d2 > ring:
                r, g, b = (min(255, base[0] + 40), min(255, base[1] + 40), min(255, base[2] + 40))
            else:
                shade = 40 + (y * 60) // SIZE
                r, g, b = (base[0] * shade // 160, base[1] * shade // 160, base[2] * shade // 160)
                # The emblem: a star of `points` rays, found by an integer
                # angle bucket (octant table) and radius.
                ax, ay = abs(dx), abs(dy)
                octant = (0 if dx >= 0 else 4) + (0 if dy >= 0 else 2) + (1 if ax < ay else 0)
                lean = (min(ax, ay) * 8) // max(1, max(ax, ay))
                bucket = (octant * 9 + lean + seed) % (points * 2)
                reach = 20 * 20 if bucket % 2 == 0 else 10 * 10
                if d2 < reach:
                    r, g, b = (min(255, base[0] + 90), min(255, base[1] + 90), min(255, base[2] + 90))
            pix[i:i + 4] = bytes((r, g, b, 255))
    return png(SIZE, SIZE, pix)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "content")
    folder = os.path.join(root, "UI", "Achievements")
    icons = os.path.join(folder, "icons")
    os.makedirs(icons, exist_ok=True)
    doc = table()
    with open(os.path.join(folder, "achievements.json"), "w", encoding="utf-8", newline="\n") as f:
        json.dump(doc, f, indent="\t", ensure_ascii=False)
        f.write("\n")
    for e in doc["achievements"]:
        with open(os.path.join(icons, "%d.png" % e["id"]), "wb") as f:
            f.write(icon(e["id"], e["order"], e["rule"]))


if __name__ == "__main__":
    main()
