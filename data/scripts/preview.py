"""Composes a preview of built content on a 640 x 480 screen, for looking at it by eye.

Usage: preview.py DATA_DIR OUT.png [ITEM...]
Items: "tile:NAME" fills the screen with a background tile, "image:NAME@X,Y" places a picture
(X may be "c" for centred), "text:FONT@X,Y:TEXT" writes text with a bitmap font. Names are
game names below DATA_DIR (backslashes or slashes); pictures held in an atlas are found
through the resource lists Guis.txt, Bosses.txt and Principal.txt.
"""
import os
import re
import sys

from pngio import blend, read_png, write_png

W, H = 640, 480


def disk(data, name):
    return os.path.join(data, name.replace("\\", "/"))


def atlas_entries(data):
    entries = {}
    for listing in ("Guis.txt", "Bosses.txt", "Principal.txt"):
        path = os.path.join(data, listing)
        if not os.path.exists(path):
            continue
        group = None
        for line in open(path, encoding="latin-1"):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            m = re.match(r'"([^"]+)"\s*\{', line)
            if m:
                group = m.group(1)
                continue
            m = re.match(r'"([^"]+)"\s*\(\s*(-?\d+) (-?\d+) (-?\d+) (-?\d+)', line)
            if m:
                x1, y1, x2, y2 = (int(v) for v in m.groups()[1:])
                entries[m.group(1).lower()] = (group, x1, y1, x2, y2)
    return entries


class Pictures:
    def __init__(self, data):
        self.data = data
        self.entries = atlas_entries(data)
        self.cache = {}

    def load(self, name):
        if name not in self.cache:
            self.cache[name] = read_png(disk(self.data, name))
        return self.cache[name]

    def get(self, name):
        """(rows, x, y, w, h) of a picture, from its atlas or its own file."""
        entry = self.entries.get(name.replace("/", "\\").lower())
        if entry:
            group, x1, y1, x2, y2 = entry
            rows = self.load(group)[2]
            return rows, x1, y1, x2 - x1, y2 - y1
        w, h, rows = self.load(name)
        return rows, 0, 0, w, h


def main():
    data, out = sys.argv[1], sys.argv[2]
    pictures = Pictures(data)
    screen = [bytearray(bytes((38, 76, 115, 255)) * W) for _ in range(H)]
    for item in sys.argv[3:]:
        kind, _, rest = item.partition(":")
        if kind == "tile":
            rows, sx, sy, w, h = pictures.get(rest)
            for ty in range(-37, H, h):
                for tx in range(-64, W, w):
                    blend(screen, tx, ty, rows, sx, sy, w, h, W, H)
        elif kind == "image":
            name, _, where = rest.rpartition("@")
            rows, sx, sy, w, h = pictures.get(name)
            xs, ys = where.split(",")
            x = (W - w) // 2 if xs == "c" else int(xs)
            blend(screen, x, int(ys), rows, sx, sy, w, h, W, H)
        elif kind == "text":
            font, _, rest = rest.partition("@")
            where, _, text = rest.partition(":")
            tokens = re.findall(r'"[^"]*"|\S+', open(disk(data, font), encoding="latin-1")
                                .read().split("\n", 1)[1])
            image = tokens[0].strip('"')
            numbers = [int(t) for t in tokens[1:]]
            glyphs = {numbers[i]: numbers[i + 1:i + 5] for i in range(0, len(numbers), 5)}
            rows = pictures.load(image)[2]
            xs, ys = where.split(",")
            width = sum(glyphs[ord(c)][2] - glyphs[ord(c)][0]
                        for c in text if ord(c) in glyphs)
            x = (W - width) // 2 if xs == "c" else int(xs)
            for c in text:
                g = glyphs.get(ord(c))
                if g:
                    blend(screen, x, int(ys), rows, g[0], g[1], g[2] - g[0], g[3] - g[1], W, H)
                    x += g[2] - g[0]
    write_png(out, W, H, screen)


if __name__ == "__main__":
    main()
