#!/usr/bin/env python3
"""Keeps the folders of src/ in their layer order.

A file under src/<folder>/ may include headers of its own folder and of the
folders in lower layers, never of a higher layer or of a sibling in its own
layer. An include against the order is printed as file:line with the pair and
the check fails. Run by CI and as a CTest test:

    tools/check-layers.py [<repository root>]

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
    ("fields", "bot", "net", "replay", "mapevents"),  # what drives or records a match
    ("spells",),  # the books' behaviours
    ("forms",),  # the flame form and the staff switch
    ("ui",),  # the widget kit every screen builds from
    ("presentation",),  # effects, looks, sound, HUD and stages of a match
    ("online",),  # the lobby client, patches and the waiting room
    ("progression",),  # awards, league, wardrobe, draft and spellbook
    ("practice",),  # lessons and the sandbox
    ("menu",),  # the screens around matches
    ("server",),  # the lobby server
    ("app",),  # the composition root every program assembles from
]

# Includes that still run upward, each with the move that ends it. The check
# prints them on every run; a new upward include is never added here.
KNOWN_UPWARD = {
    ("src/spells/EffectFields.h", "presentation/FrostPuffField.h"): "behaviours make their own looks and sounds: they become events drained by views above spells",
    ("src/spells/EffectFields.h", "presentation/LightningField.h"): "behaviours make their own looks and sounds: they become events drained by views above spells",
    ("src/spells/EffectFields.h", "presentation/PuffField.h"): "behaviours make their own looks and sounds: they become events drained by views above spells",
    ("src/spells/SpellBehaviours.cpp", "forms/FormsInstall.h"): "the behaviour install installs the forms: the root installs both",
    ("src/spells/arcane/ArcaneBombBehavior.cpp", "presentation/InversionLens.h"): "behaviours make their own looks and sounds: they become events drained by views above spells",
    ("src/spells/arcane/ArcaneFlashBehavior.cpp", "presentation/InversionLens.h"): "behaviours make their own looks and sounds: they become events drained by views above spells",
    ("src/spells/arcane/ArcaneGlyph.cpp", "presentation/InversionLens.h"): "behaviours make their own looks and sounds: they become events drained by views above spells",
    ("src/spells/arcane/ArcanePortal.cpp", "presentation/InversionLens.h"): "behaviours make their own looks and sounds: they become events drained by views above spells",
    ("src/spells/arcane/ArcaneTowerFountain.cpp", "presentation/GlowBlob.h"): "behaviours make their own looks and sounds: they become events drained by views above spells",
    ("src/spells/arcane/ArcaneTowerFountain.cpp", "presentation/InversionLens.h"): "behaviours make their own looks and sounds: they become events drained by views above spells",
    ("src/spells/arcane/ImpSelfDestructBehavior.cpp", "presentation/InversionLens.h"): "behaviours make their own looks and sounds: they become events drained by views above spells",
    ("src/spells/frost/BlizzardBehavior.cpp", "presentation/CloudBank.h"): "behaviours make their own looks and sounds: they become events drained by views above spells",
    ("src/spells/nature/VineBridgeBehavior.cpp", "ui/UiPictures.h"): "behaviours make their own looks and sounds: they become events drained by views above spells",
    ("src/spells/overlight/SkyBeam.h", "presentation/HoldScenery.h"): "behaviours make their own looks and sounds: they become events drained by views above spells",
    ("src/spells/seas/DelugeBehavior.cpp", "presentation/OriginalSounds.h"): "behaviours make their own looks and sounds: they become events drained by views above spells",
    ("src/spells/seas/EnglishSummerBehavior.cpp", "presentation/CloudBank.h"): "behaviours make their own looks and sounds: they become events drained by views above spells",
    ("src/spells/seas/EnglishSummerBehavior.cpp", "presentation/OriginalSounds.h"): "behaviours make their own looks and sounds: they become events drained by views above spells",
    ("src/spells/seas/SplashView.cpp", "ui/UiPictures.h"): "behaviours make their own looks and sounds: they become events drained by views above spells",
    ("src/spells/seas/SplashView.h", "presentation/HoldScenery.h"): "behaviours make their own looks and sounds: they become events drained by views above spells",
    ("src/spells/stone/FissureBehavior.cpp", "presentation/OriginalSounds.h"): "behaviours make their own looks and sounds: they become events drained by views above spells",
    ("src/spells/storm/ChainBallGlow.h", "presentation/HoldScenery.h"): "behaviours make their own looks and sounds: they become events drained by views above spells",
    ("src/spells/storm/ConductorRodBehavior.cpp", "presentation/OriginalSounds.h"): "behaviours make their own looks and sounds: they become events drained by views above spells",
    ("src/spells/storm/StormBehavior.cpp", "presentation/CloudBank.h"): "behaviours make their own looks and sounds: they become events drained by views above spells",
    ("src/spells/storm/StormBehavior.cpp", "presentation/OriginalSounds.h"): "behaviours make their own looks and sounds: they become events drained by views above spells",
    ("src/spells/void/HookChain.h", "presentation/HoldScenery.h"): "behaviours make their own looks and sounds: they become events drained by views above spells",
}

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


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    ranks = layer_of()
    folders = sorted(f for f in os.listdir(os.path.join(root, "src")) if os.path.isdir(os.path.join(root, "src", f)))
    unplaced = [f for f in folders if f not in ranks]
    for folder in unplaced:
        print(f"src/{folder}: folder has no place in the layer order (tools/check-layers.py LAYERS)")

    upward = []
    known = []
    for rel, number, source, target, header in scan(root, ranks):
        if source not in ranks or may_include(ranks, source, target):
            continue
        entry = (rel, number, source, target, header)
        (known if (rel, header) in KNOWN_UPWARD else upward).append(entry)

    for rel, number, source, target, header in known:
        print(f"known upward include: {rel}:{number}: {source} -> {target} ({header}): {KNOWN_UPWARD[(rel, header)]}")
    for rel, number, source, target, header in upward:
        print(f"{rel}:{number}: {source} -> {target} includes {header} against the layer order")
    seen = {(e[0], e[4]) for e in known}
    for rel, header in sorted(set(KNOWN_UPWARD) - seen):
        print(f"known upward include gone, drop it from the list: {rel} ({header})")
    pairs = sorted({(s, t) for _, _, s, t, _ in upward + known})
    print(f"layers: {len(upward)} upward includes, {len(known)} known, "
          f"in {len({e[0] for e in upward + known})} files; folder pairs: "
          + (", ".join(f"{s}->{t}" for s, t in pairs) or "none"))
    return 1 if upward or unplaced else 0


if __name__ == "__main__":
    sys.exit(main())
