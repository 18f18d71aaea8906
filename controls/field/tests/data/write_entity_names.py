"""Writes the HTML 4 entity names Python knows for code points from U+00A0 on, one
"codepoint name" line each, for the writer's table to be checked against."""
import html.entities
import sys

with open(sys.argv[1], "w", encoding="ascii") as out:
    for codepoint, name in sorted(html.entities.codepoint2name.items()):
        if codepoint >= 0xA0:
            out.write(f"{codepoint} {name}\n")
