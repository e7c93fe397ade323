"""Draws the scenery of the valley as SVG: the sky, the parallax strips behind the play layer,
the ground pieces that dress a floor profile, decor that stands on the ground, foreground
leaves, and the small markers a map editor shows for invisible placements.

Usage: gen_scenery.py OUT_DIR
Writes the files that gen_scenery.outputs lists, below OUT_DIR.

Ground pieces share one geometry so that maps can match their floor profile to them exactly:
the walkable grass line lies GROUND_TOP pixels below a piece's top edge (slopes: at their high
end) and the earth goes on GROUND_DEPTH pixels below it; every width is a multiple of 64 and
every pattern along the grass repeats every 64 pixels, so pieces join in any order. Edge pieces
have their cliff face on the picture's outer edge, which is where the profile's wall stands.
Beds (under water or quicksand) have sand instead of grass; plain earth goes under pieces whose
bottom the view could reach. The low rock's flat top is its grass line, ROCK_HEIGHT above the
ground's, with its walls 8 pixels in from the picture's sides.
Strips of the far layers (mountains, hills, the far meadow) meet their neighbours at one shared
edge height. Farther layers are paler and bluer and have softer outlines. Decor that stands on
the ground has its base on the picture's bottom edge.
"""
import math
import os
import sys

from rig import PALETTE as P, circle, fmt, path, polygon, svg

GROUND_TOP = 16
GROUND_DEPTH = 368
SLOPE_RISE = 128
ROCK_HEIGHT = 56  # the low rock the hero hops over stands this far above the grass line

OUT = P["outline"]
EARTH = "#a8693a"
EARTH_SHADE = "#84502a"
EARTH_DARK = "#6a3e20"
EARTH_LIGHT = "#c98d56"
SKY_TOP = "#4aa3e8"
SKY_LOW = "#c4ecfc"


def rect(x, y, w, h, fill, extra=""):
    return '<rect x="%s" y="%s" width="%s" height="%s" fill="%s"%s/>' % (
        fmt(x), fmt(y), fmt(w), fmt(h), fill, extra)


def ellipse(cx, cy, rx, ry, fill, stroke=None, width=3, extra=""):
    s = ' stroke="%s" stroke-width="%s"' % (stroke, fmt(width)) if stroke else ""
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"%s%s/>' % (
        fmt(cx), fmt(cy), fmt(rx), fmt(ry), fill, s, extra)


def line(points, stroke, width, extra=""):
    return path("M" + " L".join("%s %s" % (fmt(x), fmt(y)) for x, y in points), "none",
                stroke, width, extra)


def puffs(circles, fill, stroke, width):
    """Overlapping circles with one outline round the whole group: outlines first, fills over."""
    under = "".join(circle(x, y, r + width / 2, stroke) for x, y, r in circles)
    over = "".join(circle(x, y, r, fill) for x, y, r in circles)
    return under + over


def clip(name, d):
    return '<clipPath id="%s"><path d="%s"/></clipPath>' % (name, d)


# --- Sky, clouds, far strips ----------------------------------------------------------------

SKY_W, SKY_H = 640, 800


def sky(top=SKY_TOP, low=SKY_LOW):
    # Deep blue at the top (the map's background colour), pale near the horizon; the lowest
    # rows stay pale, as the hills cover them.
    body = ('<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="%s"/><stop offset="0.18" stop-color="%s"/>'
            '<stop offset="0.72" stop-color="%s"/><stop offset="1" stop-color="%s"/>'
            '</linearGradient></defs>' % (top, top, low, low))
    body += rect(0, 0, SKY_W, SKY_H, "url(#g)")
    return svg(SKY_W, SKY_H, body)


CLOUDS = {
    "Nube1": (230, 100, [(60, 62, 30), (105, 48, 40), (155, 58, 32), (190, 70, 22),
                         (35, 75, 18)]),
    "Nube2": (170, 80, [(50, 50, 26), (92, 40, 32), (130, 54, 22)]),
    "Nube3": (300, 110, [(55, 72, 28), (100, 55, 38), (150, 45, 44), (205, 58, 36),
                         (255, 74, 24)]),
}


CLOUD_COLOURS = ("#ffffff", "#8fc3e6", "#e0f0fa")  # fill, rim, shade


def cloud(w, h, circles, colours=CLOUD_COLOURS):
    white, soft, shade = colours
    parts = [puffs(circles, white, soft, 4)]
    for x, y, r in circles:
        parts.append(path("M%s %s A%s %s 0 0 1 %s %s A%s %s 0 0 0 %s %s Z" % (
            fmt(x + r), fmt(y), fmt(r), fmt(r), fmt(x - r * 0.3), fmt(y + r * 0.95),
            fmt(r * 1.2), fmt(r * 1.2), fmt(x + r), fmt(y)), shade))
    for x, y, r in circles[:3]:
        parts.append(path("M%s %s A%s %s 0 0 1 %s %s" % (
            fmt(x - r * 0.6), fmt(y - r * 0.2), fmt(r * 0.7), fmt(r * 0.7), fmt(x - r * 0.1),
            fmt(y - r * 0.68)), "none", white, 4))
    return svg(w, h, "\n".join(parts))


STRIP_W = 512
MOUNTAIN_H = 400
MOUNTAIN_EDGE = 230  # the ridge height where two mountain strips meet


MOUNTAIN_COLOURS = ("#8fbcc4", "#76a4b0", "#b8dbe0", "#5d8794")  # fill, shade, light, rim


def mountains(peaks, colours=MOUNTAIN_COLOURS, snow="#f4fbfd"):
    """A mountain strip: the upper envelope of its peaks, snow caps (unless snow is None), a
    shaded right flank."""
    fill, shade, light, rim = colours

    def ridge_y(x):
        y = MOUNTAIN_EDGE
        for px, py, half in peaks:
            y = min(y, py + (MOUNTAIN_EDGE - py) * abs(x - px) / half)
        return y

    xs = sorted(set(list(range(0, STRIP_W + 1, 8)) + [px for px, _, _ in peaks]))
    ridge = [(x, ridge_y(x)) for x in xs]
    body = polygon(ridge + [(STRIP_W, MOUNTAIN_H), (0, MOUNTAIN_H)])
    parts = ['<defs>%s</defs>' % clip("c", body), path(body, fill), '<g clip-path="url(#c)">']
    for px, py, half in peaks:
        parts.append(path(polygon([(px, py), (px + half, MOUNTAIN_EDGE),
                                   (px + half * 0.4, MOUNTAIN_H), (px, MOUNTAIN_H)]), shade))
        k = 0.26
        snow_y = py + (MOUNTAIN_EDGE - py) * k
        if snow:
            parts.append(path(polygon([(px, py), (px + half * k, snow_y),
                                       (px + half * 0.12, snow_y - 6), (px, snow_y + 4),
                                       (px - half * 0.12, snow_y - 6), (px - half * k, snow_y)]),
                              snow, rim, 2))
        parts.append(line([(px - half * 0.5, py + (MOUNTAIN_EDGE - py) * 0.5),
                           (px - half * 0.3, py + (MOUNTAIN_EDGE - py) * 0.3)], light, 3))
    parts.append('</g>')
    parts.append(line(ridge, rim, 2.5))
    return svg(STRIP_W, MOUNTAIN_H, "\n".join(parts))


HILL_H = 440
HILL_EDGE = 120


HILL_COLOURS = ("#8ccf66", "#74b652", "#b4e68e", "#4f8a3c", "#6aa84a")  # fill, shade, light,
# rim, the fold's line


def round_tree(tx, ty, size, colours):
    """A far tree of the hills: a short trunk under three puffs of leaves."""
    light, rim = colours[2], colours[3]
    return "\n".join([line([(tx, ty), (tx, ty - size * 0.5)], "#6f5a3a", 4),
                    puffs([(tx - size * 0.3, ty - size * 0.7, size * 0.32),
                           (tx + size * 0.3, ty - size * 0.65, size * 0.3),
                           (tx, ty - size * 0.95, size * 0.36)], "#5fae45", rim, 2),
                    circle(tx - size * 0.12, ty - size * 1.08, size * 0.12, light)])


def hills(bumps, trees, colours=HILL_COLOURS, tree=round_tree, pinned=False):
    """A hill strip: gaussian bumps over one edge height, a darker fold, trees drawn by tree(x,
    y, size, colours) on the ridge. The bumps' tails still lift the strip's sides a little;
    pinned leans the ridge and flattens it over the last 64 pixels, so that both sides lie
    exactly on HILL_EDGE and meet their neighbours without a kink."""
    fill, shade, light, rim, fold_rim = colours

    def lift(x):
        return sum(bh * math.exp(-((x - bx) / bw) ** 2) for bx, bh, bw in bumps)
    pts = []
    for i in range(STRIP_W // 8 + 1):
        x = i * 8
        y = HILL_EDGE
        for bx, bh, bw in bumps:
            y -= bh * math.exp(-((x - bx) / bw) ** 2)
        if pinned:
            lean = lift(0) + (lift(STRIP_W) - lift(0)) * x / STRIP_W
            ease = [min(1.0, d / 64.0) for d in (x, STRIP_W - x)]
            window = (ease[0] * ease[0] * (3 - 2 * ease[0]) *
                      ease[1] * ease[1] * (3 - 2 * ease[1]))
            y = HILL_EDGE - (lift(x) - lean) * window
        pts.append((x, y))
    parts = [path(polygon(pts + [(STRIP_W, HILL_H), (0, HILL_H)]), fill)]
    # A lower, darker fold of land across the strip, joining at the same heights on both edges.
    fold = [(x, HILL_EDGE + 120 + 18 * math.sin(2 * math.pi * x / STRIP_W * 2))
            for x in range(0, STRIP_W + 1, 16)]
    parts.append(path(polygon(fold + [(STRIP_W, HILL_H), (0, HILL_H)]), shade))
    parts.append(line(fold, fold_rim, 2))
    for tx, size in trees:
        ty = min(y for x, y in pts if abs(x - tx) < 8) + 6
        parts.append(tree(tx, ty, size, colours))
    parts.append(line(pts, rim, 2.5))
    parts.append(line([(x, y + 4) for x, y in pts if 40 < x < STRIP_W - 40][::2], light, 2,
                      ' opacity="0.8"'))
    return svg(STRIP_W, HILL_H, "\n".join(parts))


# --- Trees and bushes behind the play layer ---------------------------------------------------

def tree_fern(w, h, tone):
    """A tall tree fern: a scaly trunk under a crown of arching fronds."""
    green, shade, light = tone
    cx = w / 2
    top = 90
    parts = [path("M%s %s C%s %s %s %s %s %s L%s %s C%s %s %s %s %s %s Z" % (
        fmt(cx - 18), fmt(h), fmt(cx - 12), fmt(h * 0.6), fmt(cx - 20), fmt(top + 60),
        fmt(cx - 10), fmt(top), fmt(cx + 10), fmt(top), fmt(cx + 4), fmt(top + 60),
        fmt(cx + 12), fmt(h * 0.6), fmt(cx + 20), fmt(h)), "#8a5a30", OUT, 3)]
    parts.append(path("M%s %s C%s %s %s %s %s %s" % (fmt(cx + 6), fmt(top + 10), fmt(cx + 2),
                                                     fmt(top + 70), fmt(cx + 10), fmt(h * 0.6),
                                                     fmt(cx + 12), fmt(h - 2)),
                      "none", "#6a4224", 6))
    for y in range(top + 30, h - 10, 24):
        parts.append(path("M%s %s q10 7 20 0" % (fmt(cx - 12), fmt(y)), "none", "#6a4224", 2))
    for ang, length in [(200, 120), (340, 120), (225, 125), (315, 125), (250, 95),
                        (290, 95), (270, 70)]:
        a = math.radians(ang)
        tip = (cx + length * math.cos(a), top + 45 + length * 0.25 * abs(math.cos(a)))
        ctrl = (cx + length * 0.55 * math.cos(a), top - 35 - length * 0.35 * abs(math.sin(a)))
        fill = shade if ang in (250, 290, 270) else green
        parts.append(frond((cx, top), ctrl, tip, 15, fill, light))
    return svg(w, h, "\n".join(parts))


def giant_mushroom(w, h, cap, cap_shade, stem):
    cx = w / 2
    cap_h = h * 0.42
    parts = [path("M%s %s C%s %s %s %s %s %s L%s %s C%s %s %s %s %s %s Z" % (
        fmt(cx - 22), fmt(h), fmt(cx - 16), fmt(h * 0.7), fmt(cx - 22), fmt(cap_h + 10),
        fmt(cx - 14), fmt(cap_h - 4), fmt(cx + 14), fmt(cap_h - 4), fmt(cx + 22),
        fmt(cap_h + 10), fmt(cx + 18), fmt(h * 0.7), fmt(cx + 24), fmt(h)), stem, OUT, 3)]
    parts.append(path("M%s %s C%s %s %s %s %s %s" % (fmt(cx + 10), fmt(cap_h + 6),
                                                     fmt(cx + 16), fmt(h * 0.6), fmt(cx + 12),
                                                     fmt(h * 0.8), fmt(cx + 18), fmt(h - 2)),
                      "none", "#d9c49a", 5))
    r = w / 2 - 4
    parts.append(path("M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s Q%s %s %s %s Z" % (
        fmt(cx - r), fmt(cap_h), fmt(cx - r), fmt(cap_h * 0.25), fmt(cx - r * 0.4), fmt(6),
        fmt(cx), fmt(6), fmt(cx + r * 0.4), fmt(6), fmt(cx + r), fmt(cap_h * 0.25),
        fmt(cx + r), fmt(cap_h), fmt(cx), fmt(cap_h + 18), fmt(cx - r), fmt(cap_h)),
        cap, OUT, 3))
    parts.append(path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (
        fmt(cx + r * 0.2), fmt(cap_h + 10), fmt(cx + r * 0.8), fmt(cap_h + 4), fmt(cx + r - 2),
        fmt(cap_h - 2), fmt(cx + r - 4), fmt(cap_h * 0.5), fmt(cx + r * 0.2), fmt(cap_h + 10)),
        cap_shade))
    parts.append(path("M%s %s Q%s %s %s %s" % (fmt(cx - r * 0.8), fmt(cap_h * 0.5),
                                              fmt(cx - r * 0.6), fmt(14), fmt(cx - 4), fmt(12)),
                      "none", "#ffffff", 4, ' opacity="0.55"'))
    for sx, sy, sr in [(-0.45, 0.45, 0.13), (0.1, 0.3, 0.1), (0.5, 0.55, 0.09),
                       (-0.1, 0.7, 0.08), (-0.7, 0.8, 0.06)]:
        parts.append(ellipse(cx + sx * r, sy * cap_h, sr * r * 1.2, sr * r, P["cream"],
                             OUT, 2))
    return svg(w, h, "\n".join(parts))


def bush(w, h, lumps, tone, width=3):
    green, shade, light = tone
    base = h - 4
    circles = [(x, base - r * 0.8, r) for x, r in lumps]
    parts = [puffs(circles, green, OUT, width)]
    parts.append(rect(lumps[0][0], base - 12, lumps[-1][0] - lumps[0][0], 12, green))
    parts.append(line([(lumps[0][0] - lumps[0][1] * 0.8, base), (lumps[-1][0] + lumps[-1][1] *
                                                                  0.8, base)], OUT, width))
    for x, r in lumps:
        parts.append(path("M%s %s A%s %s 0 0 0 %s %s" % (fmt(x + r * 0.7), fmt(base - r * 1.2),
                                                         fmt(r), fmt(r), fmt(x - r * 0.1),
                                                         fmt(base - r * 0.05)), shade, None))
        parts.append(path("M%s %s A%s %s 0 0 1 %s %s" % (fmt(x - r * 0.6), fmt(base - r * 0.9),
                                                         fmt(r * 0.8), fmt(r * 0.8),
                                                         fmt(x), fmt(base - r * 1.55)),
                          "none", light, 3))
    return svg(w, h, "\n".join(parts))


def frond(base, ctrl, tip, width, fill, light, outline_width=2.5):
    """One fern frond along a quadratic curve: a tapering blade with toothed edges (its
    leaflets) and a light midrib."""
    def at(t):
        return ((1 - t) ** 2 * base[0] + 2 * (1 - t) * t * ctrl[0] + t * t * tip[0],
                (1 - t) ** 2 * base[1] + 2 * (1 - t) * t * ctrl[1] + t * t * tip[1])
    n = 24
    left, right = [], []
    for i in range(n + 1):
        t = i / float(n)
        x, y = at(t)
        x2, y2 = at(min(1.0, t + 0.01))
        x1, y1 = at(max(0.0, t - 0.01))
        dx, dy = x2 - x1, y2 - y1
        length = math.hypot(dx, dy) or 1.0
        nx, ny = -dy / length, dx / length
        wide = width * math.sin(math.pi * min(1.0, 0.15 + t)) * (1.45 if i % 2 else 0.45)
        if i == 0 or i == n:
            wide = 0
        # Teeth lean toward the tip.
        lean = 0.35 * wide
        left.append((x + nx * wide + dx / length * lean, y + ny * wide + dy / length * lean))
        right.append((x - nx * wide + dx / length * lean, y - ny * wide + dy / length * lean))
    parts = [path(polygon(left + right[::-1]), fill, OUT, outline_width)]
    parts.append(path("M%s %s Q%s %s %s %s" % (fmt(base[0]), fmt(base[1]), fmt(ctrl[0]),
                                              fmt(ctrl[1]), fmt(tip[0]), fmt(tip[1])),
                      "none", light, 2))
    return "\n".join(parts)


def fern_clump(w, h, tone, fronds):
    """Ferns growing from one spot, base on the picture's bottom edge; fronds are given as
    (angle in degrees, length), 180 pointing left, 270 up, 360 right."""
    green, shade, light = tone
    bx, by = w / 2, h - 3
    parts = []
    order = sorted(range(len(fronds)), key=lambda k: -abs(fronds[k][0] - 270))
    for k in order:
        ang, length = fronds[k]
        a = math.radians(ang)
        tip = (bx + length * math.cos(a), by + length * math.sin(a) * 0.55)
        ctrl = (bx + length * 0.35 * math.cos(a), by - length * 0.95)
        fill = shade if abs(ang - 270) > 50 else green
        parts.append(frond((bx, by), ctrl, tip, length * 0.13, fill, light))
    return svg(w, h, "\n".join(parts))


# --- Ground pieces --------------------------------------------------------------------------

PIECE_H = GROUND_TOP + GROUND_DEPTH
SLOPE_H = GROUND_TOP + SLOPE_RISE + GROUND_DEPTH


def surface_y(x0, y0, x1, y1, x):
    return y0 + (y1 - y0) * (x - x0) / (x1 - x0)


SAND = ("#dcb46c", "#b98d48", "#f2d79a")

# The colours of a set's ground pieces. The valley's are the defaults; another chapter's set
# passes its own to the functions below and keeps their geometry.
VALLEY_GROUND = {
    "earth": (EARTH, EARTH_SHADE, EARTH_DARK, EARTH_LIGHT),  # fill, shade, dark, light
    "cap": (P["green"], P["green_shade"], P["green_light"]),  # the grass along the walk line
    "sand": SAND,  # the beds' top
    "stone": (P["stone"], P["stone_shade"], P["stone_light"]),  # pebbles, rocks, walls
    "meadow": ("#72bd4f", "#62a944", "#a6dc82", "#4f8a3c"),  # fill, shade, light, rim
}


def sand_band(w, top_at, ground=VALLEY_GROUND):
    """The sandy top of a bed under water or quicksand: no grass, a light rim."""
    sand = ground["sand"]
    band = 18
    upper = [(x, top_at(x)) for x in range(0, w + 1, 8)]
    lower = [(x, top_at(x) + band + 3 * math.cos(2 * math.pi * x / 64))
             for x in range(w, -1, -8)]
    return "\n".join([path(polygon(upper + lower), sand[0]),
                      line(lower[::-1], sand[1], 3),
                      line([(x, top_at(x) + 4) for x in range(0, w + 1, 8)], sand[2], 3),
                      line(upper, OUT, 3)])


def grass_band(w, top_at, cut_left=False, cut_right=False, ground=VALLEY_GROUND):
    """The grass cap along the grass line top_at(x): a band with scalloped lower edge, its
    outline exactly on the line, a light stroke just under it and tufts every 64 pixels."""
    green, green_shade, green_light = ground["cap"]
    band = 24
    upper = [(x, top_at(x)) for x in range(0, w + 1, 4)]
    lower = []
    for x in range(w, -1, -4):
        lower.append((x, top_at(x) + band - 6 + 6 * math.cos(2 * math.pi * x / 32)))
    parts = [path(polygon(upper + lower), green)]
    shade = []
    for x in range(w, -1, -4):
        shade.append((x, top_at(x) + band - 12 + 6 * math.cos(2 * math.pi * x / 32)))
    parts.append(path(polygon([(x, y) for x, y in reversed(shade)] + lower), green_shade))
    parts.append(line(lower[::-1], OUT, 2.5))
    start = 8 if cut_left else 0
    end = w - 8 if cut_right else w
    parts.append(line([(x, top_at(x) + 4) for x in range(start, end + 1, 4)], green_light,
                      3))
    parts.append(line([(x, top_at(x)) for x in range(0, w + 1, 4)], OUT, 3))
    for k in range(w // 64):
        x = 64 * k + 40
        y = top_at(x)
        parts.append(path("M%s %s l3 -9 l3 9 l4 -6 l2 6 Z" % (fmt(x - 6), fmt(y + 1)),
                          green, OUT, 2))
    return "\n".join(parts)


def earth_details(w, top_at, bottom, seed, ground=VALLEY_GROUND):
    """Pebbles and darker strata inside the earth, kept off the piece's side edges."""
    stone, _, stone_light = ground["stone"]
    earth_shade = ground["earth"][1]
    parts = []
    for i, (fx, fy, r) in enumerate([(0.2, 90, 9), (0.62, 150, 12), (0.4, 240, 7),
                                     (0.8, 300, 10), (0.15, 330, 8), (0.55, 60, 6)]):
        x = 16 + ((fx + 0.37 * seed) % 1.0) * (w - 32)
        y = top_at(x) + fy
        if y + r + 4 > bottom or w < 64 and i % 2:
            continue
        parts.append(ellipse(x, y, r * 1.3, r, stone, OUT, 2))
        parts.append(ellipse(x - r * 0.35, y - r * 0.35, r * 0.45, r * 0.3, stone_light))
    for k in range(w // 64):
        x = 64 * k + 12
        y = top_at(x) + 120 + 40 * ((k + seed) % 3)
        parts.append(path("M%s %s q20 -6 40 0" % (fmt(x), fmt(y)), "none", earth_shade, 3))
    return "\n".join(parts)


def ground_piece(w, top_at, h, seed, left_cliff=False, right_cliff=False, sand=False,
                 ground=VALLEY_GROUND):
    """Earth under the grass line top_at(x); the outer side is a cliff face when asked."""
    earth, earth_shade, earth_dark, earth_light = ground["earth"]
    green, green_shade, _ = ground["cap"]
    corner = 7
    outline = []
    xs = list(range(0, w + 1, 4))
    if left_cliff:
        outline.append((1.5, h))
        outline.append((1.5, top_at(0) + corner))
        outline.append((1.5 + corner * 0.4, top_at(0) + corner * 0.4))
        outline.append((corner, top_at(corner)))
        xs = [x for x in xs if x > corner]
    else:
        outline.append((0, h))
    for x in xs:
        if right_cliff and x > w - corner:
            break
        outline.append((x, top_at(x)))
    if right_cliff:
        outline.append((w - corner, top_at(w - corner)))
        outline.append((w - 1.5 - corner * 0.4, top_at(w) + corner * 0.4))
        outline.append((w - 1.5, top_at(w) + corner))
        outline.append((w - 1.5, h))
    else:
        outline.append((w, h))
    body = polygon(outline)
    parts = ['<defs>%s</defs>' % clip("c", body)]
    parts.append(path(body, earth))
    # The shade of the grass falls on the earth just under it; the lower earth is darker.
    parts.append('<g clip-path="url(#c)">')
    parts.append(path(polygon([(x, top_at(x) + 22) for x in range(0, w + 1, 8)] +
                              [(x, top_at(x) + 40) for x in range(w, -1, -8)]), earth_shade))
    parts.append(path(polygon([(x, top_at(x) + 230) for x in range(0, w + 1, 8)] +
                              [(w, h), (0, h)]), earth_shade))
    parts.append(earth_details(w, top_at, h, seed, ground))
    if left_cliff:
        parts.append(rect(1.5, top_at(0), 10, h, earth_light, ' opacity="0.7"'))
    if right_cliff:
        parts.append(rect(w - 14, top_at(w), 14, h, earth_dark, ' opacity="0.6"'))
    if sand:
        parts.append(sand_band(w, top_at, ground))
    else:
        parts.append(grass_band(w, top_at, left_cliff, right_cliff, ground))
    parts.append('</g>')
    if left_cliff:
        parts.append(line([(1.5, h), (1.5, top_at(0) + corner)], OUT, 3))
        parts.append(path("M4 %s q6 10 2 22 q8 -6 10 4 q4 -8 10 -2 L12 %s Z" % (
            fmt(top_at(0) + 2), fmt(top_at(0) + 2)), green, OUT, 2))
    if right_cliff:
        parts.append(line([(w - 1.5, h), (w - 1.5, top_at(w) + corner)], OUT, 3))
        parts.append(path("M%s %s q-6 10 -2 22 q-8 -6 -10 4 q-4 -8 -10 -2 L%s %s Z" % (
            fmt(w - 4), fmt(top_at(w) + 2), fmt(w - 12), fmt(top_at(w) + 2)),
            green_shade, OUT, 2))
    return svg(w, h, "\n".join(parts))


def flat(w, seed, ground=VALLEY_GROUND, **cliffs):
    return ground_piece(w, lambda x: GROUND_TOP, PIECE_H, seed, ground=ground, **cliffs)


def slope(rising, ground=VALLEY_GROUND):
    if rising:
        top_at = lambda x: GROUND_TOP + SLOPE_RISE * (1 - x / 256.0)
    else:
        top_at = lambda x: GROUND_TOP + SLOPE_RISE * x / 256.0
    return ground_piece(256, top_at, SLOPE_H, 2 if rising else 3, ground=ground)


def meadow(ground=VALLEY_GROUND):
    """The far meadow the bushes stand on, seen through gaps and beside high ground: its top
    line lies GROUND_TOP below the picture's top edge; strips join side by side."""
    fill, shade, light, rim = ground["meadow"]
    w, h = STRIP_W, 240
    top = [(x, GROUND_TOP + 3 * math.sin(2 * math.pi * x / 128)) for x in range(0, w + 1, 8)]
    parts = [path(polygon(top + [(w, h), (0, h)]), fill),
             path(polygon([(x, y + 60 + 6 * math.sin(2 * math.pi * x / 256)) for x, y in top] +
                          [(w, h), (0, h)]), shade),
             line([(x, y + 4) for x, y in top], light, 3),
             line(top, rim, 2.5)]
    for k in range(w // 64):
        x = 64 * k + 24
        parts.append(path("M%s %s l3 -8 l3 8 l4 -5 l2 5 Z" % (fmt(x), fmt(top[x // 8][1] + 1)),
                          fill, rim, 1.5))
    return svg(w, h, "\n".join(parts))


def earth(w, ground=VALLEY_GROUND):
    """Plain deep earth under the ground pieces, for where the view reaches lower than they do;
    it repeats in both directions."""
    _, earth_shade, earth_dark, _ = ground["earth"]
    stone, stone_shade, _ = ground["stone"]
    h = 256
    parts = [rect(0, 0, w, h, earth_shade)]
    for fx, fy, r in [(0.3, 60, 8), (0.7, 170, 10), (0.5, 230, 6)][:3 if w > 64 else 2]:
        x = 16 + fx * (w - 32)
        parts.append(ellipse(x, fy, r * 1.3, r, stone_shade, OUT, 2))
        parts.append(ellipse(x - r * 0.35, fy - r * 0.35, r * 0.45, r * 0.3, stone))
    parts.append(path("M%s 120 q20 -6 40 0" % fmt(w / 2 - 20), "none", earth_dark, 3))
    return svg(w, h, "\n".join(parts))


def low_rock(ground=VALLEY_GROUND):
    """The boulder the hero hops over: a flat top on the grass line raised ROCK_HEIGHT, its walls
    8 pixels in from the picture's sides, and its foot sunk into the grass."""
    stone, stone_shade, stone_light = ground["stone"]
    green = ground["cap"][0]
    w, h = 128, GROUND_TOP + ROCK_HEIGHT + 18
    top = GROUND_TOP
    base = GROUND_TOP + ROCK_HEIGHT
    body = ("M8 %s L8 %s Q8 %s 16 %s L112 %s Q120 %s 120 %s L120 %s "
            "Q126 %s 124 %s L4 %s Q2 %s 8 %s Z" % (
                fmt(base + 6), fmt(top + 8), fmt(top), fmt(top), fmt(top), fmt(top),
                fmt(top + 8), fmt(base + 6), fmt(base + 10), fmt(h - 4), fmt(h - 4),
                fmt(base + 10), fmt(base + 6)))
    parts = [path(body, stone, OUT, 3)]
    parts.append(path("M84 %s L118 %s L118 %s Q118 %s 110 %s L60 %s Z" % (
        fmt(top + 20), fmt(top + 14), fmt(base + 6), fmt(h - 6), fmt(h - 6), fmt(h - 6)),
        stone_shade))
    parts.append(path("M14 %s Q14 %s 22 %s L70 %s" % (fmt(base - 4), fmt(top + 6),
                                                     fmt(top + 5), fmt(top + 5)),
                      "none", stone_light, 4))
    parts.append(path("M40 %s l10 14 l-4 12 M78 %s l-6 10" % (fmt(top + 18), fmt(top + 30)),
                      "none", stone_shade, 3))
    # Moss on the top and tufts of grass round the foot.
    parts.append(path("M26 %s q16 -6 34 0 q-4 6 -10 3 q-8 6 -14 0 q-6 4 -10 -3 Z" % fmt(top + 1),
                      green, OUT, 2))
    for x in (6, 116):
        parts.append(path("M%s %s l4 -12 l3 12 l5 -9 l2 9 Z" % (fmt(x - 6), fmt(h - 4)),
                          green, OUT, 2))
    return svg(w, h, "\n".join(parts))


def rock_wall(top_piece, ground=VALLEY_GROUND):
    """A tall rock face closing the valley, 128 wide; its right side is the wall. The body
    repeats downwards; the top piece has a rounded, mossy crown."""
    w, h = 128, (256 if top_piece else 512)
    stone, shade, light = ground["stone"]
    green, _, green_light = ground["cap"]
    parts = []
    if top_piece:
        outline = "M0 %s L0 70 Q10 24 60 18 Q110 14 126.5 56 L126.5 %s Z" % (fmt(h), fmt(h))
    else:
        outline = "M0 %s L0 0 L126.5 0 L126.5 %s Z" % (fmt(h), fmt(h))
    parts.append('<defs>%s</defs>' % clip("c", outline))
    parts.append(path(outline, stone))
    parts.append('<g clip-path="url(#c)">')
    parts.append(rect(96, 0, 32, h, shade))
    for k in range(h // 64):
        y = 64 * k + 20
        parts.append(path("M0 %s q30 -8 64 4 q30 10 64 -2" % fmt(y), "none", shade, 3))
        parts.append(ellipse(30 + 40 * (k % 2), y + 26, 16, 10, light, None, 0,
                             ' opacity="0.5"'))
    if top_piece:
        parts.append(path("M0 70 Q10 24 60 18 Q110 14 128 56 L128 80 Q90 50 50 62 Q20 70 0 90 Z",
                          green, OUT, 2.5))
        parts.append(path("M10 60 Q24 32 60 28", "none", green_light, 3))
    parts.append('</g>')
    parts.append(line([(126.5, 56 if top_piece else 0), (126.5, h)], OUT, 3))
    if top_piece:
        parts.append(path("M0 70 Q10 24 60 18 Q110 14 126.5 56", "none", OUT, 3))
    return svg(w, h, "\n".join(parts))


# --- Decor on the ground --------------------------------------------------------------------

def nest():
    """Vorn's nest: a bowl of twigs with three eggs, its base on the picture's bottom edge."""
    w, h = 200, 100
    parts = []
    for cx, cy, tilt, spot in [(70, 46, -12, False), (132, 44, 10, True), (100, 40, 0, False)]:
        parts.append(ellipse(cx, cy, 20, 27, P["cream"], OUT, 3,
                             ' transform="rotate(%d %d %d)"' % (tilt, cx, cy)))
        parts.append(ellipse(cx - 6, cy - 10, 6, 9, "#ffffff", None, 0,
                             ' transform="rotate(%d %d %d)"' % (tilt, cx, cy)))
        if spot:
            parts.append(circle(cx + 6, cy + 4, 4, "#9be36a", OUT, 1.5))
            parts.append(circle(cx - 4, cy + 12, 3, "#9be36a", OUT, 1.5))
    parts.append(path("M8 56 Q100 44 192 56 Q186 90 150 95 L50 95 Q14 90 8 56 Z",
                      P["wood"], OUT, 3))
    parts.append(path("M100 95 L150 95 Q186 90 192 56 Q160 70 110 76 Z", P["wood_shade"]))
    for i in range(9):
        x = 20 + 20 * i
        parts.append(path("M%d %d q20 %d 44 %d" % (x - 10, 60 + (i % 3) * 9, 8 - 4 * (i % 2),
                                                   (i % 3) * 4 - 4),
                          "none", P["wood_shade"] if i % 2 else P["wood_light"], 3))
    for x, y, a in [(4, 52, -20), (176, 50, 25), (30, 84, 10), (160, 84, -15)]:
        parts.append(line([(x, y), (x + 22 * math.cos(math.radians(a)),
                                    y + 22 * math.sin(math.radians(a)))], OUT, 3))
    return svg(w, h, "\n".join(parts))


def flowers():
    w, h = 80, 48
    parts = []
    for x, top, colour in [(16, 14, P["red"]), (40, 6, P["sun"]), (62, 18, "#f0a6e0")]:
        parts.append(path("M%d %d Q%d %d %d %d" % (x, h - 4, x - 4, (h + top) // 2, x, top + 6),
                          "none", P["green_shade"], 3))
        for k in range(5):
            a = 2 * math.pi * k / 5
            parts.append(circle(x + 6 * math.sin(a), top + 6 - 6 * math.cos(a), 4.5, colour,
                                OUT, 1.5))
        parts.append(circle(x, top + 6, 3.5, P["cream"], OUT, 1.5))
    parts.append(path("M4 %d l6 -14 l4 14 l6 -10 l4 10 l8 -12 l4 12 Z" % (h - 3), P["green"],
                      OUT, 2))
    parts.append(path("M48 %d l6 -12 l4 12 l6 -14 l4 14 l6 -9 l3 9 Z" % (h - 3), P["green"],
                      OUT, 2))
    return svg(w, h, "\n".join(parts))


def grass_tuft():
    w, h = 64, 30
    d = "M4 27 l6 -16 l5 16 l6 -22 l6 22 l6 -18 l5 18 l7 -24 l5 24 l6 -14 l4 14 Z"
    parts = [path(d, P["green"], OUT, 2),
             path("M12 25 l3 -8 M26 25 l3 -12 M48 25 l3 -12", "none", P["green_light"], 2)]
    return svg(w, h, "\n".join(parts))


def pebbles():
    w, h = 76, 40
    parts = [ellipse(28, 24, 24, 15, P["stone"], OUT, 3),
             path("M30 36 Q50 34 50 20 Q46 34 28 38 Z", P["stone_shade"]),
             path("M10 22 Q14 12 28 10", "none", P["stone_light"], 3),
             ellipse(58, 30, 14, 9, P["stone"], OUT, 3),
             path("M46 29 Q50 22 58 21", "none", P["stone_light"], 2)]
    return svg(w, h, "\n".join(parts))


def signpost():
    w, h = 112, 120
    parts = [rect(48, 36, 14, h - 40, P["wood"], ' stroke="%s" stroke-width="3"' % OUT),
             rect(56, 38, 5, h - 44, P["wood_shade"]),
             path("M8 18 L80 18 L104 38 L80 58 L8 58 Z", P["wood"], OUT, 3),
             path("M8 48 L86 48 L80 58 L8 58 Z", P["wood_shade"]),
             line([(14, 24), (80, 24)], P["wood_light"], 3),
             path("M28 38 L62 38 M50 28 L64 38 L50 48", "none", OUT, 5),
             path("M34 %d q10 -12 20 -2 q10 -10 18 2 Z" % (h - 4), P["green"], OUT, 2)]
    return svg(w, h, "\n".join(parts))


def front_leaves(w, h, fronds):
    """Dark fern fronds rising from the bottom edge, drawn over the play layer."""
    tone = ("#2f6e22", "#245a1a", "#4f9a38")
    return fern_clump(w, h, tone, fronds)


# --- Editor markers of invisible placements -------------------------------------------------

def marker(kind):
    w = h = 48
    parts = [rect(3, 3, 42, 42, "#ffffff", ' rx="8" stroke="%s" stroke-width="3" '
                  'opacity="0.85"' % OUT)]
    if kind == "Dino":
        parts += [ellipse(24, 28, 12, 14, P["green"], OUT, 3), circle(28, 20, 4, "#ffffff",
                                                                        OUT, 2)]
    elif kind == "Texto":
        parts += [path("M10 12 L38 12 L38 30 L24 30 L16 38 L17 30 L10 30 Z", P["cream"], OUT,
                       2.5),
                  line([(15, 19), (33, 19)], OUT, 2), line([(15, 25), (28, 25)], OUT, 2)]
    elif kind == "Fin":
        parts += [line([(14, 40), (14, 8)], OUT, 3),
                  path("M15 9 L36 14 L15 22 Z", P["martian"], OUT, 2)]
    elif kind == "Ahogo":
        parts += [path("M8 22 q8 -8 16 0 q8 8 16 0 L40 40 L8 40 Z", "#3aa6c8", OUT, 2.5)]
    elif kind == "Resorte":
        parts += [rect(12, 10, 24, 6, P["red"], ' stroke="%s" stroke-width="2"' % OUT),
                  path("M14 18 L34 22 L14 26 L34 30 L14 34 L34 38", "none", OUT, 3)]
    elif kind == "Arena":
        parts += [path("M6 30 q18 -10 36 0 L42 42 L6 42 Z", "#d8b26a", OUT, 2.5),
                  circle(18, 34, 3, "#a8823a"), circle(30, 37, 2.5, "#a8823a")]
    return svg(w, h, "\n".join(parts))


# --- The list of pictures -------------------------------------------------------------------

LEAF_GREEN = (P["green"], P["green_shade"], P["green_light"])
FAR_GREEN = ("#7cc05a", "#66a84a", "#a8dc86")


def pictures():
    out = {"Graficos/Fondos/Valle/Cielo.svg": sky()}
    for name, (w, h, circles) in CLOUDS.items():
        out["Graficos/Escenario/%s.svg" % name] = cloud(w, h, circles)
    out["Graficos/Escenario/Montanas1.svg"] = mountains([(130, 60, 170), (350, 110, 150)])
    out["Graficos/Escenario/Montanas2.svg"] = mountains([(90, 120, 130), (270, 40, 190),
                                                         (440, 130, 120)])
    out["Graficos/Escenario/Colinas1.svg"] = hills([(120, 70, 110), (380, 45, 90)],
                                                   [(110, 26), (150, 20), (400, 22)])
    out["Graficos/Escenario/Colinas2.svg"] = hills([(250, 85, 130), (470, 20, 50)],
                                                   [(220, 24), (290, 28)])
    out["Graficos/Escenario/HelechoArbol.svg"] = tree_fern(260, 380, FAR_GREEN)
    out["Graficos/Escenario/HongoGigante.svg"] = giant_mushroom(170, 230, "#e8806a",
                                                                "#c9604d", "#efe0c4")
    out["Graficos/Escenario/HongoChico.svg"] = giant_mushroom(90, 110, "#ff9a3a", "#d0701e",
                                                              "#f2e2c0")
    out["Graficos/Escenario/Arbusto1.svg"] = bush(220, 120, [(40, 34), (90, 48), (145, 42),
                                                             (185, 28)], LEAF_GREEN)
    out["Graficos/Escenario/Arbusto2.svg"] = bush(150, 90, [(36, 28), (80, 38), (118, 26)],
                                                  LEAF_GREEN)
    out["Graficos/Escenario/Helecho.svg"] = fern_clump(180, 120, LEAF_GREEN,
                                                       [(200, 90), (235, 100), (270, 80),
                                                        (305, 100), (340, 90)])
    out["Graficos/Escenario/Suelo256.svg"] = flat(256, 0)
    out["Graficos/Escenario/Suelo128.svg"] = flat(128, 1)
    out["Graficos/Escenario/Suelo64.svg"] = flat(64, 2)
    out["Graficos/Escenario/BordeIzq.svg"] = flat(64, 3, left_cliff=True)
    out["Graficos/Escenario/BordeDer.svg"] = flat(64, 4, right_cliff=True)
    out["Graficos/Escenario/Tierra256.svg"] = earth(256)
    out["Graficos/Escenario/Lecho256.svg"] = flat(256, 5, sand=True)
    out["Graficos/Escenario/Lecho64.svg"] = flat(64, 6, sand=True)
    out["Graficos/Escenario/Pradera.svg"] = meadow()
    out["Graficos/Escenario/Tierra64.svg"] = earth(64)
    out["Graficos/Escenario/Subida.svg"] = slope(True)
    out["Graficos/Escenario/Bajada.svg"] = slope(False)
    out["Graficos/Escenario/RocaBaja.svg"] = low_rock()
    out["Graficos/Escenario/RocaMuroCima.svg"] = rock_wall(True)
    out["Graficos/Escenario/RocaMuro.svg"] = rock_wall(False)
    out["Graficos/Escenario/Nido.svg"] = nest()
    out["Graficos/Escenario/Flores.svg"] = flowers()
    out["Graficos/Escenario/Pasto.svg"] = grass_tuft()
    out["Graficos/Escenario/Piedritas.svg"] = pebbles()
    out["Graficos/Escenario/Cartel.svg"] = signpost()
    out["Graficos/Escenario/HojasFrente1.svg"] = front_leaves(
        260, 220, [(195, 150), (230, 190), (265, 170), (300, 200), (335, 150)])
    out["Graficos/Escenario/HojasFrente2.svg"] = front_leaves(
        200, 170, [(210, 130), (250, 150), (290, 140), (325, 120)])
    for kind in ("Dino", "Texto", "Fin", "Ahogo", "Resorte", "Arena"):
        out["Graficos/Escenario/Marcas/%s.svg" % kind] = marker(kind)
    return out


def ground_set(folder, ground):
    """A chapter's ground pieces in folder ("Graficos/Escenario/Laguna"): the valley's names
    and geometry in the chapter's colours, so a map is re-dressed by changing the folder."""
    out = {}
    for name, picture in [("Suelo256", lambda: flat(256, 0, ground)),
                          ("Suelo128", lambda: flat(128, 1, ground)),
                          ("Suelo64", lambda: flat(64, 2, ground)),
                          ("BordeIzq", lambda: flat(64, 3, ground, left_cliff=True)),
                          ("BordeDer", lambda: flat(64, 4, ground, right_cliff=True)),
                          ("Tierra256", lambda: earth(256, ground)),
                          ("Tierra64", lambda: earth(64, ground)),
                          ("Lecho256", lambda: flat(256, 5, ground, sand=True)),
                          ("Lecho64", lambda: flat(64, 6, ground, sand=True)),
                          ("Pradera", lambda: meadow(ground)),
                          ("Subida", lambda: slope(True, ground)),
                          ("Bajada", lambda: slope(False, ground)),
                          ("RocaBaja", lambda: low_rock(ground)),
                          ("RocaMuroCima", lambda: rock_wall(True, ground)),
                          ("RocaMuro", lambda: rock_wall(False, ground))]:
        out["%s/%s.svg" % (folder, name)] = picture()
    return out


def write_outputs(script, drawn, out_dir):
    """Writes the pictures drawn ({path below data/: SVG text}) below out_dir, after checking
    them against the listing script's .outputs file next to it."""
    name = os.path.splitext(os.path.basename(script))[0]
    listing = os.path.join(os.path.dirname(os.path.abspath(script)), name + ".outputs")
    wanted = [l.strip() for l in open(listing) if l.strip() and not l.startswith("#")]
    if sorted(wanted) != sorted(drawn):
        sys.exit("%s.outputs does not match the pictures %s.py draws" % (name, name))
    for name in wanted:
        target = os.path.join(out_dir, name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "w") as f:
            f.write(drawn[name])


def main():
    write_outputs(__file__, pictures(), sys.argv[1])


if __name__ == "__main__":
    main()
