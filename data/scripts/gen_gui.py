"""Draws the generated GUI pictures as SVG: the eleven menu background tiles and the ten
frames of the HUD clock.

Usage: gen_gui.py OUT_DIR
Writes OUT_DIR/Graficos/Guis/ic_fondo_a.svg to ic_fondo_k.svg (180 x 180) and
OUT_DIR/Graficos/Reloj/Reloj0.svg to Reloj9.svg (96 x 44).

The tiles follow each other in any order behind the menus, so each is seamless against every
other: they share one night-blue ground with diagonal stripes whose period divides 180, and
each carries its own motif of the valley's story, drawn in soft tones well inside the edges.
"""
import math
import os
import sys

from rig import PALETTE as P, circle, fmt, path, pie, polygon, svg

TILE = 180


def ground():
    parts = ['<rect width="180" height="180" fill="%s"/>' % P["night"]]
    # Stripes along x + y = 45k: 180 is a multiple of 45, so they meet across every edge.
    for k in range(-4, 9):
        c = 45 * k
        parts.append(path(polygon([(c, 0), (c + 18, 0), (c + 18 - 180, 180), (c - 180, 180)]),
                          P["night_dark"]))
    return "\n".join(parts)


def soft(d, fill=None):
    """A motif shape: lighter than the ground, with a faint rim."""
    return path(d, fill or P["night_light"], P["night_glow"], 3)


def motif_fern():
    parts = [path("M90 150 C88 110 96 70 118 36", "none", P["night_glow"], 5)]
    for i in range(7):
        t = i / 7.0
        x = 90 + 28 * t * t
        y = 148 - 108 * t
        size = 26 - 18 * t
        parts.append(soft("M%s %s q%s -%s %s -%s q-%s %s -%s %s Z" % (
            fmt(x), fmt(y), fmt(-size), fmt(size * 0.2), fmt(-size * 1.3), fmt(size * 0.9),
            fmt(-size * 0.1), fmt(size * 0.9), fmt(-size * 1.3), fmt(-size * 0.9))))
        parts.append(soft("M%s %s q%s -%s %s -%s q%s %s %s %s Z" % (
            fmt(x), fmt(y), fmt(size), fmt(size * 0.4), fmt(size * 1.2), fmt(size * 1.1),
            fmt(size * 0.1), fmt(size * 0.9), fmt(-size * 1.2), fmt(-size * 1.1))))
    return "\n".join(parts)


def motif_egg():
    return "\n".join([
        soft("M90 40 C125 40 138 95 138 115 C138 140 118 156 90 156 "
             "C62 156 42 140 42 115 C42 95 55 40 90 40 Z"),
        path("M58 108 L72 96 L86 110 L100 96 L114 110 L126 98", "none", P["night_glow"], 5),
        circle(70, 74, 8, P["night_glow"]), circle(110, 132, 6, P["night_glow"]),
    ])


def motif_saucer():
    return "\n".join([
        soft("M62 82 C62 52 118 52 118 82 Z"),
        soft("M28 98 C28 78 152 78 152 98 C152 116 28 116 28 98 Z"),
        circle(60, 98, 6, P["night_glow"]), circle(90, 101, 6, P["night_glow"]),
        circle(120, 98, 6, P["night_glow"]),
        path("M70 118 L58 150 M110 118 L122 150 M90 120 L90 156", "none", P["night_glow"], 4),
    ])


def star(cx, cy, outer, inner, turn=0.0):
    points = []
    for i in range(10):
        r = outer if i % 2 == 0 else inner
        a = turn + i * math.pi / 5
        points.append((cx + r * math.sin(a), cy - r * math.cos(a)))
    return polygon(points)


def motif_stars():
    return "\n".join([soft(star(90, 88, 44, 19)), soft(star(40, 138, 17, 7, 0.3)),
                      soft(star(142, 40, 14, 6, -0.2)), soft(star(146, 140, 10, 4))])


def motif_footprint():
    parts = []
    for (x, y, turn) in ((62, 128, -0.25), (118, 62, 0.25)):
        parts.append(soft("M%s %s c-16 0 -20 -18 -10 -30 c8 -10 28 -10 30 4 c2 14 -6 26 -20 26 Z"
                          % (fmt(x + 4), fmt(y + 22))))
        for i in range(3):
            a = turn + (i - 1) * 0.55
            parts.append(soft(polygon([
                (x + 5 + 10 * math.sin(a - 0.2), y - 4 - 10 * math.cos(a - 0.2)),
                (x + 5 + 30 * math.sin(a), y - 4 - 30 * math.cos(a)),
                (x + 5 + 10 * math.sin(a + 0.2), y - 4 - 10 * math.cos(a + 0.2))])))
    return "\n".join(parts)


def motif_mushroom():
    return "\n".join([
        soft("M74 100 L70 150 C80 158 100 158 110 150 L106 100 Z"),
        soft("M30 104 C30 50 150 50 150 104 C120 112 60 112 30 104 Z"),
        circle(66, 80, 10, P["night_glow"]), circle(104, 70, 8, P["night_glow"]),
        circle(126, 92, 6, P["night_glow"]),
    ])


def motif_planet():
    return "\n".join([
        soft("M90 44 A46 46 0 1 1 89.9 44 Z"),
        path("M26 112 C10 130 70 120 110 100 C150 80 172 54 152 58", "none", P["night_glow"], 7),
        circle(74, 74, 9, P["night_glow"]), circle(108, 110, 6, P["night_glow"]),
    ])


def motif_martian():
    return "\n".join([
        path("M70 58 L56 26 M110 58 L124 26", "none", P["night_glow"], 5),
        circle(56, 24, 8, P["night_light"], P["night_glow"]),
        circle(124, 24, 8, P["night_light"], P["night_glow"]),
        soft("M90 48 C136 48 146 90 138 118 C130 146 108 156 90 156 "
             "C72 156 50 146 42 118 C34 90 44 48 90 48 Z"),
        circle(70, 98, 13, P["night_glow"]), circle(110, 98, 13, P["night_glow"]),
        path("M72 132 Q90 144 108 132", "none", P["night_glow"], 5),
    ])


def motif_boomerang():
    return soft("M40 140 C40 90 70 50 120 36 C132 34 140 44 132 54 C100 70 82 96 78 120 "
                "C100 122 126 124 146 132 C154 138 150 150 138 150 C104 148 70 148 48 150 "
                "C42 150 40 146 40 140 Z")


def motif_stones():
    return "\n".join([
        soft("M36 150 C30 130 44 112 66 112 C88 112 98 130 92 150 Z"),
        soft("M88 150 C84 126 100 108 122 110 C144 112 152 134 146 150 Z"),
        soft("M62 112 C58 90 72 72 92 74 C112 76 120 96 114 114 Z"),
    ])


def motif_sun():
    parts = []
    for i in range(12):
        a = i * math.pi / 6
        parts.append(soft(polygon([
            (90 + 44 * math.sin(a - 0.14), 90 - 44 * math.cos(a - 0.14)),
            (90 + 70 * math.sin(a), 90 - 70 * math.cos(a)),
            (90 + 44 * math.sin(a + 0.14), 90 - 44 * math.cos(a + 0.14))])))
    parts.append(soft("M90 50 A40 40 0 1 1 89.9 50 Z"))
    parts.append(path("M70 98 Q90 116 110 98", "none", P["night_glow"], 5))
    parts.append(circle(74, 80, 6, P["night_glow"]))
    parts.append(circle(106, 80, 6, P["night_glow"]))
    return "\n".join(parts)


MOTIFS = [motif_fern, motif_egg, motif_saucer, motif_stars, motif_footprint, motif_mushroom,
          motif_planet, motif_martian, motif_boomerang, motif_stones, motif_sun]

CLOCK = 44
# The HUD centres the clock picture at x 430 and prints the time from x 410 on, so the frame is
# wider than the stopwatch, which sits small at its left end and leaves the time a clear ground.
CLOCK_FRAME_WIDTH = 96


def clock_frame(frame):
    """Frame 0 is a full clock; each frame takes a ninth of the time away; frame 9, the last
    ten seconds, is empty and glows red."""
    c = CLOCK / 2
    left = 1.0 - frame / 9.0
    face = P["red"] if frame == 9 else P["cream"]
    parts = [
        # the winding knob and the two bells of a stopwatch
        path("M18 3 L26 3 L26 8 L18 8 Z", P["stone_light"], P["outline"], 2.5),
        circle(c, c + 2, 18, face, P["outline"], 3),
    ]
    if left > 0:
        parts.append(path(pie(c, c + 2, 14, 2 * math.pi * (1 - left), 2 * math.pi),
                          P["sky"] if frame < 6 else P["orange"]))
    # highlight from the top left, shade on the lower right
    parts.append(path("M10 19 A13 13 0 0 1 19 10", "none", "#ffffff", 2.5))
    angle = 2 * math.pi * (1 - left)
    parts.append(path("M%s %s L%s %s" % (fmt(c), fmt(c + 2), fmt(c + 11 * math.sin(angle)),
                                         fmt(c + 2 - 11 * math.cos(angle))),
                      "none", P["outline"], 3))
    parts.append(circle(c, c + 2, 2.5, P["outline"]))
    return svg(CLOCK_FRAME_WIDTH, CLOCK,
               '<g transform="translate(1 8) scale(0.64)">\n%s\n</g>' % "\n".join(parts))


def write(path_name, text):
    os.makedirs(os.path.dirname(path_name), exist_ok=True)
    with open(path_name, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def main():
    out = sys.argv[1]
    for index, motif in enumerate(MOTIFS):
        write(os.path.join(out, "Graficos", "Guis", "ic_fondo_%s.svg" % "abcdefghijk"[index]),
              svg(TILE, TILE, ground() + "\n" + motif()))
    for frame in range(10):
        write(os.path.join(out, "Graficos", "Reloj", "Reloj%d.svg" % frame), clock_frame(frame))


if __name__ == "__main__":
    main()
