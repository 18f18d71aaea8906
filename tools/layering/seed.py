#!/usr/bin/env python3
"""Writes allowed-includes.txt and allowed-links.txt afresh for the tree as it is: one entry per
edge that reaches a higher floor today, and none for an edge that is gone.

An entry keeps the reason its list already gives it (pass --fresh to drop those); a new one
takes the reason of the first rule in include-reasons.txt or link-reasons.txt that matches it.
The rules are written like the entries, with shell patterns on either side:

    script/* -> statements/chunks/chunk.h  # the parser makes chunk nodes directly

An edge that no rule matches is written with a TODO reason, which the check refuses, and is
named on the way out: give it a rule, or a reason by hand, and run this again.
"""
import fnmatch
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import floors  # noqa: E402

RULES = {"includes": os.path.join(floors.HERE, "include-reasons.txt"),
         "links": os.path.join(floors.HERE, "link-reasons.txt")}
HEADERS = {
    "includes": """\
# Includes of engine files that still reach a higher floor, each with why it is there for now.
# Format: from/file.cpp -> to/file.h  # one-line reason. tools/check-layering fails on an upward
# include missing here and on an entry whose include is gone, so the list only shrinks.
# Written by tools/layering/seed.py.
""",
    "links": """\
# Direct link dependencies that still reach a higher floor, each with why it is there for now.
# Format: target -> library  # one-line reason. tools/check-layering fails on an upward link
# missing here and on an entry whose link is gone, so the list only shrinks.
# Written by tools/layering/seed.py.
""",
}


def read_rules(path):
    """The rules of a reasons file in their order, and its format errors."""
    entries, errors = floors.read_allowed(path)
    ordered = sorted(entries.items(), key=lambda item: item[1][1])
    return [(source, target, reason) for (source, target), (reason, _) in ordered], errors


def seed(kind, upward, fresh):
    rules, errors = read_rules(RULES[kind])
    if errors:
        raise floors.Failure("\n  ".join(["the reason rules:"] + errors))
    existing = {} if fresh else floors.read_allowed(floors.ALLOWED[kind])[0]
    lines, missing = set(), []
    for edge in upward:
        source, target = edge.key()
        reason = existing.get((source, target), ("",))[0]
        if not reason or reason.startswith("TODO"):
            reason = next((rule for s, t, rule in rules
                           if fnmatch.fnmatchcase(source, s) and fnmatch.fnmatchcase(target, t)),
                          floors.TODO)
        if reason == floors.TODO:
            missing.append(f"{source} -> {target}")
        lines.add(f"{source} -> {target}  # {reason}")
    with open(floors.ALLOWED[kind], "w", encoding="utf-8") as f:
        f.write(HEADERS[kind] + "\n" + "".join(line + "\n" for line in sorted(lines)))
    return len(lines), missing


def main(argv):
    if argv not in ([], ["--fresh"]):
        print("usage: tools/layering/seed.py [--fresh]", file=sys.stderr)
        return 2
    try:
        plan = floors.read_plan()
        includes, _, _ = floors.scan_includes(plan)
        links, _ = floors.check_links(plan, floors.configure())
        counts = {}
        missing = []
        for kind, upward in (("includes", includes), ("links", links)):
            counts[kind], kind_missing = seed(kind, upward, argv == ["--fresh"])
            missing += kind_missing
    except floors.Failure as failure:
        print(f"seed: {failure}", file=sys.stderr)
        return 1
    print(f"seed: {counts['includes']} includes, {counts['links']} links")
    if missing:
        print("seed: no rule gives a reason for:", file=sys.stderr)
        print("".join(f"  {edge}\n" for edge in missing), end="", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
