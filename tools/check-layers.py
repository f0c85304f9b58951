#!/usr/bin/env python3
"""Keeps the folders of src/ in their layer order.

A file under src/<folder>/ may include headers of its own folder and of the
folders in lower layers, never of a higher layer or of a sibling in its own
layer. An include against the order is printed as file:line with the pair and
the check fails. Run by CI and as a CTest test:

    tools/check-layers.py [<repository root>]
    tools/check-layers.py --self-test

apps/, tools/, tests/ and bench/ sit above everything and may include anything.
"""

import os
import re
import sys

# Lowest first. Folders on one line are siblings: they know nothing of each
# other. Every folder of src/ must be named here, so a new one takes a place.
LAYERS = [
    ("platform",),  # the engine: no game knowledge
    ("core",),  # terrain, deterministic maths, the simulation's own values
    ("world",),  # maps and their generation
    ("units",),  # wendrels, creatures and what they stand on
    ("combat",),  # shots, blasts and the damage pipeline
    ("match",),  # the match controller and its seams
    ("fields", "bot", "net", "replay"),  # what plays, carries or records a match
    ("spells",),  # the books' behaviours
    ("forms",),  # the flame form and the staff switch
    ("ui",),  # the widget kit every screen builds from
    ("presentation",),  # effects, looks, sound, HUD and stages of a match
    ("online",),  # the lobby client, patches and the waiting room
    ("progression",),  # awards, league, wardrobe, draft and spellbook
    ("practice",),  # lessons and the sandbox
    ("rules",),  # the standard rule set, gathered from every book and mode
    ("menu",),  # the screens around matches
    ("server",),  # the lobby server
    ("app",),  # the composition root every program assembles from
]

# Known upward includes: what still runs against the order, each with the
# move that ends it, as {(file, header): reason}. The check prints them on
# every run and names any that is gone; never add one here to let a new
# include through.
KNOWN_UPWARD = {}

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^/">]+)/[^">]*[">]')


def layer_of():
    ranks = {}
    for rank, folders in enumerate(LAYERS):
        for folder in folders:
            ranks[folder] = rank
    return ranks


def may_include(ranks, source, target):
    return source == target or ranks[target] < ranks[source]


def scan(root, ranks):
    """Yields (file, line number, source folder, target folder, header)."""
    src = os.path.join(root, "src")
    for dirpath, dirnames, filenames in os.walk(src):
        dirnames.sort()
        for name in sorted(filenames):
            if not name.endswith((".h", ".hpp", ".cpp", ".cc", ".inl")):
                continue
            path = os.path.join(dirpath, name)
            rel = os.path.relpath(path, root).replace(os.sep, "/")
            source = rel.split("/")[1]
            with open(path, encoding="utf-8", errors="replace") as text:
                for number, line in enumerate(text, 1):
                    match = INCLUDE.match(line)
                    if match and match.group(1) in ranks:
                        header = line.split(match.group(1) + "/", 1)[1]
                        header = match.group(1) + "/" + re.split(r'[">]', header, 1)[0]
                        yield rel, number, source, match.group(1), header


def check(root, known_upward):
    """The check's report lines and whether it fails."""
    ranks = layer_of()
    lines = []
    folders = sorted(f for f in os.listdir(os.path.join(root, "src")) if os.path.isdir(os.path.join(root, "src", f)))
    unplaced = [f for f in folders if f not in ranks]
    for folder in unplaced:
        lines.append(f"src/{folder}: folder has no place in the layer order (tools/check-layers.py LAYERS)")

    upward = []
    known = []
    for rel, number, source, target, header in scan(root, ranks):
        if source not in ranks or may_include(ranks, source, target):
            continue
        entry = (rel, number, source, target, header)
        (known if (rel, header) in known_upward else upward).append(entry)

    for rel, number, source, target, header in known:
        lines.append(f"known upward include: {rel}:{number}: {source} -> {target} ({header}): "
                     f"{known_upward[(rel, header)]}")
    for rel, number, source, target, header in upward:
        lines.append(f"{rel}:{number}: {source} -> {target} includes {header} against the layer order")
    seen = {(e[0], e[4]) for e in known}
    for rel, header in sorted(set(known_upward) - seen):
        lines.append(f"known upward include gone, drop it from the list: {rel} ({header})")
    pairs = sorted({(s, t) for _, _, s, t, _ in upward + known})
    lines.append(f"layers: {len(upward)} upward includes, {len(known)} known, "
                 f"in {len({e[0] for e in upward + known})} files; folder pairs: "
                 + (", ".join(f"{s}->{t}" for s, t in pairs) or "none"))
    return lines, bool(upward or unplaced)


def self_test():
    """The check on a small made-up tree: what it must flag and what it must let pass."""
    import tempfile

    files = {
        "src/core/Low.h": '#include "platform/log/Log.h"\n',
        "src/core/Up.cpp": '#include "core/Low.h"\n#include "match/Game.h"\n',
        "src/fields/Side.cpp": '#include <bot/BotPlayer.h>\n',
        "src/match/Game.h": '#include "core/Low.h"\n#include "world/Map.h"\n',
        "src/spells/Known.cpp": '#include "presentation/Glow.h"\n',
        "src/spells/Gone.cpp": "",
        "src/stray/Stray.h": "",
        "apps/qel/main.cpp": '#include "app/Root.h"\n',
        "tests/core/LowTest.cpp": '#include "menu/Hub.h"\n',
    }
    known = {("src/spells/Known.cpp", "presentation/Glow.h"): "moves later",
             ("src/spells/Gone.cpp", "presentation/Old.h"): "moved"}
    wanted = [
        (True, "src/core/Up.cpp:2: core -> match includes match/Game.h against the layer order"),
        (True, "src/fields/Side.cpp:1: fields -> bot includes bot/BotPlayer.h against the layer order"),
        (True, "src/stray: folder has no place in the layer order (tools/check-layers.py LAYERS)"),
        (True, "known upward include: src/spells/Known.cpp:1: spells -> presentation (presentation/Glow.h): moves later"),
        (True, "known upward include gone, drop it from the list: src/spells/Gone.cpp (presentation/Old.h)"),
        (False, "src/core/Up.cpp:1"),
        (False, "src/match/Game.h"),
        (False, "apps/"),
        (False, "tests/"),
    ]
    with tempfile.TemporaryDirectory() as root:
        for rel, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, rel)), exist_ok=True)
            with open(os.path.join(root, rel), "w", encoding="utf-8") as out:
                out.write(text)
        lines, failed = check(root, known)
    faults = [f"{'missing' if present else 'unexpected'}: {text}" for present, text in wanted
              if present != any(line.startswith(text) for line in lines)]
    if not failed:
        faults.append("the made-up tree passed the check")
    for fault in faults:
        print("self-test " + fault)
    print("self-test: " + ("failed" if faults else "the check flags upward and sibling includes and nothing else"))
    return 1 if faults else 0


def main():
    if sys.argv[1:2] == ["--self-test"]:
        return self_test()
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    lines, failed = check(root, KNOWN_UPWARD)
    print("\n".join(lines))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
