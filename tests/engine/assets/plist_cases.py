#!/usr/bin/env python3
"""Generated sprite-sheet plists and what Python's plistlib reads from them.

plist_cases.py OUTDIR COUNT SEED writes case_N.plist and case_N.expected for N < COUNT: each
line of .expected is one frame, its name in hex (UTF-8) and the four numbers of its "frame"
rectangle and rotated (0/1), tab separated. The plists mix comments and CDATA inside values and
keys, entities, CRLF, odd indentation and odd names, as XML allows.
"""
import os
import plistlib
import random
import re
import sys

NAMES = [" ", "  ", "a b", " lead.png", "trail.png ", "amp&er.png", "lt<gt>.png", "qu\"o'te.png",
         "é.png", "猫.png", "x.png", "dash-1.png", "tab\tin.png"]


def escape(text, rnd):
    out = []
    for ch in text:
        if ch == "&":
            out.append(rnd.choice(["&amp;", "&#38;", "&#x26;"]))
        elif ch == "<":
            out.append(rnd.choice(["&lt;", "&#60;"]))
        elif ch == ">":
            out.append(rnd.choice(["&gt;", ">"]))
        elif ch == "\"":
            out.append(rnd.choice(["&quot;", "\""]))
        elif ch == "'":
            out.append(rnd.choice(["&apos;", "'"]))
        elif ch != " " and rnd.random() < 0.05:
            out.append("&#%d;" % ord(ch))
        else:
            out.append(ch)
    return "".join(out)


def split_text(text, rnd):
    """The text as XML that reads back as it: pieces joined by comments, CDATA and entities."""
    if not text:
        return ""
    if rnd.random() < 0.4:
        return escape(text, rnd)
    cuts = sorted(rnd.sample(range(len(text) + 1), min(len(text) + 1, rnd.randint(1, 3))))
    pieces, last = [], 0
    for c in cuts + [len(text)]:
        pieces.append(text[last:c])
        last = c
    out = []
    for i, p in enumerate(pieces):
        kind = rnd.random()
        if p and kind < 0.3 and "]]>" not in p:
            out.append("<![CDATA[" + p + "]]>")
        else:
            out.append(escape(p, rnd))
        if i + 1 < len(pieces):
            out.append(rnd.choice(["<!-- c -->", "<!---->", "<?pi x?>", ""]))
    return "".join(out)


def make_case(rnd):
    nl = rnd.choice(["\n", "\r\n", "\n\n", " "])
    ind = rnd.choice(["", "  ", "\t", "    "])
    frames = {}
    for _ in range(rnd.randint(1, 5)):
        name = rnd.choice(NAMES) if rnd.random() < 0.6 else "f%d.png" % rnd.randint(0, 999)
        x, y, w, h = (rnd.randint(0, 500), rnd.randint(0, 500), rnd.randint(1, 300), rnd.randint(1, 300))
        frames[name] = (x, y, w, h, rnd.random() < 0.3)

    def key(k, depth):
        return ind * depth + "<key>" + split_text(k, rnd) + "</key>" + nl

    def string(v, depth):
        pad = rnd.choice(["", " ", "\n  "]) if rnd.random() < 0.2 else ""
        return ind * depth + "<string>" + split_text(v, rnd) + "</string>" + nl if not pad else \
            ind * depth + "<string>" + split_text(v, rnd) + "</string>" + nl

    body = ['<?xml version="1.0" encoding="UTF-8"?>', nl]
    if rnd.random() < 0.5:
        body += ['<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
                 '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">', nl]
    body += ['<plist version="1.0">', nl, "<dict>", nl, key("frames", 1), ind + "<dict>" + nl]
    for name, (x, y, w, h, rot) in frames.items():
        body.append(key(name, 2))
        body.append(ind * 2 + "<dict>" + nl)
        body.append(key("frame", 3))
        rect = "{{%d,%d},{%d,%d}}" % (x, y, w, h)
        body.append(string(rect, 3))
        body.append(key("offset", 3))
        body.append(string("{0,0}", 3))
        body.append(key("rotated", 3))
        body.append(ind * 3 + ("<true/>" if rot else "<false/>") + nl)
        body.append(key("sourceSize", 3))
        body.append(string("{%d,%d}" % (w, h), 3))
        body.append(ind * 2 + "</dict>" + nl)
    body += [ind + "</dict>" + nl, key("metadata", 1), ind + "<dict>" + nl, key("format", 2)]
    fmt = "2"
    if rnd.random() < 0.3:
        fmt_xml = "<integer>" + split_text(fmt, rnd) + "</integer>"
    else:
        fmt_xml = "<integer>" + fmt + "</integer>"
    body += [ind * 2 + fmt_xml + nl, key("textureFileName", 2), string("sheet.png", 2),
             ind + "</dict>" + nl, "</dict>" + nl, "</plist>" + nl]
    return "".join(body)


def expected(data):
    sheet = plistlib.loads(data)
    lines = []
    for name, frame in sheet["frames"].items():
        nums = [int(n) for n in re.findall(r"-?\d+", frame["frame"])]
        lines.append("%s\t%d\t%d\t%d\t%d\t%d" % (name.encode("utf-8").hex(), *nums, 1 if frame["rotated"] else 0))
    return "\n".join(sorted(lines)) + "\n"


def main():
    out, count, seed = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    rnd = random.Random(seed)
    for n in range(count):
        data = make_case(rnd).encode("utf-8")
        with open(os.path.join(out, "case_%d.plist" % n), "wb") as f:
            f.write(data)
        with open(os.path.join(out, "case_%d.expected" % n), "w") as f:
            f.write(expected(data))


if __name__ == "__main__":
    main()
