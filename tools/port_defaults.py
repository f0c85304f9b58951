#!/usr/bin/env python3
"""Counts the neutral default bodies of virtual hooks in the port classes.

A port is an interface the shipped program must answer; a hook of a port
with a body that does nothing or answers a constant or one of its own
arguments hides a missing answer. This reads the port headers as text (and
the class's out-of-line definitions in the .cpp files of the same folder)
and prints, per class, the hooks whose body is neutral, then the total.

    tools/port_defaults.py [--list] [CLASS=HEADER ...]

Without arguments it counts the combat, unit and look ports.
"""

import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent

PORTS = [
    ("Combat", "src/combat/Combat.h"),
    ("CombatHost", "src/combat/CombatHost.h"),
    ("CombatRules", "src/combat/CombatRules.h"),
    ("CombatSmoke", "src/combat/CombatSmoke.h"),
    ("CombatSpellBars", "src/combat/CombatSpellBars.h"),
    ("CombatBuilders", "src/combat/CombatBuilders.h"),
    ("HealOrbs", "src/combat/HealOrbs.h"),
    ("ReticleMatch", "src/presentation/ReticleMatch.h"),
    ("CreatureLook", "src/units/CreatureLook.h"),
    ("PlayerLook", "src/units/PlayerLook.h"),
    ("RidingUnit", "src/core/RidingUnit.h"),
    ("RidingMatch", "src/core/RidingUnit.h"),
    ("UnitSurface", "src/core/UnitSurface.h"),
    ("MoverSurface", "src/core/UnitSurface.h"),
    ("MatchSurface", "src/core/UnitSurface.h"),
]

# Statements a neutral body may hold besides one plain return.
VOID_CAST = re.compile(r"\(void\)\s*[A-Za-z_][A-Za-z_0-9]*\s*;")
PLAIN_RETURN = re.compile(
    r"return\s*(?:-?\d+(?:\.\d+)?f?|true|false|nullptr|std::nullopt|\{\}|\"[^\"]*\"|[A-Za-z_][A-Za-z_0-9]*)\s*;")


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", " ", text, flags=re.S)
    return re.sub(r"//[^\n]*", " ", text)


def matching(text, start, open_ch, close_ch):
    depth = 0
    for i in range(start, len(text)):
        if text[i] == open_ch:
            depth += 1
        elif text[i] == close_ch:
            depth -= 1
            if depth == 0:
                return i
    return -1


def class_body(text, name):
    m = re.search(r"\bclass\s+" + name + r"\b[^;{]*\{", text)
    if not m:
        return None
    end = matching(text, m.end() - 1, "{", "}")
    return text[m.end():end]


def is_neutral(body):
    rest = VOID_CAST.sub(" ", body).strip()
    return rest == "" or PLAIN_RETURN.fullmatch(rest) is not None


def virtual_hooks(body):
    """(name, params, inline body or None, pure) of each virtual member but the destructor."""
    hooks = []
    for m in re.finditer(r"\bvirtual\b", body):
        i = m.end()
        paren = body.find("(", i)
        head = body[i:paren]
        if "~" in head:
            continue
        name = re.findall(r"[A-Za-z_][A-Za-z_0-9]*", head)[-1]
        close = matching(body, paren, "(", ")")
        params = body[paren + 1:close]
        j = close + 1
        while j < len(body) and body[j] not in "{;=":
            j += 1
        if body[j] == "{":
            end = matching(body, j, "{", "}")
            hooks.append((name, params, body[j + 1:end], False))
        else:
            tail = body[j:body.find(";", j)]
            hooks.append((name, params, None, tail.replace(" ", "").startswith("=0")))
    return hooks


def out_of_line(folder, cls, name):
    for cpp in sorted(folder.glob("*.cpp")):
        text = strip_comments(cpp.read_text(errors="replace"))
        for m in re.finditer(r"\b" + cls + r"::" + name + r"\s*\(", text):
            close = matching(text, m.end() - 1, "(", ")")
            j = close + 1
            while j < len(text) and text[j] not in "{;":
                j += 1
            if j < len(text) and text[j] == "{":
                end = matching(text, j, "{", "}")
                return text[j + 1:end]
    return None


def main(argv):
    listing = "--list" in argv
    pairs = [a.split("=", 1) for a in argv if "=" in a] or PORTS
    total = 0
    for cls, header in pairs:
        path = ROOT / header
        body = class_body(strip_comments(path.read_text()), cls) if path.exists() else None
        if body is None:
            print(f"{cls:16} (gone)")
            continue
        neutral = []
        for name, _params, inline, pure in virtual_hooks(body):
            if pure:
                continue
            found = inline if inline is not None else out_of_line(path.parent, cls, name)
            if found is not None and is_neutral(found):
                neutral.append(name)
        total += len(neutral)
        print(f"{cls:16} {len(neutral)}" + (("  " + " ".join(neutral)) if listing and neutral else ""))
    print(f"{'total':16} {total}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
