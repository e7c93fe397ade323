"""Draws the scenery of the red desert and the martian camp (chapter 3) as SVG: its hazy sky,
clouds, far mesas and dunes, the valley's ground pieces in the desert's ochres and reds, and
decor: cacti, bleached bones, boulders, a near mesa, and the martians' camp (a dome tent, an
antenna mast whose light blinks, crates, a crashed saucer).

Usage: gen_scenery_desierto.py OUT_DIR
Writes the files that gen_scenery_desierto.outputs lists, below OUT_DIR.

The ground pieces keep the valley's geometry (see gen_scenery.py). Far strips meet their
neighbours at the valley's edge heights. Decor has its base on the picture's bottom edge.
"""
import math
import sys

from gen_scenery import (MOUNTAIN_EDGE, MOUNTAIN_H, OUT, STRIP_W, CLOUDS, clip, cloud, ellipse,
                         ground_set, hills, line, rect, sky, write_outputs)
from gen_scenery_laguna import boulder, curve_tube
from rig import circle, fmt, path, polygon, svg
from rig_martians import GLASS, LIGHT_OFF, LIGHT_ON, STEEL, DARK_STEEL

FOLDER = "Graficos/Escenario/Desierto"

# Desert ochres and reds: a crust of ochre sand over red sandstone, red-brown boulders.
GROUND = {
    "earth": ("#c0643a", "#9a4a2c", "#6e3220", "#e08a5a"),
    "cap": ("#e4a85c", "#c0843e", "#f8d492"),
    "sand": ("#eac27c", "#c09450", "#fae2ae"),
    "stone": ("#b87a5a", "#8c5840", "#dca484"),
    "meadow": ("#dc9c5c", "#c8864a", "#f2c286", "#8e5a32"),
}
SKY = ("#58a0d6", "#fbe2b4")
CLOUD = ("#fffaf0", "#e8b88a", "#fbe8d4")
MESA = ("#d4845a", "#b8684a", "#f0aa7a", "#8a4a34", "#c4744e")  # fill, shade, light, rim, strata
NEAR_MESA = ("#c8623c", "#a04a2c", "#ec9466", OUT, "#b45836")
DUNES = ("#e8b070", "#d49a5c", "#f8d49a", "#a06a3a", "#c08850")
CACTUS = ("#5a9a4a", "#3e7434", "#8cc870")
BONE = ("#f4ecd8", "#d4c6a4", "#ffffff")
CANVAS = ("#cfe0b0", "#a4bc84", "#eef6da")  # the martians' tent


# --- Far layers -------------------------------------------------------------------------------

def mesa_profile(buttes, edge, x):
    """The skyline over x of flat-topped buttes (cx, top, half width, foot): steep cliffs
    under the top, then a talus easing into the edge height."""
    y = edge
    for cx, top, half, foot in buttes:
        d = abs(x - cx)
        if d <= half:
            y = min(y, top)
        elif d <= half + foot:
            k = (d - half) / foot
            y = min(y, top + (edge - top) * (1 - (1 - k) ** 2.2))
    return y


def mesa_body(w, h, buttes, edge, colours, uid, outline_width, flat_rim=True):
    """The buttes as one shape clipped for their shade, strata and lit rims; without flat_rim
    the outline leaves out the flat ground between and beside them."""
    fill, shade, light, rim, strata = colours
    xs = sorted(set(list(range(0, w + 1, 4)) +
                    [cx + s * half for cx, _, half, _ in buttes for s in (-1, 1)]))
    ridge = [(x, mesa_profile(buttes, edge, x)) for x in xs]
    body = polygon(ridge + [(w, h), (0, h)])
    parts = ['<defs>%s</defs>' % clip(uid, body), path(body, fill),
             '<g clip-path="url(#%s)">' % uid]
    for cx, top, half, foot in buttes:
        parts.append(path(polygon([(cx + half * 0.35, top), (cx + half, top),
                                   (cx + half + foot, edge), (cx + half + foot, h),
                                   (cx + half * 0.2, h)]), shade))
        for k, dy in enumerate(range(18, int(edge - top) + 40, 22)):
            y = top + dy
            parts.append(line([(cx - half - foot, y + 3), (cx - half * 0.3, y - 2 + 2 * (k % 2)),
                               (cx + half * 0.4, y + 2), (cx + half + foot, y - 1)], strata,
                              3 if k % 2 else 2))
        parts.append(line([(cx - half + 6, top + 5), (cx + half * 0.3, top + 5)], light, 3))
        parts.append(line([(cx - half - 2, top + 10), (cx - half - foot * 0.3, edge - 40)],
                          light, 2.5))
    parts.append('</g>')
    if not flat_rim:
        ridge = [(x, y) for i, (x, y) in enumerate(ridge)
                 if min(ridge[max(0, i - 1)][1], y, ridge[min(len(ridge) - 1, i + 1)][1]) < edge]
    parts.append(line(ridge, rim, outline_width))
    return "\n".join(parts)


def mesas(buttes):
    """A far strip of mesas; its skyline meets the neighbours at MOUNTAIN_EDGE on both sides."""
    return svg(STRIP_W, MOUNTAIN_H, mesa_body(STRIP_W, MOUNTAIN_H, buttes, MOUNTAIN_EDGE, MESA,
                                              "m", 2.5))


def near_mesa(w, h):
    """A nearer butte standing on its own, its base on the bottom edge."""
    cx, half, foot = w * 0.45, w * 0.22, w * 0.24
    body = mesa_body(w, h, [(cx, 20, half, foot)], h + 1, NEAR_MESA, "n", 3, False)
    return svg(w, h, body + "\n" + line([(max(0, cx - half - foot), h - 1.5),
                                         (min(w, cx + half + foot), h - 1.5)], OUT, 3))


def saguaro_silhouette(tx, ty, size, colours):
    """A far saguaro on the dunes: a trunk and two raised arms."""
    rim = colours[3]
    parts = [line([(tx, ty), (tx, ty - size)], rim, 5),
             line([(tx, ty - size * 0.45), (tx - size * 0.3, ty - size * 0.45),
                   (tx - size * 0.3, ty - size * 0.75)], rim, 4),
             line([(tx, ty - size * 0.6), (tx + size * 0.28, ty - size * 0.6),
                   (tx + size * 0.28, ty - size * 0.85)], rim, 4)]
    return "\n".join(parts)


# --- Decor ------------------------------------------------------------------------------------

def limb(points, width, colours):
    """A cactus limb along points: outlined, a shade down its right side, a lit left side."""
    green, shade, light = colours
    d = "M" + " L".join("%s %s" % (fmt(x), fmt(y)) for x, y in points)
    parts = [curve_tube(d, width, green)]
    right = ["%s %s" % (fmt(x + width * 0.28), fmt(y)) for x, y in points]
    left = ["%s %s" % (fmt(x - width * 0.28), fmt(y)) for x, y in points]
    parts.append(path("M" + " L".join(right), "none", shade, width * 0.35))
    parts.append(path("M" + " L".join(left), "none", light, 2.5))
    return "\n".join(parts)


def saguaro(w, h):
    """A tall saguaro with two arms, ribs and spines, its foot on the bottom edge."""
    cx = w / 2
    parts = [limb([(cx - 30, h * 0.52), (cx - 38, h * 0.52), (cx - 40, h * 0.5),
                   (cx - 40, h * 0.26)], 20, CACTUS),
             limb([(cx + 20, h * 0.38), (cx + 34, h * 0.38), (cx + 36, h * 0.36),
                   (cx + 36, h * 0.16)], 18, CACTUS),
             limb([(cx, h - 2), (cx, 22)], 32, CACTUS)]
    for x in (cx - 6, cx + 6):
        parts.append(line([(x, 30), (x, h - 6)], CACTUS[1], 1.5))
    for k in range(12):
        y = 30 + k * (h - 50) / 12.0
        side = -1 if k % 2 else 1
        parts.append(line([(cx + side * 17, y), (cx + side * 22, y - 3)], OUT, 1.5))
    parts.append(circle(cx - 2, 16, 7, "#f07aa0", OUT, 2))
    parts.append(circle(cx - 2, 16, 2.5, "#ffd23a"))
    parts.append(ellipse(cx, h - 3, 26, 4, GROUND["cap"][1]))
    return svg(w, h, "\n".join(parts))


def prickly_pear(w, h):
    """A prickly pear: flat oval paddles with spine dots and a yellow flower."""
    green, shade, light = CACTUS
    parts = []
    for cx, cy, rx, ry, tilt in [(w * 0.5, h - 28, 22, 27, 0), (w * 0.28, h - 48, 17, 22, -30),
                                 (w * 0.72, h - 52, 18, 23, 28), (w * 0.52, h - 76, 15, 19, 8)]:
        t = ' transform="rotate(%d %s %s)"' % (tilt, fmt(cx), fmt(cy))
        parts.append(ellipse(cx, cy, rx, ry, green, OUT, 3, t))
        parts.append(path("M%s %s a%s %s 0 0 0 %s %s" % (fmt(cx + rx * 0.9), fmt(cy - ry * 0.3),
                                                         fmt(rx), fmt(ry), fmt(-rx * 0.8),
                                                         fmt(ry * 1.2)), shade, None, 3, t))
        parts.append(path("M%s %s q2 %s %s %s" % (fmt(cx - rx * 0.6), fmt(cy + ry * 0.3),
                                                  fmt(-ry * 0.9), fmt(rx * 0.5), fmt(-ry * 0.9)),
                          "none", light, 2.5, t))
        for dx, dy in [(-0.3, -0.4), (0.3, -0.1), (-0.1, 0.3), (0.35, 0.45), (-0.4, 0.15)]:
            parts.append(circle(cx + dx * rx, cy + dy * ry, 1.3, OUT))
    fx, fy = w * 0.52, h - 96
    for k in range(6):
        a = 2 * math.pi * k / 6
        parts.append(circle(fx + 6 * math.cos(a), fy + 5 * math.sin(a), 4.5, "#ffd23a", OUT,
                            1.5))
    parts.append(circle(fx, fy, 3.5, "#ff8a1e", OUT, 1.5))
    return svg(w, h, "\n".join(parts))


def bones(w, h):
    """Bleached bones half sunk in the sand: a ribcage along a spine and a horned skull."""
    bone, shade, light = BONE
    base = h - 6
    parts = []
    for k in range(5):
        x = 40 + k * 18
        height = 44 - abs(k - 1.5) * 7
        parts.append(curve_tube("M%s %s Q%s %s %s %s" % (fmt(x), fmt(base), fmt(x - 16),
                                                         fmt(base - height * 0.9), fmt(x + 8),
                                                         fmt(base - height)), 5, bone, 2.5))
    parts.append(curve_tube("M30 %s Q80 %s 136 %s" % (fmt(base - 40), fmt(base - 50),
                                                      fmt(base - 36)), 7, bone, 2.5))
    parts.append(line([(36, base - 43), (130, base - 41)], light, 1.5))
    # The skull lies on the right, its snout to the right, a horn curling up.
    sx, sy = w - 54, base - 20
    skull = ("M%s %s Q%s %s %s %s Q%s %s %s %s L%s %s Q%s %s %s %s Q%s %s %s %s Z" % (
        fmt(sx - 26), fmt(sy + 16), fmt(sx - 30), fmt(sy - 20), fmt(sx), fmt(sy - 22),
        fmt(sx + 26), fmt(sy - 20), fmt(sx + 44), fmt(sy - 2), fmt(sx + 46), fmt(sy + 12),
        fmt(sx + 30), fmt(sy + 20), fmt(sx + 10), fmt(sy + 12), fmt(sx - 8), fmt(sy + 22),
        fmt(sx - 26), fmt(sy + 16)))
    parts.append(curve_tube("M%s %s Q%s %s %s %s" % (fmt(sx - 8), fmt(sy - 16), fmt(sx - 30),
                                                     fmt(sy - 40), fmt(sx - 6), fmt(sy - 52)),
                            6, bone, 2.5))
    parts.append(path(skull, bone, OUT, 3))
    parts.append(path("M%s %s Q%s %s %s %s L%s %s Z" % (fmt(sx + 10), fmt(sy + 12),
                                                         fmt(sx + 30), fmt(sy + 20),
                                                         fmt(sx + 44), fmt(sy + 8),
                                                         fmt(sx + 20), fmt(sy + 6)), shade))
    parts.append(ellipse(sx + 2, sy - 6, 8, 7, "#5a3a2a", OUT, 2))
    parts.append(ellipse(sx + 36, sy + 2, 2.5, 2, "#5a3a2a"))
    parts.append(path("M%s %s Q%s %s %s %s" % (fmt(sx - 20), fmt(sy + 4), fmt(sx - 20),
                                              fmt(sy - 16), fmt(sx - 2), fmt(sy - 18)),
                      "none", light, 2.5))
    for x in (sx + 14, sx + 22, sx + 30):
        parts.append(line([(x, sy + 12), (x + 1, sy + 18)], OUT, 2))
    # Sand drifted over the feet of the bones.
    sand, sand_shade, sand_light = GROUND["cap"]
    drift = "M0 %s Q40 %s 90 %s Q140 %s %s %s L%s %s L0 %s Z" % (
        fmt(base + 6), fmt(base - 8), fmt(base - 2), fmt(base - 10), fmt(w), fmt(base + 2),
        fmt(w), fmt(h), fmt(h))
    parts.append(path(drift, sand))
    parts.append(path(drift.split(" L")[0], "none", OUT, 2.5))
    parts.append(path("M14 %s Q40 %s 70 %s" % (fmt(base), fmt(base - 6), fmt(base - 3)),
                      "none", sand_light, 2.5))
    return svg(w, h, "\n".join(parts))


def boulders(w, h, rocks, colours=None):
    parts = []
    for i, (cx, rx, height) in enumerate(rocks):
        parts.append(boulder(cx, h - 2, rx, height, colours or GROUND["stone"], seed=i * 3 + 2))
    return svg(w, h, "\n".join(parts))


def tent(w, h):
    """The martians' dome tent: a quilted canvas dome with a round hatch, a little antenna and
    guy ropes pegged into the sand."""
    canvas, shade, light = CANVAS
    cx, base = w / 2, h - 3
    rx, ry = w / 2 - 22, h - 26
    parts = []
    for sx in (-1, 1):
        parts.append(line([(cx + sx * rx * 0.6, base - ry * 0.7), (cx + sx * (rx + 18), base)],
                          OUT, 1.5))
        parts.append(rect(cx + sx * (rx + 18) - 2, base - 8, 4, 10, "#8a5227",
                          ' stroke="%s" stroke-width="1.5"' % OUT))
    dome = "M%s %s A%s %s 0 0 1 %s %s Z" % (fmt(cx - rx), fmt(base), fmt(rx), fmt(ry),
                                            fmt(cx + rx), fmt(base))
    parts.append('<defs>%s</defs>' % clip("d", dome))
    parts.append(path(dome, canvas))
    parts.append('<g clip-path="url(#d)">')
    parts.append(ellipse(cx + rx * 0.55, base, rx * 0.7, ry * 1.05, shade))
    for k in (-0.55, 0, 0.55):
        parts.append(path("M%s %s Q%s %s %s %s" % (fmt(cx + k * rx), fmt(base),
                                                  fmt(cx + k * rx * 0.9), fmt(base - ry * 0.9),
                                                  fmt(cx), fmt(base - ry)), "none", shade, 2.5))
    parts.append(path("M%s %s Q%s %s %s %s" % (fmt(cx - rx), fmt(base - ry * 0.45), fmt(cx),
                                              fmt(base - ry * 0.62), fmt(cx + rx),
                                              fmt(base - ry * 0.45)), "none", shade, 2.5))
    parts.append('</g>')
    parts.append(path(dome, "none", OUT, 3))
    parts.append(path("M%s %s A%s %s 0 0 1 %s %s" % (fmt(cx - rx + 10), fmt(base - 12),
                                                     fmt(rx - 10), fmt(ry - 10),
                                                     fmt(cx - rx * 0.3), fmt(base - ry + 8)),
                      "none", light, 3))
    # The round hatch, a little ajar, and a martian-green stripe round the dome's foot.
    parts.append(rect(cx - rx + 2, base - 10, 2 * rx - 4, 8, "#8ef03c",
                      ' stroke="%s" stroke-width="2"' % OUT))
    parts.append(ellipse(cx - rx * 0.2, base - 26, 20, 24, "#3d4a36", OUT, 3))
    parts.append(ellipse(cx - rx * 0.2 - 14, base - 26, 8, 22, STEEL["main"], OUT, 2.5))
    parts.append(line([(cx + rx * 0.3, base - ry * 0.95), (cx + rx * 0.42, base - ry - 20)],
                      OUT, 3))
    parts.append(circle(cx + rx * 0.42, base - ry - 22, 5, LIGHT_ON[2], OUT, 2))
    return svg(w, h, "\n".join(parts))


def antenna(w, h, lit):
    """The camp's antenna mast: a lattice tower on a steel foot, a dish, and on top a red light
    that blinks (lit: on with its glow; otherwise off). Both frames line up exactly."""
    cx, base = w / 2, h - 3
    top = 40
    parts = []
    if lit:
        parts.append(circle(cx, top - 10, 26, "#ff6a4a", None, 0, ' opacity="0.18"'))
        parts.append(circle(cx, top - 10, 17, "#ff8a5a", None, 0, ' opacity="0.3"'))
    foot = 16
    parts.append(line([(cx - foot, base - 10), (cx - 5, top + 14)], OUT, 7))
    parts.append(line([(cx + foot, base - 10), (cx + 5, top + 14)], OUT, 7))
    parts.append(line([(cx - foot, base - 10), (cx - 5, top + 14)], STEEL["main"], 3))
    parts.append(line([(cx + foot, base - 10), (cx + 5, top + 14)], STEEL["shade"], 3))
    y = base - 14
    k = 0
    while y > top + 24:
        y2 = y - 22
        half = 5 + (foot - 5) * (y - top) / (base - top)
        half2 = 5 + (foot - 5) * (y2 - top) / (base - top)
        parts.append(line([(cx - half, y), (cx + half2, y2)] if k % 2 else
                          [(cx + half, y), (cx - half2, y2)], DARK_STEEL["main"], 2))
        parts.append(line([(cx - half2, y2), (cx + half2, y2)], DARK_STEEL["shade"], 2))
        y = y2
        k += 1
    # The dish, facing up and left.
    dy = top + 70
    parts.append(line([(cx, dy + 10), (cx - 14, dy)], OUT, 3))
    parts.append(path("M%s %s A24 12 -30 0 0 %s %s Z" % (fmt(cx - 40), fmt(dy - 4), fmt(cx - 6),
                                                         fmt(dy + 20)), STEEL["main"], OUT, 3))
    parts.append(path("M%s %s A24 12 -30 0 0 %s %s" % (fmt(cx - 36), fmt(dy - 1), fmt(cx - 12),
                                                       fmt(dy + 15)), "none", STEEL["light"], 2))
    parts.append(line([(cx - 22, dy + 6), (cx - 34, dy - 8)], OUT, 2))
    parts.append(circle(cx - 34, dy - 8, 3, LIGHT_ON[2] if lit else LIGHT_OFF[2], OUT, 1.5))
    # The mast's tip and its light.
    parts.append(rect(cx - 3, top, 6, 16, DARK_STEEL["main"], ' stroke="%s" stroke-width="2"'
                      % OUT))
    colour = LIGHT_ON[1] if lit else LIGHT_OFF[1]
    parts.append(circle(cx, top - 8, 9, colour, OUT, 3))
    parts.append(circle(cx - 3, top - 11, 3, "#ffffff" if lit else "#b06050",
                        None, 0, '' if lit else ' opacity="0.6"'))
    parts.append(path("M%s %s L%s %s L%s %s L%s %s Z" % (fmt(cx - 22), fmt(base), fmt(cx - 16),
                                                         fmt(base - 12), fmt(cx + 16),
                                                         fmt(base - 12), fmt(cx + 22), fmt(base)),
                      DARK_STEEL["main"], OUT, 3))
    parts.append(line([(cx - 14, base - 9), (cx + 10, base - 9)], DARK_STEEL["light"], 2))
    return svg(w, h, "\n".join(parts))


def crate(x, y, size, tilt=0):
    """One martian supply crate: a steel box with rounded corners, straps and a green mark."""
    t = ' transform="rotate(%d %s %s)"' % (tilt, fmt(x + size / 2), fmt(y + size / 2))
    parts = ['<g%s>' % t,
             rect(x, y, size, size, STEEL["main"], ' rx="6" stroke="%s" stroke-width="3"'
                  % OUT),
             path("M%s %s L%s %s L%s %s L%s %s Z" % (fmt(x + size * 0.55), fmt(y + size - 1.5),
                                                     fmt(x + size - 1.5), fmt(y + size - 1.5),
                                                     fmt(x + size - 1.5), fmt(y + size * 0.2),
                                                     fmt(x + size * 0.8), fmt(y + size * 0.5)),
                  STEEL["shade"]),
             line([(x + 6, y + 5), (x + size - 10, y + 5)], STEEL["light"], 2.5),
             line([(x + size * 0.25, y + 2), (x + size * 0.25, y + size - 2)], OUT, 3),
             line([(x + size * 0.75, y + 2), (x + size * 0.75, y + size - 2)], OUT, 3),
             circle(x + size / 2, y + size / 2, size * 0.15, "#8ef03c", OUT, 2),
             circle(x + size / 2 - size * 0.05, y + size / 2 - size * 0.05, size * 0.05,
                    "#d2ff9c"),
             '</g>']
    return "\n".join(parts)


def crates(w, h):
    base = h - 3
    parts = [crate(8, base - 56, 56), crate(66, base - 48, 48), crate(26, base - 100, 44, -8)]
    return svg(w, h, "\n".join(parts))


def wrecked_saucer(w, h):
    """A crashed saucer tilted into the sand: a dented steel hull, a cracked glass dome, a bent
    antenna with a dead light, sand heaped in front and a thread of smoke."""
    cx, cy = w * 0.46, h - 52
    t = ' transform="rotate(16 %s %s)"' % (fmt(cx), fmt(cy))
    parts = []
    for k, (dx, dy, r) in enumerate([(-70, -50, 10), (-80, -74, 13), (-92, -100, 15)]):
        parts.append(circle(cx + dx, cy + dy, r, "#c9c4b8", "#8a847a", 2,
                            ' opacity="%s"' % fmt(0.85 - 0.2 * k)))
    parts.append('<g%s>' % t)
    parts.append(ellipse(cx - 10, cy - 26, 44, 36, GLASS["main"], OUT, 3))
    parts.append(path("M%s %s l12 14 l-6 10 l14 8" % (fmt(cx - 24), fmt(cy - 52)), "none",
                      OUT, 2))
    parts.append(path("M%s %s q10 -16 30 -16" % (fmt(cx - 44), fmt(cy - 30)), "none",
                      "#ffffff", 3))
    parts.append(ellipse(cx, cy, w * 0.42, 26, STEEL["main"], OUT, 3))
    parts.append(path("M%s %s A%s 26 0 0 0 %s %s Z" % (fmt(cx - w * 0.42), fmt(cy),
                                                      fmt(w * 0.42), fmt(cx + w * 0.42),
                                                      fmt(cy)), STEEL["shade"], OUT, 3))
    parts.append(line([(cx - w * 0.36, cy - 8), (cx + w * 0.1, cy - 16)], STEEL["light"], 3))
    for k in range(5):
        x = cx - w * 0.3 + k * w * 0.15
        parts.append(circle(x, cy + 12, 5, LIGHT_OFF[k % 3], OUT, 2))
    parts.append(path("M%s %s q8 6 2 12" % (fmt(cx + w * 0.2), fmt(cy - 14)), "none", OUT, 2.5))
    parts.append(line([(cx + 24, cy - 22), (cx + 40, cy - 50), (cx + 60, cy - 52)], OUT, 3))
    parts.append(circle(cx + 62, cy - 52, 5, LIGHT_OFF[1], OUT, 2))
    parts.append('</g>')
    sand, sand_shade, sand_light = GROUND["cap"]
    heap = "M0 %s Q%s %s %s %s Q%s %s %s %s L%s %s L0 %s Z" % (
        fmt(h - 4), fmt(w * 0.3), fmt(h - 14), fmt(w * 0.55), fmt(h - 30), fmt(w * 0.8),
        fmt(h - 50), fmt(w), fmt(h - 6), fmt(w), fmt(h), fmt(h))
    parts.append(path(heap, sand))
    parts.append(path(heap.split(" L")[0], "none", OUT, 3))
    parts.append(path("M%s %s Q%s %s %s %s" % (fmt(w * 0.5), fmt(h - 24), fmt(w * 0.7),
                                              fmt(h - 40), fmt(w * 0.84), fmt(h - 44)),
                      "none", sand_light, 3))
    parts.append(path("M%s %s Q%s %s %s %s" % (fmt(w * 0.1), fmt(h - 6), fmt(w * 0.3),
                                              fmt(h - 12), fmt(w * 0.45), fmt(h - 14)),
                      "none", sand_shade, 3))
    return svg(w, h, "\n".join(parts))


def front_rocks(w, h):
    """Dark rocks and a dry bush rising from the bottom edge, for the foreground."""
    dark = ("#8a4a30", "#6a3422", "#b06a48")
    parts = []
    for x, a, length in [(150, -100, 70), (150, -70, 80), (150, -50, 60), (150, -125, 60),
                         (150, -85, 95)]:
        r = math.radians(a)
        tip = (x + length * math.cos(r), h - 30 + length * math.sin(r))
        parts.append(line([(x, h - 30), tip], OUT, 5))
        parts.append(line([(x, h - 30), tip], "#8a6a4a", 2))
        mid = (x + length * 0.6 * math.cos(r), h - 30 + length * 0.6 * math.sin(r))
        parts.append(line([mid, (mid[0] + 14 * math.cos(r + 0.6), mid[1] + 14 * math.sin(r + 0.6))],
                          OUT, 3))
    parts.append(boulder(80, h + 6, 78, 96, dark, seed=5))
    parts.append(boulder(190, h + 6, 44, 52, dark, seed=9))
    return svg(w, h, "\n".join(parts))


def pictures():
    out = ground_set(FOLDER, GROUND)
    out["Graficos/Fondos/Desierto/Cielo.svg"] = sky(*SKY)
    for name, (w, h, circles) in CLOUDS.items():
        out["%s/%s.svg" % (FOLDER, name)] = cloud(w, h, circles, CLOUD)
    out[FOLDER + "/Montanas1.svg"] = mesas([(130, 90, 70, 40), (360, 130, 50, 36)])
    out[FOLDER + "/Montanas2.svg"] = mesas([(110, 140, 40, 30), (300, 70, 90, 45),
                                            (450, 150, 22, 24)])
    out[FOLDER + "/Colinas1.svg"] = hills([(140, 60, 120), (400, 40, 110)],
                                          [(110, 34), (420, 28)], DUNES, saguaro_silhouette,
                                          pinned=True)
    out[FOLDER + "/Colinas2.svg"] = hills([(260, 75, 150), (460, 16, 50)],
                                          [(210, 30), (300, 38)], DUNES, saguaro_silhouette,
                                          pinned=True)
    out[FOLDER + "/Mesa.svg"] = near_mesa(300, 240)
    out[FOLDER + "/Cactus1.svg"] = saguaro(110, 200)
    out[FOLDER + "/Cactus2.svg"] = prickly_pear(100, 110)
    out[FOLDER + "/Huesos.svg"] = bones(200, 90)
    out[FOLDER + "/Roca1.svg"] = boulders(150, 90, [(58, 52, 76), (118, 28, 40)])
    out[FOLDER + "/Roca2.svg"] = boulders(90, 54, [(45, 40, 46)])
    out[FOLDER + "/Carpa.svg"] = tent(200, 130)
    out[FOLDER + "/Antena.svg"] = antenna(96, 260, True)
    out[FOLDER + "/AntenaApagada.svg"] = antenna(96, 260, False)
    out[FOLDER + "/Cajas.svg"] = crates(120, 110)
    out[FOLDER + "/PlatilloRoto.svg"] = wrecked_saucer(280, 170)
    out[FOLDER + "/RocasFrente.svg"] = front_rocks(260, 150)
    return out


def main():
    write_outputs(__file__, pictures(), sys.argv[1])


if __name__ == "__main__":
    main()
