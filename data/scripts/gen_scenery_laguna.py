"""Draws the scenery of the lagoon and the river (chapter 2) as SVG: its sky, clouds, the far
teal mountains and palm hills, the valley's ground pieces in the lagoon's colours, and decor:
reeds, lily pads, wet rocks, a palm, a mangrove on its roots, a mossy log, the river banks'
muddy lips and broad leaves for the foreground.

Usage: gen_scenery_laguna.py OUT_DIR
Writes the files that gen_scenery_laguna.outputs lists, below OUT_DIR.

The ground pieces keep the valley's geometry (see gen_scenery.py). Decor that stands on the
ground has its base on the picture's bottom edge; lily pads float with their middle 8 pixels
above it; the banks' lips line up with the edge pieces (see the set's README).
"""
import math
import sys

from gen_scenery import (OUT, cloud, CLOUDS, clip, ellipse, ground_set, hills, line,
                         mountains, puffs, rect, sky, write_outputs)
from rig import circle, fmt, path, polygon, svg

FOLDER = "Graficos/Escenario/Laguna"

# Lagoon teals: teal-green grass over dark wet mud, wet blue-grey stones, pale wet sand.
GROUND = {
    "earth": ("#8e6a4a", "#6c4e36", "#4e3624", "#b48e6a"),
    "cap": ("#3fb08a", "#2a8466", "#8ee0bf"),
    "sand": ("#d9c48e", "#ad985e", "#f0e2b6"),
    "stone": ("#8c9ea0", "#687c80", "#bed0d0"),
    "meadow": ("#55b08e", "#47997a", "#8fd6b8", "#337a60"),
}
TEAL = ("#2fa89c", "#1f7c74", "#7ed8cc")  # water plants' leaves: main, shade, light
LEAF = ("#3fae6a", "#2a8450", "#8ede9e")
DARK_LEAF = ("#1f6e5e", "#165448", "#3f9a84")  # the foreground's leaves, in shadow
BARK = ("#8a6440", "#654628", "#b48a5e")
MUD = ("#6c4e36", "#4e3624")
CATTAIL = ("#7a4424", "#5a2e16", "#a86a3e")
SKY = ("#3aa6d8", "#c6f0ea")
CLOUD = ("#ffffff", "#8ccad8", "#dcf2f2")


# --- Shapes -----------------------------------------------------------------------------------

def blade(base, tip, bend, width, fill, stroke=OUT, stroke_width=2, teeth=0):
    """A tapering leaf blade from base to tip along a curve bowed sideways by bend pixels;
    with teeth, one side is cut into that many leaflets (a palm's frond)."""
    (x0, y0), (x1, y1) = base, tip
    dx, dy = x1 - x0, y1 - y0
    length = math.hypot(dx, dy) or 1.0
    nx, ny = -dy / length, dx / length
    cx, cy = (x0 + x1) / 2 + nx * bend, (y0 + y1) / 2 + ny * bend
    left, right = [], []
    n = 2 * teeth if teeth else 12
    for i in range(n + 1):
        t = i / float(n)
        x = (1 - t) ** 2 * x0 + 2 * (1 - t) * t * cx + t * t * x1
        y = (1 - t) ** 2 * y0 + 2 * (1 - t) * t * cy + t * t * y1
        half = width / 2 * (1 - t) ** 0.8
        if teeth:
            half = width / 2 * math.sin(math.pi * min(1.0, 0.2 + t * 0.8)) ** 0.7
        cut = 0.15 if teeth and i % 2 else 1.0
        # The leaflets hang on the side the blade bows away from.
        lk, rk = (cut, 1.0) if bend < 0 else (1.0, cut)
        left.append((x + nx * half * lk, y + ny * half * lk))
        right.append((x - nx * half * rk, y - ny * half * rk))
    return path(polygon(left + right[::-1]), fill, stroke, stroke_width)


def tube(points, width, fill, outline_width=3):
    """A thick round-ended stroke with an outline: a root, a stem, a branch."""
    d = "M" + " L".join("%s %s" % (fmt(x), fmt(y)) for x, y in points)
    return (path(d, "none", OUT, width + 2 * outline_width) + "\n" +
            path(d, "none", fill, width))


def curve_tube(d, width, fill, outline_width=3):
    return path(d, "none", OUT, width + 2 * outline_width) + "\n" + path(d, "none", fill, width)


def boulder(cx, base, rx, height, colours, seed=0, moss=None, sheen=False):
    """A rounded rock with a flat foot on base: its shade on the lower right, a light rim on
    the upper left, moss over its crown and a wet sheen when asked."""
    fill, shade, light = colours
    pts = []
    for i in range(33):
        a = math.pi * i / 32  # 0 right, pi left
        wob = 1 + 0.05 * math.sin(3 * a + seed) + 0.03 * math.sin(7 * a + 2 * seed)
        pts.append((cx + rx * math.cos(a) * wob,
                    base - height * math.sin(a) ** 0.55 * wob))
    body = polygon(pts)
    uid = "b%d" % int(cx * 10 + seed)
    parts = ['<defs>%s</defs>' % clip(uid, body), path(body, fill)]
    parts.append('<g clip-path="url(#%s)">' % uid)
    parts.append(ellipse(cx + rx * 0.55, base + height * 0.1, rx * 0.75, height * 0.75, shade))
    if moss:
        green, green_shade, green_light = moss
        top = [(x, y) for x, y in pts]
        cap = [(x, y + height * 0.28 + 5 * math.sin(x / 7.0 + seed)) for x, y in top[::-1]]
        parts.append(path(polygon(top + cap), green, OUT, 2))
        parts.append(line([(x, y + 4) for x, y in top[14:28]], green_light, 2.5))
    parts.append('</g>')
    parts.append(path(body, "none", OUT, 3))
    parts.append(line([(x + 5, y + 6) for x, y in pts[20:29]], light, 3))
    if sheen:
        parts.append(path("M%s %s q%s %s %s %s" % (fmt(cx - rx * 0.45), fmt(base - height * 0.45),
                                                  fmt(rx * 0.1), fmt(-height * 0.25),
                                                  fmt(rx * 0.35), fmt(-height * 0.32)),
                          "none", "#ffffff", 3, ' opacity="0.7"'))
    return "\n".join(parts)


# --- Far layers -------------------------------------------------------------------------------

def palm_silhouette(tx, ty, size, colours):
    """A far palm on the hills: a leaning trunk and a star of drooping leaves."""
    rim = colours[3]
    top = (tx + size * 0.25, ty - size * 1.1)
    parts = [path("M%s %s Q%s %s %s %s" % (fmt(tx), fmt(ty), fmt(tx - size * 0.1),
                                           fmt(ty - size * 0.6), fmt(top[0]), fmt(top[1])),
                  "none", "#7a6a4a", 3)]
    for ang in (200, 235, 270, 305, 340):
        a = math.radians(ang)
        tip = (top[0] + size * 0.6 * math.cos(a), top[1] + size * 0.3)
        ctrl = (top[0] + size * 0.35 * math.cos(a), top[1] - size * 0.35 * abs(math.sin(a)))
        parts.append(path("M%s %s Q%s %s %s %s" % (fmt(top[0]), fmt(top[1]), fmt(ctrl[0]),
                                                   fmt(ctrl[1]), fmt(tip[0]), fmt(tip[1])),
                          "none", rim, 5))
        parts.append(path("M%s %s Q%s %s %s %s" % (fmt(top[0]), fmt(top[1]), fmt(ctrl[0]),
                                                   fmt(ctrl[1]), fmt(tip[0]), fmt(tip[1])),
                          "none", "#4fa07c", 2.5))
    return "\n".join(parts)


MOUNTAINS = ("#86bcbc", "#6fa6aa", "#b2dad6", "#4e8a8c")
HILLS = ("#6cbf9a", "#58a886", "#a4e0c2", "#3a7c62", "#4f9a78")


# --- Decor ------------------------------------------------------------------------------------

def reeds(w, h, stalks, tone=TEAL, heads=CATTAIL):
    """A clump of reeds from one muddy foot on the bottom edge; stalks are (x, height, bend);
    the tallest carry cattails when heads is given."""
    green, shade, light = tone
    base = h - 4
    parts = [ellipse(w / 2, base, w * 0.32, 6, MUD[0], OUT, 2.5)]
    order = sorted(stalks, key=lambda s: s[1])
    for i, (x, height, bend) in enumerate(order[::-1]):
        fill = shade if i % 2 else green
        parts.append(blade((w / 2 + x * 0.3, base), (w / 2 + x, base - height), bend, 9, fill))
    tallest = sorted(stalks, key=lambda s: -s[1])[:3 if w > 60 else 2]
    if heads:
        for x, height, bend in tallest:
            sx, sy = w / 2 + x * 0.6 + bend * 0.2, base - height * 0.75
            parts.append(line([(w / 2 + x * 0.2, base), (sx, sy - 30)], OUT, 4.5))
            parts.append(line([(w / 2 + x * 0.2, base), (sx, sy - 30)], shade, 2))
            parts.append(ellipse(sx, sy - 8, 5.5, 14, heads[0], OUT, 2.5))
            parts.append(ellipse(sx - 1.5, sy - 12, 1.8, 6, heads[2]))
            parts.append(line([(sx, sy - 22), (sx, sy - 34)], OUT, 2))
    for x, height, bend in order[:2]:
        parts.append(blade((w / 2 + x * 0.3 - 2, base), (w / 2 + x * 1.2, base - height * 0.6),
                           -bend, 7, green))
        parts.append(line([(w / 2 + x * 0.3, base - 6), (w / 2 + x * 0.9, base - height * 0.35)],
                          light, 2))
    parts.append(ellipse(w / 2, base + 1, w * 0.26, 3, MUD[1]))
    return svg(w, h, "\n".join(parts))


def lily_pad(w, h, flower):
    """A floating lily pad with its notch; its middle line lies 8 pixels above the bottom edge.
    With flower, a pink water lily sits on it."""
    cx, cy = w / 2, h - 8
    rx, ry = w / 2 - 4, 9
    pts = [(cx, cy)]
    for i in range(41):
        a = math.radians(-70 + 340 * i / 40.0)  # the notch faces the viewer, a bit right
        pts.append((cx + rx * math.cos(a + math.pi / 2), cy + ry * math.sin(a + math.pi / 2)))
    parts = [path(polygon(pts), TEAL[0], OUT, 3)]
    parts.append(path("M%s %s A%s %s 0 0 0 %s %s L%s %s Z" % (
        fmt(cx - rx + 4), fmt(cy + 2), fmt(rx), fmt(ry), fmt(cx + rx - 6), fmt(cy + 3),
        fmt(cx), fmt(cy)), TEAL[1]))
    for k in range(5):
        a = math.radians(130 + 60 * k)
        parts.append(line([(cx, cy), (cx + rx * 0.8 * math.cos(a), cy + ry * 0.8 * math.sin(a))],
                          TEAL[2], 1.5))
    parts.append(path("M%s %s Q%s %s %s %s" % (fmt(cx - rx + 6), fmt(cy - 2), fmt(cx - rx * 0.5),
                                              fmt(cy - ry + 1), fmt(cx - 4), fmt(cy - ry + 2)),
                      "none", TEAL[2], 2.5))
    if flower:
        fx, fy = cx - 6, cy - 6
        pink, pink_shade, pink_light = "#f58ac0", "#cc5e98", "#ffd0e8"
        for ang, length in [(200, 20), (340, 20), (235, 24), (305, 24), (270, 26)]:
            a = math.radians(ang)
            tip = (fx + length * math.cos(a), fy + length * math.sin(a))
            fill = pink if ang in (235, 270, 305) else pink_shade
            parts.append(blade((fx, fy + 3), tip, 0, 11, fill, OUT, 2))
        parts.append(line([(fx - 3, fy - 8), (fx - 2, fy - 20)], pink_light, 2))
        parts.append(circle(fx, fy - 2, 4, "#ffd23a", OUT, 1.5))
    return svg(w, h, "\n".join(parts))


def wet_rocks(w, h, rocks):
    """Wet stones by the water: rocks (cx, rx, height, mossy) with their feet on the bottom
    edge, a shine on each."""
    parts = []
    for i, (cx, rx, height, mossy) in enumerate(rocks):
        parts.append(boulder(cx, h - 2, rx, height, GROUND["stone"], seed=i * 2 + 1,
                             moss=LEAF if mossy else None, sheen=True))
    return svg(w, h, "\n".join(parts))


def palm(w, h, lean):
    """A tall palm: a ringed trunk leaning by lean pixels, a crown of fronds and coconuts."""
    bx, by = w / 2 - lean * 0.3, h - 2
    tx, ty = w / 2 + lean * 0.7, 120
    ctrl = (bx - lean * 0.4, (by + ty) / 2)

    def at(t):
        return ((1 - t) ** 2 * bx + 2 * (1 - t) * t * ctrl[0] + t * t * tx,
                (1 - t) ** 2 * by + 2 * (1 - t) * t * ctrl[1] + t * t * ty)
    left, right, rings = [], [], []
    for i in range(21):
        t = i / 20.0
        x, y = at(t)
        half = 15 - 6 * t
        left.append((x - half, y))
        right.append((x + half, y))
        if 0 < i < 20:
            rings.append((x, y, half))
    parts = [path(polygon(left + right[::-1]), BARK[0], OUT, 3)]
    parts.append(path(polygon([(x + half * 0.35, y) for x, y, half in rings] +
                              [(x + half - 1, y) for x, y, half in rings[::-1]]), BARK[1]))
    for x, y, half in rings:
        parts.append(path("M%s %s q%s 5 %s 0" % (fmt(x - half), fmt(y), fmt(half), fmt(2 * half)),
                          "none", OUT, 2))
    parts.append(line([(x - half * 0.6, y - 4) for x, y, half in rings[1:-1:2]], BARK[2], 2.5))
    for ang, length in [(185, 130), (355, 130), (210, 140), (330, 140), (240, 110), (300, 110),
                        (265, 90)]:
        a = math.radians(ang)
        tip = (tx + length * math.cos(a), ty + 50 + length * 0.45 * abs(math.cos(a)))
        c = (tx + length * 0.5 * math.cos(a), ty - 40 - length * 0.3 * abs(math.sin(a)))
        fill = LEAF[1] if ang in (240, 300, 265) else LEAF[0]
        side = 1 if math.cos(a) < 0 else -1
        parts.append(blade((tx, ty), tip, side * length * 0.4, 36, fill, OUT, 2.5, teeth=7))
        parts.append(path("M%s %s Q%s %s %s %s" % (fmt(tx), fmt(ty), fmt(c[0]), fmt(c[1] + 30),
                                                  fmt(tip[0]), fmt(tip[1])),
                          "none", LEAF[2], 2))
    for cxo, cyo in [(-8, 14), (6, 16), (-1, 22)]:
        parts.append(circle(tx + cxo, ty + cyo, 8, "#7a5230", OUT, 2.5))
        parts.append(circle(tx + cxo - 3, ty + cyo - 3, 2.5, "#b48a5e"))
    return svg(w, h, "\n".join(parts))


def mangrove(w, h):
    """A mangrove standing on arching roots above the water, its crown a dark teal cloud."""
    cx = w / 2
    root_top = h - 110
    parts = []
    for fx, lift in [(-0.42, 50), (-0.25, 80), (-0.08, 96), (0.12, 92), (0.3, 76), (0.44, 46)]:
        gx = cx + fx * w
        parts.append(curve_tube("M%s %s C%s %s %s %s %s %s" % (
            fmt(cx + fx * 30), fmt(root_top), fmt(cx + fx * 60), fmt(root_top - lift * 0.5),
            fmt(gx), fmt(h - lift), fmt(gx), fmt(h - 3)), 8, BARK[0]))
    parts.append(path("M%s %s C%s %s %s %s %s %s L%s %s C%s %s %s %s %s %s Z" % (
        fmt(cx - 20), fmt(root_top + 6), fmt(cx - 12), fmt(root_top - 60), fmt(cx - 18),
        fmt(150), fmt(cx - 10), fmt(110), fmt(cx + 12), fmt(110), fmt(cx + 16), fmt(150),
        fmt(cx + 10), fmt(root_top - 60), fmt(cx + 20), fmt(root_top + 6)), BARK[0], OUT, 3))
    parts.append(path("M%s %s C%s %s %s %s %s %s" % (fmt(cx + 8), fmt(120), fmt(cx + 12),
                                                     fmt(180), fmt(cx + 6), fmt(root_top - 40),
                                                     fmt(cx + 12), fmt(root_top)),
                      "none", BARK[1], 6))
    crown = [(cx - 70, 110, 44), (cx - 20, 74, 52), (cx + 40, 86, 48), (cx + 80, 122, 34),
             (cx - 100, 140, 28), (cx + 10, 130, 40)]
    parts.append(puffs(crown, DARK_LEAF[2], OUT, 3))
    for x, y, r in crown:
        parts.append(path("M%s %s A%s %s 0 0 0 %s %s" % (fmt(x + r * 0.9), fmt(y - r * 0.2),
                                                         fmt(r), fmt(r), fmt(x - r * 0.3),
                                                         fmt(y + r * 0.9)), DARK_LEAF[0]))
    for x, y, r in crown[:4]:
        parts.append(path("M%s %s A%s %s 0 0 1 %s %s" % (fmt(x - r * 0.6), fmt(y - r * 0.1),
                                                         fmt(r * 0.7), fmt(r * 0.7), fmt(x),
                                                         fmt(y - r * 0.7)),
                          "none", "#7fcfb0", 3))
    return svg(w, h, "\n".join(parts))


def mossy_log(w, h):
    """A fallen trunk lying on the ground, its cut end to the right, moss along its back."""
    base = h - 3
    top = base - 40
    body = "M14 %s Q4 %s 14 %s L%s %s L%s %s Z" % (fmt(base), fmt((top + base) / 2), fmt(top),
                                                  fmt(w - 26), fmt(top), fmt(w - 26), fmt(base))
    parts = [path(body, BARK[0], OUT, 3)]
    parts.append(rect(16, base - 13, w - 44, 11, BARK[1]))
    for x in range(40, w - 40, 34):
        parts.append(path("M%s %s q10 4 24 1" % (fmt(x), fmt(top + 18 + (x % 3) * 4)), "none",
                          BARK[1], 2.5))
    parts.append(line([(18, top + 7), (w - 40, top + 7)], BARK[2], 3))
    parts.append(ellipse(w - 26, (top + base) / 2, 13, 20, "#d9b07a", OUT, 3))
    parts.append(ellipse(w - 26, (top + base) / 2, 7, 11, "none", BARK[1], 2))
    parts.append(circle(w - 26, (top + base) / 2, 2, BARK[1]))
    moss = [(x, top - 3 - 4 * math.sin(x / 9.0)) for x in range(20, w - 40, 6)]
    moss += [(x, top + 8 + 3 * math.cos(x / 5.0)) for x in range(w - 44, 19, -6)]
    parts.append(path(polygon(moss), LEAF[0], OUT, 2))
    parts.append(line([(x, y + 3) for x, y in moss[:len(moss) // 2 - 2]], LEAF[2], 2))
    parts.append(path("M60 %s l6 -18 l6 4 Z" % fmt(top + 2), BARK[0], OUT, 2.5))
    return svg(w, h, "\n".join(parts))


BANK_W, BANK_H = 96, 136
BANK_GRASS = 48  # the bank's grass line, 32 below the edge piece's top (placed 32 higher)


def bank(right):
    """The muddy lip of a river bank, drawn over an edge piece: the grass line lies BANK_GRASS
    below the top and the cliff face 62.5 pixels in from the outer side (BordeDer's face) for
    the right bank; roots hang down the face and reeds lean over the water."""
    g = BANK_GRASS
    face = 62.5
    parts = []
    # Mud lip bulging over the face, roots hanging below it.
    for x, length in [(face - 6, 64), (face + 3, 84), (face + 11, 50)]:
        parts.append(curve_tube("M%s %s q%s %s %s %s" % (fmt(x), fmt(g + 14), fmt(6),
                                                         fmt(length * 0.5), fmt(-2),
                                                         fmt(length)), 4, BARK[0], 2))
    parts.append(path("M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" % (
        fmt(face - 30), fmt(g - 2), fmt(face + 6), fmt(g - 6), fmt(face + 16), fmt(g + 8),
        fmt(face + 20), fmt(g + 20), fmt(face), fmt(g + 24), fmt(face - 20), fmt(g + 22),
        fmt(face - 30), fmt(g - 2)), MUD[0], OUT, 3))
    parts.append(path("M%s %s Q%s %s %s %s" % (fmt(face - 20), fmt(g + 2), fmt(face + 4),
                                              fmt(g), fmt(face + 12), fmt(g + 10)),
                      "none", GROUND["earth"][3], 2.5))
    parts.append(path("M%s %s q4 8 12 6 q-2 8 8 10" % (fmt(face - 14), fmt(g + 10)), "none",
                      MUD[1], 2.5))
    for x, height, bend in [(face - 16, 46, -6), (face - 4, 38, 4), (face + 8, 44, 6),
                            (face - 24, 30, -4)]:
        parts.append(blade((x, g + 4), (x + bend * 1.2, g + 4 - height), bend, 8,
                           TEAL[1] if x < face - 10 else TEAL[0]))
    parts.append(path("M%s %s l4 -10 l3 10 l5 -7 l2 7 Z" % (fmt(face - 34), fmt(g + 1)),
                      GROUND["cap"][0], OUT, 2))
    parts.append(ellipse(face - 4 + 3, g - 30, 5, 12, CATTAIL[0], OUT, 2.5,
                         ' transform="rotate(12 %s %s)"' % (fmt(face - 1), fmt(g - 30))))
    parts.append(line([(face - 1, g - 40), (face + 1, g - 50)], OUT, 2))
    body = "\n".join(parts)
    if not right:
        body = '<g transform="translate(%d 0) scale(-1 1)">%s</g>' % (BANK_W, body)
    return svg(BANK_W, BANK_H, body)


def broad_leaves(w, h, leaves):
    """Broad dark leaves on stems rising from the bottom edge, drawn over the play layer;
    leaves are (angle in degrees, stem length, leaf length)."""
    green, shade, light = DARK_LEAF
    bx, by = w / 2, h
    parts = []
    for ang, stem, size in leaves:
        a = math.radians(ang)
        sx, sy = bx + stem * math.cos(a), by + stem * math.sin(a)
        parts.append(tube([(bx + (sx - bx) * 0.1, by), (sx, sy)], 5, shade, 2.5))
        tx, ty = sx + size * math.cos(a), sy + size * math.sin(a)
        nx, ny = -math.sin(a), math.cos(a)
        wide = size * 0.42
        d = "M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s Z" % (
            fmt(sx), fmt(sy), fmt(sx + nx * wide), fmt(sy + ny * wide),
            fmt(tx + nx * wide * 0.5 - (tx - sx) * 0.1),
            fmt(ty + ny * wide * 0.5 - (ty - sy) * 0.1), fmt(tx), fmt(ty),
            fmt(tx - nx * wide * 0.5 - (tx - sx) * 0.1),
            fmt(ty - ny * wide * 0.5 - (ty - sy) * 0.1),
            fmt(sx - nx * wide), fmt(sy - ny * wide), fmt(sx), fmt(sy))
        parts.append(path(d, green if ang > 250 else shade, OUT, 3))
        parts.append(line([(sx, sy), (tx - (tx - sx) * 0.1, ty - (ty - sy) * 0.1)], light, 2))
        for k in (0.3, 0.55):
            mx, my = sx + (tx - sx) * k, sy + (ty - sy) * k
            parts.append(line([(mx, my), (mx + nx * wide * 0.5 + (tx - sx) * 0.12,
                                          my + ny * wide * 0.5 + (ty - sy) * 0.12)], light, 1.5))
    return svg(w, h, "\n".join(parts))


def pictures():
    out = ground_set(FOLDER, GROUND)
    out["Graficos/Fondos/Laguna/Cielo.svg"] = sky(*SKY)
    for name, (w, h, circles) in CLOUDS.items():
        out["%s/%s.svg" % (FOLDER, name)] = cloud(w, h, circles, CLOUD)
    out[FOLDER + "/Montanas1.svg"] = mountains([(130, 80, 120), (360, 120, 140)], MOUNTAINS,
                                               None)
    out[FOLDER + "/Montanas2.svg"] = mountains([(110, 130, 100), (280, 60, 170),
                                                (420, 140, 90)], MOUNTAINS, None)
    out[FOLDER + "/Colinas1.svg"] = hills([(130, 60, 110), (390, 40, 100)],
                                          [(100, 34), (150, 28), (380, 30), (420, 24)],
                                          HILLS, palm_silhouette, pinned=True)
    out[FOLDER + "/Colinas2.svg"] = hills([(240, 80, 140), (470, 18, 50)],
                                          [(200, 30), (260, 36), (300, 26)], HILLS,
                                          palm_silhouette, pinned=True)
    out[FOLDER + "/Juncos1.svg"] = reeds(110, 150, [(-40, 120, -10), (-18, 140, 6),
                                                    (0, 110, -4), (20, 136, 8), (40, 96, 12),
                                                    (-30, 80, -6)])
    out[FOLDER + "/Juncos2.svg"] = reeds(70, 100, [(-22, 84, -8), (0, 92, 4), (20, 70, 10),
                                                   (-8, 56, -4)])
    out[FOLDER + "/Nenufar1.svg"] = lily_pad(72, 28, False)
    out[FOLDER + "/Nenufar2.svg"] = lily_pad(88, 52, True)
    out[FOLDER + "/RocaMojada1.svg"] = wet_rocks(140, 80, [(52, 46, 68, True),
                                                            (108, 28, 38, False)])
    out[FOLDER + "/RocaMojada2.svg"] = wet_rocks(90, 50, [(44, 40, 42, False)])
    out[FOLDER + "/Palmera.svg"] = palm(320, 400, 50)
    out[FOLDER + "/Manglar.svg"] = mangrove(280, 360)
    out[FOLDER + "/TroncoMusgo.svg"] = mossy_log(200, 60)
    out[FOLDER + "/OrillaIzq.svg"] = bank(False)
    out[FOLDER + "/OrillaDer.svg"] = bank(True)
    out[FOLDER + "/HojasFrente1.svg"] = broad_leaves(260, 220, [(235, 40, 120), (270, 70, 110),
                                                                (305, 30, 120)])
    out[FOLDER + "/HojasFrente2.svg"] = broad_leaves(200, 170, [(250, 30, 100), (290, 50, 90)])
    return out


def main():
    write_outputs(__file__, pictures(), sys.argv[1])


if __name__ == "__main__":
    main()
