"""Draws the scenery of the stone forest (chapter 4) as SVG: its misty sky, clouds, far stone
spires and mossy hills with petrified trees, the valley's ground pieces in stone greys with
moss, and decor: stone pillars, an arch, petrified trunks, moss clumps, mushrooms and ferns
for the foreground.

Usage: gen_scenery_bosque.py OUT_DIR
Writes the files that gen_scenery_bosque.outputs lists, below OUT_DIR.

The ground pieces keep the valley's geometry (see gen_scenery.py). Far strips meet their
neighbours at the valley's edge heights. Decor has its base on the picture's bottom edge.
"""
import math
import sys

from gen_scenery import (MOUNTAIN_EDGE, MOUNTAIN_H, OUT, STRIP_W, CLOUDS, clip, cloud, ellipse,
                         fern_clump, giant_mushroom, ground_set, hills, line, puffs, sky,
                         write_outputs)
from rig import circle, fmt, path, polygon, svg

FOLDER = "Graficos/Escenario/Bosque"

# Stone greys with moss: a moss cap over grey rock, gravel beds.
GROUND = {
    "earth": ("#8e8a82", "#6e6a64", "#504c48", "#b4b0a6"),
    "cap": ("#6aa84a", "#4a8234", "#a6d47a"),
    "sand": ("#b8b0a0", "#8e8676", "#d8d0c0"),
    "stone": ("#a8a298", "#74706a", "#d4cec4"),
    "meadow": ("#7aa86a", "#6a9660", "#a8cc98", "#4a6e46"),
}
SKY = ("#6fa3c0", "#e2ecde")
CLOUD = ("#ffffff", "#a8bcc4", "#e8eef0")
SPIRES = ("#9aa6aa", "#84909a", "#c2cacc", "#5e6a72", "#8fb088")  # fill, shade, light, rim, moss
HILLS = ("#8fae8a", "#789a74", "#b8d2b0", "#4e6e52", "#688a64")
ROCK = ("#a29c94", "#78736c", "#d0cac0")  # the pillars, the arch and the petrified wood
MOSS = GROUND["cap"]
FERN = ("#3f7a3a", "#2f6030", "#6aa85a")


def rock_shape(d, uid, colours, shade_d, light_d, width=3):
    """A rock body with its shade clipped inside, a light stroke and the outline."""
    fill, shade, light = colours
    return "\n".join(['<defs>%s</defs>' % clip(uid, d), path(d, fill),
                      '<g clip-path="url(#%s)">' % uid, path(shade_d, shade), '</g>',
                      path(light_d, "none", light, 3), path(d, "none", OUT, width)])


def moss_cap(points, depth, seed, colours=MOSS, width=2.5):
    """Moss draped over a top edge (points left to right), hanging depth pixels in lobes."""
    green, shade, light = colours
    lower = []
    for i, (x, y) in enumerate(points[::-1]):
        lower.append((x, y + depth * (0.6 + 0.4 * math.sin(i * 1.7 + seed))))
    return "\n".join([path(polygon(points + lower), green, OUT, width),
                      path(polygon([(x, y - 3) for x, y in lower[::-1]][2:-2] +
                                   [(x, y) for x, y in lower][2:-2]), shade),
                      line([(x, y + 3) for x, y in points[1:-1]], light, 2.5)])


def draw(commands):
    """Closed path data from (command letter, numbers...) tuples."""
    return " ".join(c[0] + " ".join(fmt(v) for v in c[1:]) for c in commands) + " Z"


# --- Far layers -------------------------------------------------------------------------------

def spires(pillars):
    """A far strip of stone spires (cx, top, half width), rounded on top, moss on their caps;
    the skyline meets the neighbours at MOUNTAIN_EDGE on both sides."""
    fill, shade, light, rim, moss = SPIRES

    def top_y(x):
        y = MOUNTAIN_EDGE
        for cx, top, half in pillars:
            d = abs(x - cx)
            if d < half:
                y = min(y, top + half * (1 - math.sqrt(1 - (d / half) ** 2)) * 0.7)
            elif d < half + 18:
                k = (d - half) / 18.0
                y = min(y, MOUNTAIN_EDGE - (MOUNTAIN_EDGE - top) * 0.2 * (1 - k))
        return y
    xs = sorted(set(list(range(0, STRIP_W + 1, 2))))
    ridge = [(x, top_y(x)) for x in xs]
    body = polygon(ridge + [(STRIP_W, MOUNTAIN_H), (0, MOUNTAIN_H)])
    parts = ['<defs>%s</defs>' % clip("s", body), path(body, fill), '<g clip-path="url(#s)">']
    for cx, top, half in pillars:
        parts.append(path(polygon([(cx + half * 0.3, top), (cx + half + 18, top),
                                   (cx + half + 18, MOUNTAIN_H), (cx + half * 0.3, MOUNTAIN_H)]),
                          shade))
        for y in range(int(top) + 40, MOUNTAIN_EDGE, 46):
            parts.append(line([(cx - half, y), (cx + half, y + 4)], rim, 1.5, ' opacity="0.5"'))
        parts.append(path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (
            fmt(cx - half), fmt(top + half * 0.5), fmt(cx), fmt(top - 6), fmt(cx + half),
            fmt(top + half * 0.5), fmt(cx), fmt(top + half * 0.9), fmt(cx - half),
            fmt(top + half * 0.5)), moss))
        parts.append(line([(cx - half + 4, top + 30), (cx - half + 4, top + 90)], light, 3))
    parts.append('</g>')
    parts.append(line(ridge, rim, 2.5))
    return svg(STRIP_W, MOUNTAIN_H, "\n".join(parts))


def petrified_silhouette(tx, ty, size, colours):
    """A far petrified tree on the hills: a bare trunk forking into a few stiff branches."""
    rim = colours[3]
    top = (tx, ty - size * 0.7)
    parts = [line([(tx, ty), top], rim, 5)]
    for dx, dy in [(-0.35, -0.3), (0.3, -0.4), (0.05, -0.5)]:
        parts.append(line([top, (tx + dx * size, top[1] + dy * size)], rim, 3))
    return "\n".join(parts)


# --- Decor ------------------------------------------------------------------------------------

def pillar(w, h, broken, seed):
    """A stone pillar standing from the bottom edge: slightly waisted, cracked, with moss
    over a rounded top, or a jagged top when broken."""
    cx = w / 2
    half = w / 2 - 12
    top = 30 if not broken else 24
    left = [(cx - half - 6 * math.sin(math.pi * k / 10.0) * (0.6 if k < 5 else 0.3) + 4 *
             (k == 10), top + 20 + (h - top - 22) * k / 10.0) for k in range(11)]
    right = [(2 * cx - x - (3 if i % 3 == 1 else 0), y) for i, (x, y) in enumerate(left)]
    if broken:
        crown = [(cx - half, top + 20), (cx - half * 0.5, top + 4), (cx - half * 0.1, top + 18),
                 (cx + half * 0.3, top - 6), (cx + half * 0.6, top + 12), (cx + half, top + 8)]
    else:
        crown = [(cx - half + half * (1 - math.cos(a)), top + 20 - 22 * math.sin(a))
                 for a in [math.pi * k / 12.0 for k in range(13)]]
    outline = crown + right + left[::-1]
    d = polygon(outline)
    uid = "p%d" % seed
    shade_d = polygon([(cx + half * 0.35, 0), (w, 0), (w, h), (cx + half * 0.25, h)])
    light_d = "M%s %s L%s %s" % (fmt(cx - half + 6), fmt(top + 34), fmt(cx - half + 4),
                                 fmt(h - 30))
    parts = [rock_shape(d, uid, ROCK, shade_d, light_d)]
    for k, y in enumerate(range(top + 70, h - 30, 58)):
        x0 = cx - half * (0.6 if k % 2 else 0.1)
        parts.append(path("M%s %s l10 12 l-4 10 l12 6" % (fmt(x0), fmt(y)), "none", ROCK[1],
                          2.5))
    for y in range(top + 50, h - 20, 36):
        parts.append(line([(cx - half * 0.7, y), (cx - half * 0.2, y + 2)], ROCK[1], 2,
                          ' opacity="0.6"'))
    if not broken:
        parts.append(moss_cap(crown, 26, seed))
    else:
        parts.append(moss_cap(crown[:3], 14, seed))
    # Moss creeping up the foot.
    foot = [(cx - half - 2, h - 2), (cx - half + 10, h - 26), (cx - half + 26, h - 14),
            (cx - half + 40, h - 30), (cx - half + 56, h - 6), (cx - half + 56, h - 2)]
    parts.append(path(polygon(foot), MOSS[0], OUT, 2.5))
    return svg(w, h, "\n".join(parts))


def arch(w, h):
    """A natural stone arch: two legs joined by a thick span, moss on its back; its feet on the
    bottom edge, an opening the hero can walk through."""
    leg = 64
    span_top = 30
    inner_top = 112
    d = ("M4 %s L10 %s Q8 %s %s %s Q%s %s %s %s L%s %s L%s %s L%s %s Q%s %s %s %s Q%s %s %s %s "
         "L%s %s Z" % (
             fmt(h - 2), fmt(span_top + 60), fmt(span_top + 10), fmt(w * 0.3), fmt(span_top),
             fmt(w * 0.7), fmt(span_top - 8), fmt(w - 10), fmt(span_top + 50),
             fmt(w - 4), fmt(h - 2), fmt(w - leg), fmt(h - 2), fmt(w - leg + 4),
             fmt(inner_top + 40),
             fmt(w - leg - 6), fmt(inner_top - 4), fmt(w / 2), fmt(inner_top),
             fmt(leg + 6), fmt(inner_top + 4), fmt(leg - 4), fmt(inner_top + 50),
             fmt(leg), fmt(h - 2)))
    shade_d = ("M%s 0 L%s 0 L%s %s L%s %s Z M0 %s L%s %s L%s %s L0 %s Z" % (
        fmt(w - leg * 0.55), fmt(w), fmt(w), fmt(h), fmt(w - leg * 0.55), fmt(h),
        fmt(inner_top - 30), fmt(w), fmt(inner_top - 30), fmt(w), fmt(inner_top + 20),
        fmt(inner_top + 40)))
    light_d = "M14 %s L16 %s Q20 %s %s %s" % (fmt(h - 20), fmt(span_top + 60),
                                              fmt(span_top + 18), fmt(w * 0.32),
                                              fmt(span_top + 9))
    parts = [rock_shape(d, "a", ROCK, shade_d, light_d)]
    for x, y in [(30, 200), (w - 40, 170), (w / 2 - 40, 60), (w / 2 + 50, 70)]:
        parts.append(path("M%s %s l10 10 l-3 12" % (fmt(x), fmt(y)), "none", ROCK[1], 2.5))
    back = [(10 + (w - 20) * k / 20.0, 0) for k in range(21)]
    back = [(x, span_top + 46 * ((x - w * 0.5) / (w * 0.5)) ** 2 - 6 * (1 - ((x - w * 0.5) /
                                                                        (w * 0.5)) ** 2))
            for x, _ in back[3:18]]
    parts.append(moss_cap(back, 22, 3))
    for x in (leg + 10, w - leg - 10):
        parts.append(path("M%s %s q4 20 0 40 q6 -8 4 -24" % (fmt(x), fmt(inner_top + 2)),
                          MOSS[1], OUT, 2))
    return svg(w, h, "\n".join(parts))


def petrified_trunk(w, h):
    """A standing petrified trunk, broken off high up: stone grain, a ring of wood on the break
    and roots turned to stone at its foot."""
    cx = w / 2
    top = 40
    d = draw([("M", cx - 44, h - 2), ("Q", cx - 26, h - 26, cx - 28, h - 70),
              ("L", cx - 30, top + 10), ("L", cx - 14, top), ("L", cx - 2, top + 14),
              ("L", cx + 10, top - 6), ("L", cx + 30, top + 12), ("L", cx + 28, h - 70),
              ("Q", cx + 26, h - 26, cx + 48, h - 2), ("L", cx + 20, h - 2),
              ("Q", cx + 18, h - 14, cx, h - 8), ("Q", cx - 18, h - 14, cx - 20, h - 2)])
    shade_d = polygon([(cx + 10, 0), (w, 0), (w, h), (cx + 10, h)])
    light_d = "M%s %s L%s %s" % (fmt(cx - 22), fmt(top + 26), fmt(cx - 22), fmt(h - 60))
    parts = [rock_shape(d, "t", ("#b4a290", "#8a7868", "#dccab4"), shade_d, light_d)]
    for x in (cx - 12, cx + 2, cx + 16):
        parts.append(path("M%s %s q-4 %s 2 %s" % (fmt(x), fmt(top + 30), fmt((h - top) * 0.35),
                                                  fmt(h - top - 80)), "none", "#8a7868", 2))
    parts.append(ellipse(cx - 8, top + 8, 14, 5, "#d8b888", OUT, 2))
    parts.append(ellipse(cx - 8, top + 8, 7, 2.5, "none", "#a88860", 1.5))
    parts.append(moss_cap([(cx - 30, h - 60), (cx - 10, h - 52), (cx + 10, h - 58),
                           (cx + 30, h - 50)], 12, 1))
    return svg(w, h, "\n".join(parts))


def petrified_log(w, h):
    """A fallen petrified trunk, broken into two pieces lying end to end."""
    base = h - 3
    parts = []
    for x0, x1, r in [(8, w * 0.55, 24), (w * 0.58, w - 8, 20)]:
        top = base - 2 * r
        d = "M%s %s L%s %s A%s %s 0 0 1 %s %s L%s %s A%s %s 0 0 1 %s %s Z" % (
            fmt(x0 + 8), fmt(top), fmt(x1 - 8), fmt(top), fmt(8), fmt(r), fmt(x1 - 8),
            fmt(base), fmt(x0 + 8), fmt(base), fmt(8), fmt(r), fmt(x0 + 8), fmt(top))
        shade_d = polygon([(0, base - r * 0.6), (w, base - r * 0.6), (w, h), (0, h)])
        light_d = "M%s %s L%s %s" % (fmt(x0 + 12), fmt(top + 7), fmt(x1 - 20), fmt(top + 7))
        parts.append(rock_shape(d, "l%d" % int(x0), ("#b4a290", "#8a7868", "#dccab4"), shade_d,
                                light_d))
        parts.append(ellipse(x1 - 8, base - r, 7, r - 3, "#d8b888", OUT, 2.5))
        parts.append(ellipse(x1 - 8, base - r, 3, r * 0.5, "none", "#a88860", 1.5))
        for k in range(1, 4):
            x = x0 + (x1 - x0) * k / 4.0
            parts.append(path("M%s %s l6 10 l-4 12" % (fmt(x), fmt(top + 4)), "none", "#8a7868",
                              2))
    parts.append(moss_cap([(30, base - 47), (60, base - 49), (90, base - 48), (110, base - 47)],
                          10, 2))
    return svg(w, h, "\n".join(parts))


def moss_clump(w, h, lumps):
    """A low cushion of moss: overlapping round lumps, their feet on the bottom edge, with
    small light spore dots."""
    green, shade, light = MOSS
    base = h - 3
    circles = [(x, base - r * 0.35, r) for x, r in lumps]
    parts = ['<defs>%s</defs>' % clip("m", "M0 0 L%d 0 L%d %s L0 %s Z" % (w, w, fmt(base),
                                                                         fmt(base))),
             '<g clip-path="url(#m)">', puffs(circles, green, OUT, 3)]
    for x, r in lumps:
        parts.append(path("M%s %s A%s %s 0 0 0 %s %s" % (fmt(x + r * 0.8), fmt(base - r * 0.7),
                                                         fmt(r), fmt(r), fmt(x - r * 0.2),
                                                         fmt(base - 1)), shade))
        parts.append(path("M%s %s A%s %s 0 0 1 %s %s" % (fmt(x - r * 0.7), fmt(base - r * 0.6),
                                                         fmt(r * 0.8), fmt(r * 0.8), fmt(x),
                                                         fmt(base - r * 1.2)),
                          "none", light, 2.5))
        for k in range(3):
            a = math.radians(200 + 50 * k)
            parts.append(circle(x + r * 0.55 * math.cos(a), base - r * 0.35 + r * 0.55 *
                                math.sin(a), 1.8, light))
    parts.append('</g>')
    parts.append(line([(lumps[0][0] - lumps[0][1] * 0.95, base - 1),
                       (lumps[-1][0] + lumps[-1][1] * 0.95, base - 1)], OUT, 3))
    return svg(w, h, "\n".join(parts))


def mushroom(x, base, height, cap_r, cap, cap_shade, stem, tilt=0):
    """One small mushroom standing on base: a stem and a domed cap with pale spots."""
    t = ' transform="rotate(%d %s %s)"' % (tilt, fmt(x), fmt(base))
    cap_y = base - height
    parts = ['<g%s>' % t,
             path("M%s %s Q%s %s %s %s L%s %s Q%s %s %s %s Z" % (
                 fmt(x - cap_r * 0.35), fmt(base), fmt(x - cap_r * 0.25), fmt(base - height * 0.5),
                 fmt(x - cap_r * 0.22), fmt(cap_y + 4), fmt(x + cap_r * 0.22), fmt(cap_y + 4),
                 fmt(x + cap_r * 0.25), fmt(base - height * 0.5), fmt(x + cap_r * 0.35),
                 fmt(base)), stem, OUT, 2.5),
             path("M%s %s A%s %s 0 0 1 %s %s Q%s %s %s %s Z" % (
                 fmt(x - cap_r), fmt(cap_y + 4), fmt(cap_r), fmt(cap_r * 0.8), fmt(x + cap_r),
                 fmt(cap_y + 4), fmt(x), fmt(cap_y + 10), fmt(x - cap_r), fmt(cap_y + 4)),
                  cap, OUT, 2.5),
             path("M%s %s A%s %s 0 0 0 %s %s Q%s %s %s %s Z" % (
                 fmt(x + cap_r * 0.2), fmt(cap_y - cap_r * 0.7), fmt(cap_r), fmt(cap_r * 0.8),
                 fmt(x + cap_r - 1.5), fmt(cap_y + 3), fmt(x + cap_r * 0.5), fmt(cap_y + 6),
                 fmt(x + cap_r * 0.2), fmt(cap_y + 5)), cap_shade),
             path("M%s %s Q%s %s %s %s" % (fmt(x - cap_r * 0.7), fmt(cap_y), fmt(x - cap_r * 0.6),
                                          fmt(cap_y - cap_r * 0.55), fmt(x - cap_r * 0.1),
                                          fmt(cap_y - cap_r * 0.65)), "none", "#ffffff", 2.5,
                  ' opacity="0.6"'),
             circle(x - cap_r * 0.3, cap_y - cap_r * 0.25, cap_r * 0.14, "#fff3d6", OUT, 1.5),
             circle(x + cap_r * 0.35, cap_y - cap_r * 0.1, cap_r * 0.1, "#fff3d6", OUT, 1.5),
             '</g>']
    return "\n".join(parts)


def mushrooms(w, h, items, colours):
    """A cluster of small mushrooms (x, height, cap radius, tilt) on a tuft of moss."""
    cap, cap_shade, stem = colours
    base = h - 3
    parts = [path("M%s %s q%s -14 %s -8 q%s -12 %s 0 q%s -8 %s 8 Z" % (
        fmt(8), fmt(base), fmt(w * 0.15), fmt(w * 0.3), fmt(w * 0.15), fmt(w * 0.3),
        fmt(w * 0.1), fmt(w * 0.24)), MOSS[0], OUT, 2)]
    for x, height, r, tilt in sorted(items, key=lambda i: -i[1]):
        parts.append(mushroom(x, base - 2, height, r, cap, cap_shade, stem, tilt))
    return svg(w, h, "\n".join(parts))


def pictures():
    out = ground_set(FOLDER, GROUND)
    out["Graficos/Fondos/Bosque/Cielo.svg"] = sky(*SKY)
    for name, (w, h, circles) in CLOUDS.items():
        out["%s/%s.svg" % (FOLDER, name)] = cloud(w, h, circles, CLOUD)
    out[FOLDER + "/Montanas1.svg"] = spires([(70, 70, 26), (150, 120, 20), (260, 40, 34),
                                             (370, 110, 22), (440, 60, 28)])
    out[FOLDER + "/Montanas2.svg"] = spires([(60, 100, 22), (170, 50, 32), (290, 130, 18),
                                             (360, 80, 26), (450, 120, 20)])
    out[FOLDER + "/Colinas1.svg"] = hills([(120, 60, 110), (380, 50, 100)],
                                          [(90, 40), (140, 32), (360, 36), (410, 30)], HILLS,
                                          petrified_silhouette, pinned=True)
    out[FOLDER + "/Colinas2.svg"] = hills([(250, 80, 140), (470, 18, 50)],
                                          [(200, 34), (270, 42), (320, 30)], HILLS,
                                          petrified_silhouette, pinned=True)
    out[FOLDER + "/Pilar1.svg"] = pillar(120, 340, False, 1)
    out[FOLDER + "/Pilar2.svg"] = pillar(100, 190, True, 2)
    out[FOLDER + "/Arco.svg"] = arch(320, 260)
    out[FOLDER + "/TroncoPetrificado1.svg"] = petrified_trunk(120, 220)
    out[FOLDER + "/TroncoPetrificado2.svg"] = petrified_log(230, 60)
    out[FOLDER + "/Musgo1.svg"] = moss_clump(100, 44, [(26, 18), (52, 24), (76, 16)])
    out[FOLDER + "/Musgo2.svg"] = moss_clump(150, 54, [(26, 18), (56, 28), (92, 24),
                                                       (124, 17)])
    out[FOLDER + "/Hongos.svg"] = mushrooms(110, 80, [(30, 40, 17, -10), (58, 58, 22, 4),
                                                      (84, 30, 13, 12)],
                                            ("#c0784a", "#94573a", "#efe0c4"))
    out[FOLDER + "/HongoPiedra.svg"] = giant_mushroom(170, 230, "#b8b2a6", "#8e887e", "#d8d2c4")
    out[FOLDER + "/HojasFrente1.svg"] = fern_clump(260, 220, FERN, [(195, 150), (230, 190),
                                                                    (265, 170), (300, 200),
                                                                    (335, 150)])
    out[FOLDER + "/HojasFrente2.svg"] = fern_clump(200, 170, FERN, [(210, 130), (250, 150),
                                                                    (290, 140), (325, 120)])
    return out


def main():
    write_outputs(__file__, pictures(), sys.argv[1])


if __name__ == "__main__":
    main()
