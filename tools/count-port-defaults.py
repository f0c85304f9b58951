#!/usr/bin/env python3
"""Counts the virtual hooks of the port headers that keep a body of their own
(every virtual member but destructors and pure ones), per header and in all.

    tools/count-port-defaults.py [--rev <git revision>] [header ...]

With --rev the headers are read as they were at that revision."""
import re
import subprocess
import sys

PORTS = [
    "src/match/MatchSeams.h", "src/match/MatchRuleHooks.h", "src/match/MatchSinks.h",
    "src/match/MatchPresentation.h", "src/match/MatchLobby.h", "src/match/MatchRecorder.h",
    "src/units/UnitMatch.h", "src/units/MinionHost.h", "src/units/CreatureLook.h", "src/units/PlayerLook.h",
    "src/units/UnitLooks.h",
    "src/combat/CombatHost.h", "src/presentation/ReticleMatch.h", "src/core/RidingUnit.h",
    "src/core/UnitSurface.h", "src/combat/CombatRules.h", "src/combat/CombatSmoke.h",
    "src/combat/CombatSpellBars.h", "src/combat/CombatBuilders.h", "src/combat/HealOrbs.h",
]


def text_of(path, rev):
    if rev is None:
        try:
            with open(path, encoding="utf-8") as f:
                return f.read()
        except OSError:
            return None
    r = subprocess.run(["git", "show", f"{rev}:{path}"], capture_output=True, text=True)
    return r.stdout if r.returncode == 0 else None


def count(text):
    # Join each declaration up to its ';' or '{' so a hook over several lines counts once.
    text = re.sub(r"//[^\n]*", "", text)
    n = 0
    for m in re.finditer(r"\bvirtual\b([^;{]*)([;{])", text):
        head = m.group(1)
        if "~" in head.split("(")[0]:
            continue
        if m.group(2) == ";" and re.search(r"=\s*0\s*$", head.strip()):
            continue
        n += 1
    return n


def main(argv):
    rev = None
    if argv[:1] == ["--rev"]:
        rev, argv = argv[1], argv[2:]
    total = 0
    for path in argv or PORTS:
        text = text_of(path, rev)
        if text is None:
            continue
        c = count(text)
        total += c
        print(f"{c:4d}  {path}")
    print(f"{total:4d}  in all")


if __name__ == "__main__":
    main(sys.argv[1:])
