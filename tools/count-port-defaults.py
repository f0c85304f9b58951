#!/usr/bin/env python3
"""Counts the neutral answers the ports still keep of their own.

In the port headers: every virtual member but destructors and pure ones (a
hook that keeps a body of its own, inline or out of line). In the sources:
the out-of-line bodies of virtual hooks of the port headers and of the hook
classes (HOOKS) that do nothing or answer a constant (`{}`, `{ return false; }`,
`{ (void)x; }`), each printed as file:line.

    tools/count-port-defaults.py [--rev <git revision>] [header ...]

With --rev the files are read as they were at that revision."""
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
    "src/combat/CombatViews.h", "src/combat/CombatTally.h",
]

# Classes whose virtual hooks are seams for the tests' drivers: their real
# bodies stay, but none may be a neutral answer.
HOOKS = ["src/combat/Combat.h"]

# A body that answers nothing: empty, only casts to void, or one constant.
NEUTRAL_BODY = re.compile(
    r"^(\s*\(void\)\s*\w+\s*;)*\s*"
    r"(return\s+(nullptr|false|true|-?\d+|\{\}|std::nullopt|std::string\(\)|\"\")\s*;)?\s*$"
)


def git_lines(args):
    r = subprocess.run(["git"] + args, capture_output=True, text=True)
    return r.stdout.splitlines() if r.returncode == 0 else []


def text_of(path, rev):
    if rev is None:
        try:
            with open(path, encoding="utf-8") as f:
                return f.read()
        except OSError:
            return None
    r = subprocess.run(["git", "show", f"{rev}:{path}"], capture_output=True, text=True)
    return r.stdout if r.returncode == 0 else None


def sources(rev):
    if rev is None:
        return [p for p in git_lines(["ls-files", "src"]) if p.endswith(".cpp")]
    return [p for p in git_lines(["ls-tree", "-r", "--name-only", rev, "src"]) if p.endswith(".cpp")]


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    return re.sub(r"//[^\n]*", "", text)


def count(text):
    # Join each declaration up to its ';' or '{' so a hook over several lines counts once.
    text = strip_comments(text)
    n = 0
    for m in re.finditer(r"\bvirtual\b([^;{]*)([;{])", text):
        head = m.group(1)
        if "~" in head.split("(")[0]:
            continue
        if m.group(2) == ";" and re.search(r"=\s*0\s*$", head.strip()):
            continue
        n += 1
    return n


def hooks_of(text):
    """(class names, virtual member names) declared in a header."""
    text = strip_comments(text)
    classes = set(re.findall(r"\b(?:class|struct)\s+(\w+)\s*(?:final\s*)?[:{]", text))
    names = set()
    for m in re.finditer(r"\bvirtual\b([^;{]*)[;{]", text):
        head = m.group(1)
        name = re.search(r"(~?\w+)\s*\(", head)
        if name and not name.group(1).startswith("~"):
            names.add(name.group(1))
    return classes, names


def body_after(text, start):
    """The text between the '{' at or after start and its matching '}', or None."""
    open_at = text.find("{", start)
    if open_at < 0:
        return None
    depth = 0
    for i in range(open_at, len(text)):
        if text[i] == "{":
            depth += 1
        elif text[i] == "}":
            depth -= 1
            if depth == 0:
                return text[open_at + 1:i]
    return None


def neutral_bodies(headers, rev):
    """file:line of every out-of-line neutral body of the headers' virtual hooks."""
    classes, names = set(), set()
    for h in headers:
        text = text_of(h, rev)
        if text is None:
            continue
        c, n = hooks_of(text)
        classes |= c
        names |= n
    if not classes or not names:
        return []
    definition = re.compile(r"\b(" + "|".join(sorted(classes)) + r")::(" + "|".join(sorted(names)) + r")\s*\(")
    found = []
    for path in sources(rev):
        raw = text_of(path, rev)
        if raw is None:
            continue
        text = strip_comments(raw)
        for m in definition.finditer(text):
            # The parameter list, then qualifiers, then the body: a call or a
            # declaration ends with ';' before any '{'.
            depth, i = 0, m.end() - 1
            while i < len(text):
                if text[i] == "(":
                    depth += 1
                elif text[i] == ")":
                    depth -= 1
                    if depth == 0:
                        break
                i += 1
            tail = text[i + 1:]
            head = re.match(r"\s*(const\s*)?(noexcept\s*)?(->\s*[\w:<>]+\s*)?\{", tail)
            if not head:
                continue
            body = body_after(text, i + 1)
            if body is not None and NEUTRAL_BODY.match(body):
                line = text.count("\n", 0, m.start()) + 1
                found.append(f"{path}:{line}: {m.group(1)}::{m.group(2)}")
    return found


def main(argv):
    rev = None
    if argv[:1] == ["--rev"]:
        rev, argv = argv[1], argv[2:]
    headers = argv or PORTS
    total = 0
    for path in headers:
        text = text_of(path, rev)
        if text is None:
            continue
        c = count(text)
        total += c
        print(f"{c:4d}  {path}")
    print(f"{total:4d}  in all (headers)")
    bodies = neutral_bodies(headers + ([] if argv else HOOKS), rev)
    for b in bodies:
        print(f"      {b}")
    print(f"{len(bodies):4d}  in all (out-of-line neutral bodies)")


if __name__ == "__main__":
    main(sys.argv[1:])
