"""Draws the scenery of the hidden cave under the stone forest as SVG: a dark back wall in
place of a sky, far stalagmites and crystal-lit rock mounds, the valley's ground pieces in
dark rock with glowing moss, a ceiling strip, and decor: crystals, stalagmites, stalactites,
glow worms, glowing mushrooms and hanging rocks for the foreground.

Usage: gen_scenery_cueva.py OUT_DIR
Writes the files that gen_scenery_cueva.outputs lists, below OUT_DIR.

The ground pieces keep the valley's geometry (see gen_scenery.py). Far strips meet their
neighbours at the valley's edge heights. Decor that stands has its base on the picture's
bottom edge; decor that hangs (stalactites, glow worms, the ceiling) has its root on the top
edge.
"""
import math
import sys

from gen_scenery import (MOUNTAIN_EDGE, MOUNTAIN_H, OUT, SKY_H, SKY_W, STRIP_W, clip, ellipse,
                         ground_set, hills, line, rect, write_outputs)
from gen_scenery_bosque import mushroom
from rig import circle, fmt, path, polygon, svg

FOLDER = "Graficos/Escenario/Cueva"

# Dark rock with a teal glowing moss along the walk line, dull brown sand in the beds.
GROUND = {
    "earth": ("#54485e", "#42384c", "#2e2638", "#6e6280"),
    "cap": ("#3e9a86", "#2c6c5e", "#86e6cc"),
    "sand": ("#8c7c6a", "#6a5c4e", "#b0a08a"),
    "stone": ("#6e6480", "#4e465e", "#968ca8"),
    "meadow": ("#4a4058", "#3e3650", "#6a5e7e", "#2a2238"),
}
WALL = ("#1e1828", "#2e2440", "#3a2e4a")  # the back wall from top to bottom
FAR_ROCK = ("#3e3450", "#342a44", "#54486a", "#261e32")
MOUNDS = ("#4a3e5c", "#40354f", "#66597c", "#2a2238", "#3a304a")
ROCK = ("#62567a", "#483e5c", "#8a7ea4")  # stalagmites and stalactites
CYAN = ("#5fe0e8", "#2fa8c0", "#d4fcff")
MAGENTA = ("#e878e0", "#b04aa8", "#ffd4f8")
GLOW = "#8ffcff"


def glow(cx, cy, r, colour=GLOW, strength=0.22):
    """A soft light: three faint discs, no outline."""
    return "\n".join(circle(cx, cy, r * k, colour, None, 0, ' opacity="%s"' % fmt(strength * a))
                     for k, a in [(1.0, 0.45), (0.66, 0.7), (0.38, 1.0)])


# --- The back wall and far layers -------------------------------------------------------------

def back_wall():
    """The cave's back wall behind everything, in place of a sky: dark at the top, a little
    lighter low down, with slabs of rock, cracks and a few faint crystal glints."""
    top, mid, low = WALL
    parts = ['<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">'
             '<stop offset="0" stop-color="%s"/><stop offset="0.3" stop-color="%s"/>'
             '<stop offset="1" stop-color="%s"/></linearGradient></defs>' % (top, mid, low),
             rect(0, 0, SKY_W, SKY_H, "url(#g)")]
    slabs = [(90, 330, 120, 70), (330, 280, 150, 60), (560, 360, 110, 80), (200, 520, 160, 70),
             (470, 560, 140, 60), (60, 660, 120, 60), (360, 700, 170, 60), (600, 720, 90, 50),
             (150, 150, 110, 50), (450, 120, 130, 50)]
    for x, y, rx, ry in slabs:
        parts.append(ellipse(x, y, rx, ry, "#ffffff", None, 0, ' opacity="0.035"'))
        parts.append(path("M%s %s Q%s %s %s %s" % (fmt(x - rx * 0.8), fmt(y + ry * 0.6),
                                                  fmt(x), fmt(y + ry * 1.1), fmt(x + rx * 0.9),
                                                  fmt(y + ry * 0.4)),
                          "none", "#140f1c", 4, ' opacity="0.6"'))
    for x, y in [(40, 420), (250, 380), (420, 440), (610, 300), (130, 600), (520, 640),
                 (300, 610), (580, 480)]:
        parts.append(path("M%s %s l8 16 l-5 12 l9 14" % (fmt(x), fmt(y)), "none", "#140f1c", 3,
                          ' opacity="0.7"'))
    for x, y, s, colour in [(70, 470, 7, CYAN[0]), (300, 430, 5, MAGENTA[0]),
                            (520, 400, 6, CYAN[0]), (420, 650, 7, CYAN[0]),
                            (180, 700, 5, MAGENTA[0]), (620, 600, 6, CYAN[0])]:
        parts.append(glow(x, y, s * 4, colour, 0.15))
        parts.append(path("M%s %s l%s %s l%s %s l%s %s Z" % (fmt(x), fmt(y - s * 1.6), fmt(s),
                                                             fmt(s * 1.6), fmt(-s),
                                                             fmt(s * 1.6), fmt(-s),
                                                             fmt(-s * 1.6)), colour, None, 0,
                          ' opacity="0.55"'))
    return svg(SKY_W, SKY_H, "\n".join(parts))


def stalagmites(spikes):
    """A far strip of stalagmites (cx, top, half width) with a few crystal glints; the skyline
    meets the neighbours at MOUNTAIN_EDGE on both sides."""
    fill, shade, light, rim = FAR_ROCK

    def top_y(x):
        y = MOUNTAIN_EDGE
        for cx, top, half in spikes:
            d = abs(x - cx) / half
            if d < 1:
                y = min(y, top + (MOUNTAIN_EDGE - top) * (d ** 1.6 * 0.85 + 0.15 * d * d))
        return y
    ridge = [(x, top_y(x)) for x in range(0, STRIP_W + 1, 2)]
    body = polygon(ridge + [(STRIP_W, MOUNTAIN_H), (0, MOUNTAIN_H)])
    parts = ['<defs>%s</defs>' % clip("s", body), path(body, fill), '<g clip-path="url(#s)">']
    for cx, top, half in spikes:
        parts.append(path(polygon([(cx, top), (cx + half, MOUNTAIN_EDGE),
                                   (cx + half, MOUNTAIN_H), (cx + 4, MOUNTAIN_H)]), shade))
        for k in range(1, 4):
            y = top + (MOUNTAIN_EDGE - top) * k / 4.0
            parts.append(line([(cx - half * 0.5 * k / 4.0 - 6, y), (cx, y + 4)], rim, 2,
                              ' opacity="0.6"'))
        parts.append(line([(cx - 3, top + 10), (cx - half * 0.25, top + (MOUNTAIN_EDGE - top) *
                                                0.5)], light, 2.5))
    parts.append('</g>')
    parts.append(line(ridge, rim, 2.5))
    for x, y in [(90, MOUNTAIN_EDGE + 30), (300, MOUNTAIN_EDGE + 50), (430, MOUNTAIN_EDGE + 20)]:
        parts.append(glow(x, y, 18, CYAN[0], 0.2))
        parts.append(crystal(x, y + 6, 5, 18, 0, CYAN, 1.5))
    return svg(STRIP_W, MOUNTAIN_H, "\n".join(parts))


def crystal_silhouette(tx, ty, size, colours):
    """Crystals on the far rock mounds, glowing a little."""
    parts = [glow(tx, ty - size * 0.4, size * 0.9, CYAN[0], 0.25)]
    for dx, tilt, k in [(-size * 0.2, -18, 0.7), (size * 0.18, 15, 0.6), (0, 0, 1.0)]:
        parts.append(crystal(tx + dx, ty, size * 0.16 * k + 2, size * k, tilt, CYAN, 1.5))
    return "\n".join(parts)


# --- Decor ------------------------------------------------------------------------------------

def crystal(x, base, half, height, tilt, colours, width=2.5):
    """One six-sided crystal standing on (x, base): its left face lit, its right face shaded,
    a bright edge up the middle."""
    main, shade, light = colours
    t = ' transform="rotate(%s %s %s)"' % (fmt(tilt), fmt(x), fmt(base))
    tip = (x, base - height)
    pts = [(x - half, base), (x - half, base - height * 0.78), tip,
           (x + half, base - height * 0.78), (x + half, base)]
    parts = ['<g%s>' % t, path(polygon(pts), main, OUT, width),
             path(polygon([(x + half * 0.15, base), (x + half * 0.15, base - height * 0.8), tip,
                           (x + half - width / 2, base - height * 0.78),
                           (x + half - width / 2, base)]), shade),
             line([(x - half * 0.55, base - 4), (x - half * 0.55, base - height * 0.72)], light,
                  max(1.5, width * 0.8)),
             line([(x + half * 0.15, base - height * 0.8), tip], light, 1.2),
             '</g>']
    return "\n".join(parts)


def crystals(w, h, items, colours):
    """A cluster of crystals (dx, half width, height, tilt) from a rock foot on the bottom
    edge, glowing."""
    base = h - 6
    cx = w / 2
    parts = [glow(cx, base - h * 0.45, h * 0.55, colours[0], 0.22)]
    for dx, half, height, tilt in sorted(items, key=lambda i: -i[2]):
        parts.append(crystal(cx + dx, base + 2, half, height, tilt, colours))
    parts.append(path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (
        fmt(cx - w * 0.4), fmt(h - 1.5), fmt(cx - w * 0.3), fmt(base - 12), fmt(cx),
        fmt(base - 8), fmt(cx + w * 0.35), fmt(base - 12), fmt(cx + w * 0.42), fmt(h - 1.5)),
        GROUND["stone"][0], OUT, 3))
    parts.append(path("M%s %s Q%s %s %s %s" % (fmt(cx - w * 0.3), fmt(base - 4), fmt(cx - w * 0.2),
                                              fmt(base - 10), fmt(cx - w * 0.05),
                                              fmt(base - 8)), "none", GROUND["stone"][2], 2.5))
    return svg(w, h, "\n".join(parts))


def rock_spike(x, root, half, length, hanging, colours=ROCK, drop=True):
    """A stalagmite (rising from root) or a stalactite (hanging from it): a rounded cone with
    drip rings, lit on the left; a hanging one has a drop at its tip unless drop is False."""
    fill, shade, light = colours
    s = -1 if not hanging else 1
    tip = root + s * length
    d = "M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s Z" % (
        fmt(x - half), fmt(root), fmt(x - half * 0.8), fmt(root + s * length * 0.5),
        fmt(x - 4), fmt(tip - s * 14), fmt(x), fmt(tip), fmt(x + 4), fmt(tip - s * 14),
        fmt(x + half * 0.8), fmt(root + s * length * 0.5), fmt(x + half), fmt(root))
    uid = "k%d%d" % (int(x), int(length))
    parts = ['<defs>%s</defs>' % clip(uid, d), path(d, fill), '<g clip-path="url(#%s)">' % uid,
             rect(x + half * 0.2, min(root, tip) - 2, half * 1.5, length + 4, shade)]
    for k in range(1, 4):
        y = root + s * length * k / 4.5
        parts.append(path("M%s %s q%s %s %s 0" % (fmt(x - half), fmt(y), fmt(half), fmt(s * 6),
                                                  fmt(2 * half)), "none", shade, 2.5))
    parts.append('</g>')
    parts.append(path(d, "none", OUT, 3))
    parts.append(path("M%s %s Q%s %s %s %s" % (fmt(x - half * 0.6), fmt(root + s * 8),
                                              fmt(x - half * 0.45), fmt(root + s * length * 0.5),
                                              fmt(x - 4), fmt(tip - s * 20)),
                      "none", light, 3))
    if hanging and drop:
        parts.append(path("M%s %s q-4 7 0 10 q4 -3 0 -10 Z" % (fmt(x), fmt(tip + 5)), CYAN[2],
                          OUT, 1.5))
    return "\n".join(parts)


def stalagmite(w, h, spikes):
    """Stalagmites (dx, half width, height) rising from the bottom edge."""
    parts = []
    for dx, half, height in spikes:
        parts.append(rock_spike(w / 2 + dx, h - 2, half, height, False))
    parts.append(line([(w / 2 + spikes[0][0] - spikes[0][1] - 4, h - 1.5),
                       (w / 2 + spikes[-1][0] + spikes[-1][1] + 4, h - 1.5)], OUT, 3))
    return svg(w, h, "\n".join(parts))


def stalactites(w, h, spikes, band=14):
    """Stalactites (dx, half width, length) hanging from a band of rock along the top edge."""
    fill, shade, light = ROCK
    parts = []
    for dx, half, length in spikes:
        parts.append(rock_spike(w / 2 + dx, band - 4, half, length, True))
    edge = [(x, band + 3 * math.sin(x / 11.0)) for x in range(0, w + 1, 4)]
    parts.append(path(polygon([(0, 0), (w, 0)] + edge[::-1]), fill))
    parts.append(line(edge, OUT, 3))
    return svg(w, h, "\n".join(parts))


CEILING_W, CEILING_H, CEILING_DEPTH = 256, 176, 64


def ceiling():
    """A strip of the cave's ceiling, CEILING_DEPTH of solid rock under the top edge and
    stalactites below; strips join side by side (the rock's lower edge repeats every 64
    pixels and the stalactites keep off the sides)."""
    earth, earth_shade, earth_dark, earth_light = GROUND["earth"]
    w, h = CEILING_W, CEILING_H
    edge = [(x, CEILING_DEPTH + 6 * math.sin(2 * math.pi * x / 64)) for x in range(0, w + 1, 4)]
    parts = [path(polygon([(0, 0), (w, 0)] + edge[::-1]), earth)]
    parts.append(path(polygon([(0, 0), (w, 0), (w, 20), (0, 20)]), earth_dark))
    parts.append(path(polygon([(x, y - 16) for x, y in edge] + edge[::-1]), earth_shade))
    for dx, half, length in [(-70, 14, 80), (-40, 9, 46), (20, 18, 104), (62, 10, 60)]:
        parts.append(rock_spike(w / 2 + dx, CEILING_DEPTH - 2, half, length, True))
    parts.append(line(edge, OUT, 3))
    parts.append(path("M%s %s q20 -6 40 0" % (fmt(30), fmt(40)), "none", earth_dark, 3))
    parts.append(path("M%s %s q20 -6 40 0" % (fmt(160), fmt(34)), "none", earth_dark, 3))
    return svg(w, h, "\n".join(parts))


def glow_worms(w, h, threads):
    """Glow worms' threads (x, length) hanging from the top edge, beaded with glowing drops."""
    parts = []
    for i, (x, length) in enumerate(threads):
        parts.append(line([(x, 0), (x + 2 * math.sin(i), length)], "#9ad8e0", 1.2,
                          ' opacity="0.75"'))
        for k in range(4, int(length), 14):
            r = 2.2 if (k // 14 + i) % 3 else 3
            parts.append(glow(x + 2 * math.sin(i) * k / length, k, r * 3, GLOW, 0.25))
            parts.append(circle(x + 2 * math.sin(i) * k / length, k, r, GLOW))
        parts.append(glow(x + 2 * math.sin(i), length, 10, GLOW, 0.35))
        parts.append(circle(x + 2 * math.sin(i), length, 3.5, "#ffffff", CYAN[1], 1.2))
    return svg(w, h, "\n".join(parts))


def glowing_mushrooms(w, h):
    base = h - 3
    parts = []
    for x, height, r, tilt in [(26, 26, 12, -12), (52, 40, 17, 3), (80, 22, 10, 14)]:
        parts.append(glow(x, base - height, r * 2.2, CYAN[0], 0.25))
    parts.append(path("M6 %s q16 -10 30 -6 q14 -10 30 0 q12 -6 28 6 Z" % fmt(base + 1),
                      GROUND["cap"][0], OUT, 2))
    for x, height, r, tilt in [(52, 40, 17, 3), (26, 26, 12, -12), (80, 22, 10, 14)]:
        parts.append(mushroom(x, base - 2, height, r, CYAN[0], CYAN[1], "#d8f4f0", tilt))
    return svg(w, h, "\n".join(parts))


def front_hanging_rocks(w, h):
    """Dark rocks hanging from the top edge, drawn over the play layer: a ragged lip of the
    ceiling with broad stalactites, dimly lit on their left sides."""
    dark = ("#2a2234", "#1c1624", "#4a3e5c")
    lip = 34
    parts = []
    for fx, half, length in [(0.12, 34, 70), (0.3, 26, 56), (0.47, 40, 120), (0.66, 28, 76),
                             (0.85, 36, 96)]:
        parts.append(rock_spike(fx * w, lip - 6, half, length - lip, True, dark, False))
    edge = [(x, lip + 5 * math.sin(x / 13.0)) for x in range(0, w + 1, 4)]
    parts.append(path(polygon([(0, 0), (w, 0)] + edge[::-1]), dark[0]))
    parts.append(line(edge, OUT, 3))
    parts.append(path("M%s 16 q40 -8 80 2" % fmt(w * 0.3), "none", dark[2], 3))
    return svg(w, h, "\n".join(parts))


def pictures():
    out = ground_set(FOLDER, GROUND)
    out["Graficos/Fondos/Cueva/Cielo.svg"] = back_wall()
    out[FOLDER + "/Montanas1.svg"] = stalagmites([(60, 90, 40), (170, 40, 56), (300, 120, 36),
                                                  (410, 70, 50)])
    out[FOLDER + "/Montanas2.svg"] = stalagmites([(90, 60, 50), (220, 130, 34), (330, 50, 60),
                                                  (450, 110, 40)])
    out[FOLDER + "/Colinas1.svg"] = hills([(120, 60, 110), (380, 45, 90)],
                                          [(110, 40), (400, 34)], MOUNDS, crystal_silhouette,
                                          pinned=True)
    out[FOLDER + "/Colinas2.svg"] = hills([(250, 85, 130), (470, 20, 50)],
                                          [(230, 44), (300, 30)], MOUNDS, crystal_silhouette,
                                          pinned=True)
    out[FOLDER + "/Techo256.svg"] = ceiling()
    out[FOLDER + "/Cristales1.svg"] = crystals(130, 130, [(-30, 11, 70, -20), (0, 15, 110, 0),
                                                          (26, 12, 82, 18), (-12, 9, 50, -8),
                                                          (44, 8, 44, 32)], CYAN)
    out[FOLDER + "/Cristales2.svg"] = crystals(90, 80, [(-16, 9, 50, -16), (6, 12, 66, 6),
                                                        (24, 8, 40, 26)], MAGENTA)
    out[FOLDER + "/Estalagmita1.svg"] = stalagmite(110, 190, [(-26, 16, 90), (6, 26, 180),
                                                              (34, 14, 60)])
    out[FOLDER + "/Estalagmita2.svg"] = stalagmite(80, 100, [(-10, 22, 92), (22, 12, 44)])
    out[FOLDER + "/Estalactitas.svg"] = stalactites(200, 150, [(-60, 14, 70), (-20, 22, 130),
                                                               (30, 12, 56), (66, 16, 96)])
    out[FOLDER + "/GusanosLuz1.svg"] = glow_worms(140, 170, [(14, 120), (34, 80), (56, 150),
                                                             (80, 100), (102, 136), (124, 70)])
    out[FOLDER + "/GusanosLuz2.svg"] = glow_worms(80, 110, [(16, 70), (38, 96), (62, 54)])
    out[FOLDER + "/HongosLuz.svg"] = glowing_mushrooms(110, 80)
    out[FOLDER + "/RocasFrente.svg"] = front_hanging_rocks(300, 140)
    return out


def main():
    write_outputs(__file__, pictures(), sys.argv[1])


if __name__ == "__main__":
    main()
