"""Reads a file of the HTML a field writes with Python's html.parser: every element must be
closed in order (img is empty), and the text outside tags is printed, entities decoded, with a
line feed for each paragraph after the first. Exits 1 on an unbalanced tag."""
import html.parser
import sys


class Checker(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.open = []
        self.text = []
        self.paragraphs = 0
        self.fault = None

    def handle_starttag(self, tag, attrs):
        if tag == "img":
            self.text.append(dict(attrs).get("char", ""))
            return
        if tag == "p":
            if self.paragraphs:
                self.text.append("\n")
            self.paragraphs += 1
        self.open.append(tag)

    def handle_endtag(self, tag):
        if not self.open or self.open[-1] != tag:
            self.fault = self.fault or f"</{tag}> closes {self.open[-1:]}"
            return
        self.open.pop()

    def handle_data(self, data):
        if self.open and self.open[-1] in ("ul", "ol", "li") and data.strip("\n") == "":
            return
        if not self.open and data.strip("\n") == "":
            return
        self.text.append(data)


checker = Checker()
with open(sys.argv[1], encoding="ascii") as source:
    checker.feed(source.read())
checker.close()
if checker.fault or checker.open:
    print(checker.fault or f"left open: {checker.open}")
    sys.exit(1)
sys.stdout.write("".join(checker.text))
