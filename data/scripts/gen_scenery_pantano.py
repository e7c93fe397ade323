"""Draws the swamp's few decor pieces for the snake's arena at the end of the Fern Valley, as
SVG: olive reeds, a dead tree hung with moss, two mud pools and a rotten stump. The arena
stands on the valley's own ground pieces, so this set has none of its own.

Usage: gen_scenery_pantano.py OUT_DIR
Writes the files that gen_scenery_pantano.outputs lists, below OUT_DIR.

Standing decor has its base on the picture's bottom edge; the mud pools lie on the ground
(see the set's README for where their surface meets the walk line).
"""
import sys

from gen_scenery import OUT, clip, ellipse, line, write_outputs
from gen_scenery_laguna import curve_tube, reeds
from rig import circle, fmt, path, polygon, svg

FOLDER = "Graficos/Escenario/Pantano"

OLIVE = ("#7a9a3a", "#5a7a2a", "#b0c86a")  # swamp reeds
DEAD_WOOD = ("#8a7a64", "#665846", "#b4a68c")
HANGING_MOSS = ("#a4b48a", "#7c8c66")
MUD = ("#5e4a2e", "#46361f", "#7e6a44")
MURK = ("#6a7a3e", "#4e5c2c", "#a6b878")  # the pools' still water


def dead_tree(w, h):
    """A dead swamp tree: a grey trunk splitting into crooked bare branches, beards of moss
    hanging from them, roots spread on the bottom edge."""
    cx = w / 2
    wood, shade, light = DEAD_WOOD
    parts = []
    branches = [
        "M%s %s Q%s %s %s %s L%s %s" % (fmt(cx - 4), fmt(h * 0.42), fmt(cx - 40), fmt(h * 0.3),
                                        fmt(cx - 70), fmt(h * 0.28), fmt(cx - 100), fmt(h * 0.16)),
        "M%s %s Q%s %s %s %s" % (fmt(cx - 60), fmt(h * 0.28), fmt(cx - 64), fmt(h * 0.4),
                                 fmt(cx - 88), fmt(h * 0.44)),
        "M%s %s Q%s %s %s %s L%s %s" % (fmt(cx + 4), fmt(h * 0.34), fmt(cx + 34), fmt(h * 0.22),
                                        fmt(cx + 70), fmt(h * 0.2), fmt(cx + 96), fmt(h * 0.08)),
        "M%s %s Q%s %s %s %s" % (fmt(cx + 60), fmt(h * 0.2), fmt(cx + 72), fmt(h * 0.32),
                                 fmt(cx + 100), fmt(h * 0.34)),
        "M%s %s Q%s %s %s %s" % (fmt(cx), fmt(h * 0.3), fmt(cx - 6), fmt(h * 0.12),
                                 fmt(cx + 12), fmt(12)),
    ]
    for k, d in enumerate(branches):
        parts.append(curve_tube(d, 9 if k in (0, 2) else 6, wood))
    trunk = ("M%s %s Q%s %s %s %s L%s %s L%s %s Q%s %s %s %s L%s %s Q%s %s %s %s Z" % (
        fmt(cx - 50), fmt(h - 2), fmt(cx - 22), fmt(h - 20), fmt(cx - 20), fmt(h * 0.6),
        fmt(cx - 7), fmt(h * 0.24), fmt(cx + 6), fmt(h * 0.24), fmt(cx + 18), fmt(h * 0.6),
        fmt(cx + 22), fmt(h - 20), fmt(cx + 54), fmt(h - 2), fmt(cx), fmt(h - 14),
        fmt(cx - 50), fmt(h - 2)))
    parts.append('<defs>%s</defs>' % clip("t", trunk))
    parts.append(path(trunk, wood))
    parts.append('<g clip-path="url(#t)">')
    parts.append(path(polygon([(cx + 4, 0), (w, 0), (w, h), (cx + 6, h)]), shade))
    for y in range(int(h * 0.4), h - 20, 26):
        parts.append(path("M%s %s q8 6 14 0" % (fmt(cx - 14), fmt(y)), "none", shade, 2))
    parts.append('</g>')
    parts.append(path(trunk, "none", OUT, 3))
    parts.append(line([(cx - 14, h * 0.36), (cx - 16, h * 0.75)], light, 3))
    parts.append(ellipse(cx + 2, h * 0.55, 6, 9, "#3a2e22", OUT, 2))
    # Beards of moss hanging from the branches.
    green, green_shade = HANGING_MOSS
    for x, y, length in [(cx - 84, h * 0.22, 60), (cx - 60, h * 0.29, 46),
                         (cx + 44, h * 0.22, 56), (cx + 82, h * 0.14, 40),
                         (cx - 30, h * 0.34, 34)]:
        for k, dx in enumerate((-6, -1, 4, 8)):
            reach = length * (1.0, 0.7, 0.85, 0.5)[k]
            d = "M%s %s q%s %s %s %s t%s %s t%s %s" % (
                fmt(x + dx * 0.5), fmt(y), fmt(dx * 0.6 - 4), fmt(reach * 0.2), fmt(dx * 0.4),
                fmt(reach * 0.35), fmt(dx * 0.3), fmt(reach * 0.35), fmt(dx * 0.2),
                fmt(reach * 0.3))
            parts.append(curve_tube(d, 3, green if k % 2 else green_shade, 1.5))
    return svg(w, h, "\n".join(parts))


POOL_SURFACE = 20  # the pool's middle line, this far below the picture's top


def mud_pool(w, h, bubbles):
    """A shallow pool of murky water in a rim of mud, lying on the ground, with bubbles."""
    cx, cy = w / 2, POOL_SURFACE
    rx, ry = w / 2 - 4, 11
    mud, mud_dark, mud_light = MUD
    water, water_shade, water_light = MURK
    parts = [ellipse(cx, cy + 2, rx, ry, mud, OUT, 3),
             ellipse(cx, cy + 2, rx - 10, ry - 4, water),
             path("M%s %s A%s %s 0 0 0 %s %s" % (fmt(cx - rx + 10), fmt(cy + 2), fmt(rx - 10),
                                                 fmt(ry - 4), fmt(cx + rx - 10), fmt(cy + 2)),
                  water_shade),
             path("M%s %s q%s -5 %s -2" % (fmt(cx - rx * 0.6), fmt(cy - 1), fmt(rx * 0.3),
                                           fmt(rx * 0.5)), "none", water_light, 2.5),
             path("M%s %s A%s %s 0 0 1 %s %s" % (fmt(cx - rx + 3), fmt(cy), fmt(rx - 3),
                                                 fmt(ry - 2), fmt(cx - rx * 0.2), fmt(cy - ry + 1)),
                  "none", mud_light, 2)]
    for bx, by, r in bubbles:
        parts.append(circle(cx + bx, cy + by, r, water_light, OUT, 1.5))
        parts.append(circle(cx + bx - r * 0.35, cy + by - r * 0.35, r * 0.3, "#ffffff"))
    parts.append(path("M%s %s l3 -9 l3 9 l4 -6 l2 6 Z" % (fmt(cx + rx - 16), fmt(cy + ry)),
                      OLIVE[0], OUT, 1.5))
    return svg(w, h, "\n".join(parts))


def rotten_stump(w, h):
    """A rotten stump: a hollow, jagged top, shelf fungi on its side and roots in the mud."""
    wood, shade, light = ("#8a6a44", "#644c30", "#b08c62")
    base = h - 2
    d = ("M6 %s Q18 %s 20 %s L18 18 L30 28 L40 10 L52 24 L64 14 L74 26 L%s %s Q%s %s %s %s Z" % (
        fmt(base), fmt(base - 10), fmt(base - 30), fmt(w - 18), fmt(base - 30), fmt(w - 16),
        fmt(base - 10), fmt(w - 4), fmt(base)))
    parts = ['<defs>%s</defs>' % clip("s", d), path(d, wood), '<g clip-path="url(#s)">',
             path(polygon([(w * 0.55, 0), (w, 0), (w, h), (w * 0.55, h)]), shade)]
    for x in (32, 48, 62):
        parts.append(line([(x, 30), (x + 2, base - 8)], shade, 2))
    parts.append('</g>')
    parts.append(path(d, "none", OUT, 3))
    parts.append(ellipse(46, 24, 16, 5, "#3a2a1a", OUT, 2))
    parts.append(line([(24, 36), (24, base - 16)], light, 3))
    for x, y, r in [(w - 14, 44, 14), (w - 12, 62, 10), (16, 56, 9)]:
        side = 1 if x > w / 2 else -1
        parts.append(ellipse(x + side * r * 0.3, y, r, r * 0.45, "#e0b86a", OUT, 2))
        parts.append(ellipse(x + side * r * 0.3, y + r * 0.2, r * 0.8, r * 0.2, "#b88a42"))
        parts.append(line([(x + side * r * 0.3 - r * 0.6, y - r * 0.15),
                           (x + side * r * 0.3 + r * 0.3, y - r * 0.3)], "#fff0b8", 1.5))
    parts.append(ellipse(w / 2, base, w * 0.48, 4, MUD[0], OUT, 2))
    return svg(w, h, "\n".join(parts))


def pictures():
    out = {}
    out[FOLDER + "/Juncos.svg"] = reeds(110, 140, [(-40, 110, -10), (-18, 130, 6),
                                                   (0, 100, -4), (20, 124, 8), (40, 86, 12),
                                                   (-30, 70, -6)], OLIVE)
    out[FOLDER + "/ArbolMuerto.svg"] = dead_tree(240, 300)
    out[FOLDER + "/Charco1.svg"] = mud_pool(180, 36, [(-40, 0, 4), (-30, 3, 2.5), (36, 1, 3)])
    out[FOLDER + "/Charco2.svg"] = mud_pool(110, 36, [(10, 0, 3.5), (18, 3, 2)])
    out[FOLDER + "/Tocon.svg"] = rotten_stump(100, 90)
    return out


def main():
    write_outputs(__file__, pictures(), sys.argv[1])


if __name__ == "__main__":
    main()
