#!/usr/bin/env python3
"""Typesets the user guide (a small plain-text format) into help.pdf.

The format: "# " starts the title, "## " a section heading, "- " a bullet,
blank lines separate paragraphs. The PDF uses the standard Helvetica fonts,
which every PDF reader has, so nothing is embedded and the output is the same
on every build.
"""
import sys

# Advance widths of Helvetica (1/1000 em) for the printable ASCII range.
_WIDTHS = [
    278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278,  # space .. /
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556,  # 0 .. ?
    1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778,  # @ .. O
    667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556,  # P .. _
    333, 556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556,  # ` .. o
    556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584,  # p .. ~
]
_BOLD_FACTOR = 1.09  # Helvetica-Bold runs about this much wider

PAGE_WIDTH, PAGE_HEIGHT = 595, 842  # A4 in points
MARGIN = 60
BODY_SIZE, BODY_LEADING = 10.5, 14.5
HEADING_SIZE, TITLE_SIZE = 14, 20


def text_width(text, size, bold=False):
    units = sum(_WIDTHS[ord(c) - 32] if 32 <= ord(c) <= 126 else 556 for c in text)
    return units * size / 1000.0 * (_BOLD_FACTOR if bold else 1.0)


def wrap(text, size, width):
    lines, line = [], ""
    for word in text.split():
        candidate = word if not line else line + " " + word
        if line and text_width(candidate, size) > width:
            lines.append(line)
            line = word
        else:
            line = candidate
    if line:
        lines.append(line)
    return lines


def escape(text):
    for c in "\\()":
        text = text.replace(c, "\\" + c)
    if any(ord(c) > 126 for c in text):
        raise ValueError("the guide's text must be ASCII: %r" % text)
    return text


def parse(source):
    """Yields (kind, text) blocks: title, heading, paragraph, bullet."""
    blocks, paragraph = [], []

    def flush():
        if paragraph:
            blocks.append(("paragraph", " ".join(paragraph)))
            paragraph.clear()

    for raw in source.splitlines():
        line = raw.strip()
        if not line:
            flush()
        elif line.startswith("## "):
            flush()
            blocks.append(("heading", line[3:]))
        elif line.startswith("# "):
            flush()
            blocks.append(("title", line[2:]))
        elif line.startswith("- "):
            flush()
            blocks.append(("bullet", line[2:]))
        else:
            paragraph.append(line)
    flush()
    return blocks


def layout(blocks):
    """Returns pages, each a list of (font, size, x, y, text)."""
    pages, page = [], []
    y = PAGE_HEIGHT - MARGIN
    text_width_available = PAGE_WIDTH - 2 * MARGIN

    def new_page():
        nonlocal page, y
        pages.append(page)
        page = []
        y = PAGE_HEIGHT - MARGIN

    def need(height):
        if y - height < MARGIN + 20:
            new_page()

    for kind, text in blocks:
        if kind == "title":
            need(TITLE_SIZE * 2)
            y -= TITLE_SIZE
            page.append(("F2", TITLE_SIZE, MARGIN, y, text))
            y -= TITLE_SIZE * 0.9
        elif kind == "heading":
            need(HEADING_SIZE * 2 + BODY_LEADING * 2)  # keep a heading with its first lines
            y -= HEADING_SIZE * 1.2
            page.append(("F2", HEADING_SIZE, MARGIN, y, text))
            y -= HEADING_SIZE * 0.6
        else:
            indent = 14 if kind == "bullet" else 0
            lines = wrap(text, BODY_SIZE, text_width_available - indent)
            for i, line in enumerate(lines):
                need(BODY_LEADING)
                y -= BODY_LEADING
                if kind == "bullet" and i == 0:
                    page.append(("F1", BODY_SIZE, MARGIN + 3, y, "-"))
                page.append(("F1", BODY_SIZE, MARGIN + indent, y, line))
            y -= BODY_LEADING * (0.25 if kind == "bullet" else 0.5)
    pages.append(page)
    return [p for p in pages if p]


def build_pdf(pages, title):
    objects = []  # bodies; object n is objects[n - 1]

    def add(body):
        objects.append(body)
        return len(objects)

    catalog = add(None)
    pages_id = add(None)
    regular = add(b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>")
    bold = add(b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>")
    info = add(("<< /Title (%s) /Producer (Tessarine Viewer build) >>" % escape(title)).encode("ascii"))
    page_ids = []
    for number, page in enumerate(pages, 1):
        commands = []
        for font, size, x, y, text in page:
            commands.append("BT /%s %.1f Tf %.2f %.2f Td (%s) Tj ET" % (font, size, x, y, escape(text)))
        footer = str(number)
        commands.append("BT /F1 9 Tf %.2f %.2f Td (%s) Tj ET"
                        % ((PAGE_WIDTH - text_width(footer, 9)) / 2, MARGIN / 2, footer))
        stream = "\n".join(commands).encode("ascii")
        content = add(b"<< /Length %d >>\nstream\n" % len(stream) + stream + b"\nendstream")
        page_ids.append(add((
            "<< /Type /Page /Parent %d 0 R /MediaBox [0 0 %d %d] "
            "/Resources << /Font << /F1 %d 0 R /F2 %d 0 R >> >> /Contents %d 0 R >>"
            % (pages_id, PAGE_WIDTH, PAGE_HEIGHT, regular, bold, content)).encode("ascii")))
    objects[catalog - 1] = ("<< /Type /Catalog /Pages %d 0 R >>" % pages_id).encode("ascii")
    objects[pages_id - 1] = ("<< /Type /Pages /Kids [%s] /Count %d >>"
                             % (" ".join("%d 0 R" % i for i in page_ids), len(page_ids))).encode("ascii")

    out = bytearray(b"%PDF-1.4\n%\xe2\xe3\xcf\xd3\n")
    offsets = []
    for number, body in enumerate(objects, 1):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % number + body + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for offset in offsets:
        out += b"%010d 00000 n \n" % offset
    out += (b"trailer\n<< /Size %d /Root %d 0 R /Info %d 0 R >>\nstartxref\n%d\n%%%%EOF\n"
            % (len(objects) + 1, catalog, info, xref))
    return bytes(out)


def main(argv):
    if len(argv) != 3:
        sys.stderr.write("usage: make_help_pdf.py <guide.txt> <help.pdf>\n")
        return 2
    with open(argv[1], encoding="utf-8") as f:
        blocks = parse(f.read())
    title = next((text for kind, text in blocks if kind == "title"), "Help")
    pdf = build_pdf(layout(blocks), title)
    temporary = argv[2] + ".tmp"
    with open(temporary, "wb") as f:
        f.write(pdf)
    import os
    os.replace(temporary, argv[2])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
