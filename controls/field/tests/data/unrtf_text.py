"""Reads a file of the RTF a field writes with unrtf and prints the text of unrtf's HTML:
the body without tags and its own line feeds, entities decoded, a line feed for each line
break unrtf writes. Exits 1
when unrtf fails."""
import html
import re
import subprocess
import sys

result = subprocess.run(["unrtf", "--html", sys.argv[1]], capture_output=True)
if result.returncode != 0:
    sys.stderr.write(result.stderr.decode("utf-8", "replace"))
    sys.exit(1)
page = result.stdout.decode("utf-8")
body = page[page.index("<body>") + len("<body>"):page.rindex("</body>")]
body = body.replace("\n", "").replace("<br>", "\n")
sys.stdout.buffer.write(html.unescape(re.sub(r"<[^>]*>", "", body)).encode("utf-8"))
