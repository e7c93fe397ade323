"""Draws the animation frames of the world's objects as SVG: the spinning stone and boomerang,
the water jets, the spring and the quicksand.

Usage: gen_props.py OUT_DIR
Writes, below OUT_DIR (the names gen_props.outputs lists):
  Graficos/Piedra/Gira1..6.svg             20 x 20, a stone turning a sixth per frame
  Graficos/Boomerang/Gira1..8.svg          40 x 40, a boomerang turning an eighth per frame
  Graficos/ChorroDeAgua/<Size>1..7.svg     a water column rising and breaking, for the sizes
                                           Chico (32 x 64), Mediano (44 x 88), Grande (56 x 112)
  Graficos/Resorte/Idle1.svg, Resorteando1..8.svg   64 x 88, a spring
  Graficos/ArenaMovediza/Idle1..8.svg      128 x 96, a quicksand tile with a slow swirl

How the game draws them decides their layout: every sprite is centred on its object's position.
The spring's standing line lies 13 pixels below its centre (its body's height, 18, less 5), so
the pad's top sits at y = 44 + 13 in every resting frame, and its base stands on the frame's
bottom edge. Quicksand frames are laid side by side, so whatever crosses a side edge is drawn
again one tile width away and the surface has a period that divides the tile.
"""
import math
import os
import sys

from rig import PALETTE as P, OUTLINE, circle, fmt, path, polygon, smooth, svg

# Lagoon teals, desert ochres and steel, which the shared palette does not hold.
WATER = {"main": "#38b6c0", "shade": "#1f7f8f", "light": "#a9ecec", "foam": "#eafffb"}
SAND = {"main": "#dcae5e", "shade": "#b5843a", "light": "#f2d58e", "dark": "#9c6c2c"}
STEEL = {"main": "#a9b4bf", "shade": "#6f7c8a", "light": "#e4ecf2"}


# --- Drawing helpers ------------------------------------------------------------------------

def toon(uid, d, colours, transform="", shade=2.5, light=2.2, light_width=2.0,
         outline=OUTLINE):
    """A shape in the house style: a shade along its lower right, a thin highlight inside its
    upper left, and the warm outline; colours holds "main", "shade" and "light".

    The shade is what a copy moved up and left leaves uncovered; the highlight is the shape's
    own edge moved down and right, kept inside the shape. Both offsets are taken on the
    screen, after the shape's own transform, so a turning sprite keeps its light on the upper
    left.
    """
    t = ' transform="%s"' % transform if transform else ""
    parts = ['<defs><path id="%s" d="%s"%s/>' % (uid, d, t),
             '<clipPath id="%s-clip"><use href="#%s"/></clipPath></defs>' % (uid, uid),
             '<use href="#%s" fill="%s"/>' % (uid, colours["shade"]),
             '<g clip-path="url(#%s-clip)">' % uid,
             '<use href="#%s" fill="%s" transform="translate(%s %s)"/>' % (
                 uid, colours["main"], fmt(-shade), fmt(-shade))]
    if light:
        parts.append('<use href="#%s" fill="none" stroke="%s" stroke-width="%s" '
                     'transform="translate(%s %s)"/>' % (uid, colours["light"],
                                                         fmt(light_width), fmt(light),
                                                         fmt(light)))
    parts.append("</g>")
    if outline:
        parts.append('<use href="#%s" fill="none" stroke="%s" stroke-width="%s" '
                     'stroke-linejoin="round"/>' % (uid, P["outline"], fmt(outline)))
    return "\n".join(parts)


def line(d, colour, width, extra=""):
    return path(d, "none", colour, width, extra)


def ribbon(centre, half_widths):
    """Closed polygon around a sampled centre line with round ends; half_widths per sample."""
    left, right = [], []
    n = len(centre)
    for i, (x, y) in enumerate(centre):
        a = centre[max(i - 1, 0)]
        b = centre[min(i + 1, n - 1)]
        tx, ty = b[0] - a[0], b[1] - a[1]
        length = math.hypot(tx, ty) or 1.0
        nx, ny = -ty / length, tx / length
        w = half_widths[i]
        left.append((x + nx * w, y + ny * w))
        right.append((x - nx * w, y - ny * w))

    def cap(end, before, w):
        # Half a circle round an end point, from the left side of the band to its right.
        base = math.atan2(end[1] - before[1], end[0] - before[0])
        return [(end[0] + w * math.cos(base + math.pi / 2 - k * math.pi / 6),
                 end[1] + w * math.sin(base + math.pi / 2 - k * math.pi / 6))
                for k in range(1, 6)]

    points = left + cap(centre[-1], centre[-2], half_widths[-1])
    points += right[::-1] + cap(centre[0], centre[1], half_widths[0])
    return polygon(points)


def write(out_dir, relative, text):
    target = os.path.join(out_dir, relative)
    os.makedirs(os.path.dirname(target), exist_ok=True)
    with open(target, "w", newline="\n") as f:
        f.write(text)


# --- The stone ------------------------------------------------------------------------------

STONE_FRAMES = 6


def stone(k):
    turn = 360.0 * k / STONE_FRAMES
    radii = [7.0, 6.2, 7.3, 6.5, 7.2, 6.0, 6.8]
    points = [(10 + r * math.sin(2 * math.pi * i / len(radii)),
               10 - r * math.cos(2 * math.pi * i / len(radii))) for i, r in enumerate(radii)]
    colours = {"main": P["stone"], "shade": P["stone_shade"], "light": P["stone_light"]}
    rot = "rotate(%s 10 10)" % fmt(turn)
    # Marks that turn with the stone show the spin; the light stays on the upper left.
    marks = '<g transform="%s">%s\n%s\n%s</g>' % (
        rot, line("M7 12.5 L9.5 11 L10.5 13", P["stone_shade"], 1.3),
        circle(12.5, 7.5, 0.9, P["stone_shade"]), circle(8, 7.5, 0.7, P["stone_shade"]))
    return svg(20, 20, toon("stone", smooth(points), colours, rot, shade=1.8, light=1.6,
                            light_width=1.4, outline=2.5) + "\n" + marks)


# --- The boomerang --------------------------------------------------------------------------

BOOMERANG_FRAMES = 8


def boomerang(k):
    turn = 360.0 * k / BOOMERANG_FRAMES
    # Two straight arms with a rounded elbow, round the frame's centre (its balance point),
    # broadest at the elbow.
    tip_a, elbow, tip_b = (-13.0, 8.0), (0.0, -8.5), (13.0, 8.0)
    bend_a = tuple(e + 0.35 * (a - e) for a, e in zip(tip_a, elbow))
    bend_b = tuple(e + 0.35 * (b - e) for b, e in zip(tip_b, elbow))
    centre = [tuple(a + (b - a) * t / 4.0 for a, b in zip(tip_a, bend_a)) for t in range(4)]
    for i in range(7):
        t = i / 6.0
        centre.append(tuple((1 - t) ** 2 * p + 2 * t * (1 - t) * q + t * t * r
                            for p, q, r in zip(bend_a, elbow, bend_b)))
    centre += [tuple(a + (b - a) * t / 4.0 for a, b in zip(bend_b, tip_b)) for t in range(1, 5)]
    centre = [(20 + x, 20 + y) for x, y in centre]
    widths = [3.2 + 1.3 * math.sin(math.pi * i / (len(centre) - 1)) for i in range(len(centre))]
    colours = {"main": P["wood"], "shade": P["wood_shade"], "light": P["wood_light"]}
    rot = "rotate(%s 20 20)" % fmt(turn)
    stripes = '<g transform="%s">%s</g>' % (
        rot, line("M10 20.5 L13.5 23.5 M30 20.5 L26.5 23.5", P["red"], 2.2))
    return svg(40, 40, toon("boomerang", ribbon(centre, widths), colours, rot) + "\n" + stripes)


# --- The water jets -------------------------------------------------------------------------

# The sizes, as ChorroDeAgua.ani names them; the .ani gives the frames their times, so that
# each jet ends about when its object has fallen back to where it rose from.
JET_SIZES = [("Chico", 32, 64), ("Mediano", 44, 88), ("Grande", 56, 112)]
# Per frame: column height and half width (fractions of the frame), the crown's tongue length
# (fraction of the height), how far the crown has burst into drops (0 whole, 1 scattered), and
# the drops' opacity. The column shoots up, its crown breaks, and it drains away.
JET_STEPS = [
    (0.30, 0.30, 0.12, 0.0, 1.0),
    (0.66, 0.24, 0.16, 0.0, 1.0),
    (0.86, 0.21, 0.14, 0.15, 1.0),
    (0.80, 0.18, 0.10, 0.4, 1.0),
    (0.55, 0.15, 0.07, 0.65, 1.0),
    (0.25, 0.12, 0.05, 0.85, 0.85),
    (0.0, 0.0, 0.0, 1.0, 0.6),
]


def drop(cx, cy, r, opacity=1.0):
    """A round drop of water with its light spot."""
    extra = ' opacity="%s"' % fmt(opacity) if opacity < 1 else ""
    return ("<g%s>" % extra + circle(cx, cy, r, WATER["light"], P["outline"], 1.5) +
            circle(cx - r * 0.3, cy - r * 0.3, r * 0.4, WATER["foam"]) + "</g>")


def jet(width, height, step):
    column, thick, tongue, burst, opacity = step
    cx = width / 2.0
    bottom = height - 2.5
    half = thick * width
    top = bottom - column * (height - 16)
    parts = []
    if column > 0:
        # The column flares at its foot and ends in a crown of rounded tongues.
        pts = [(cx + half * 1.5, bottom), (cx + half * 1.05, bottom - 5),
               (cx + half * 0.95, (bottom + top) / 2), (cx + half * 1.1, top + 3)]
        tongues = 5
        for i in range(tongues):
            u = 1 - 2.0 * i / (tongues - 1)  # 1 on the right, -1 on the left
            lean = 1.0 + 0.6 * burst
            tip = (cx + u * half * 1.5 * lean, top - tongue * height * (1 - 0.35 * abs(u)))
            pts.append(tip)
            if i < tongues - 1:
                pts.append((cx + (u - 1.0 / (tongues - 1)) * half * 1.1, top + 1))
        pts += [(cx - half * 1.1, top + 3), (cx - half * 0.95, (bottom + top) / 2),
                (cx - half * 1.05, bottom - 5), (cx - half * 1.5, bottom)]
        parts.append(toon("column", smooth(pts), WATER, shade=2, light=1.6, light_width=1.5,
                          outline=2))
        # Foam streaks running up the column.
        parts.append(line("M%s %s L%s %s M%s %s L%s %s" % tuple(fmt(v) for v in (
            cx - half * 0.35, bottom - 4, cx - half * 0.3, top + 6, cx + half * 0.35,
            bottom - 10, cx + half * 0.3, (bottom + top) / 2)), WATER["foam"], 1.4,
            ' opacity="0.8"'))
    # Drops thrown off the crown: a few from the start, all of it once the jet has burst.
    count = 2 + int(round(5 * burst))
    crown_y = top if column > 0 else height * 0.55
    for i in range(count):
        u = (i + 0.5) / count * 2 - 1
        spread = width * (0.2 + 0.28 * burst)
        x = cx + u * spread
        y = (crown_y - tongue * height * 1.3 * (1 - abs(u)) + burst * burst * height * 0.22 +
             abs(u) * burst * width * 0.25)
        r = max(width * (0.06 + 0.03 * (1 - abs(u))) * (1.0 - 0.2 * burst), 2.0)
        y = min(y - 4 * (1 - burst), height - r - 1.5)
        parts.append(drop(x, y, r, opacity))
    return svg(width, height, "\n".join(parts))


# --- The spring -----------------------------------------------------------------------------

SPRING_W, SPRING_H = 64, 88
PAD_REST = 57  # the pad's top when resting: 13 below the centre, where the hero stands
BASE_TOP = 80
# Resorteando: the pad's top and its half width per frame: a squash as the hero pushes off, a
# long stretch, then smaller bounces back to rest (Resorte.ani times them).
SPRING_STEPS = [(63, 28), (24, 23), (34, 24), (62, 27), (48, 25), (60, 26), (54, 25),
                (PAD_REST, 25)]


def spring(pad_top, half):
    cx = SPRING_W / 2.0
    pad_bottom = pad_top + 9
    parts = []
    # The coil: three turns between pad and base, back strands darker than front ones.
    turns = 3
    span = BASE_TOP - pad_bottom
    wc = 15
    back, front = [], []
    for i in range(turns):
        y0 = pad_bottom + span * i / turns
        y1 = pad_bottom + span * (i + 0.5) / turns
        y2 = pad_bottom + span * (i + 1) / turns
        back.append("M%s %s L%s %s" % (fmt(cx + wc), fmt(y0), fmt(cx - wc), fmt(y1)))
        front.append("M%s %s L%s %s" % (fmt(cx - wc), fmt(y1), fmt(cx + wc), fmt(y2)))
    parts.append(line(" ".join(back), P["outline"], 6))
    parts.append(line(" ".join(back), STEEL["shade"], 3))
    parts.append(line(" ".join(front), P["outline"], 6.5))
    parts.append(line(" ".join(front), STEEL["main"], 3.5))
    parts.append(line(" ".join(front), STEEL["light"], 1.2,
                      ' transform="translate(-0.6 -0.6)"'))
    # The base plate, standing on the frame's bottom edge.
    parts.append(toon("base", "M%s %s h%s a3 3 0 0 1 3 3 v3 a2 2 0 0 1 -2 2 h%s a2 2 0 0 1 "
                      "-2 -2 v-3 a3 3 0 0 1 3 -3 Z" % (fmt(cx - 19), BASE_TOP, 38, -40),
                      {"main": P["stone_shade"], "shade": "#4f4b46", "light": P["stone_light"]},
                      shade=1.5, light=1.2, light_width=1.2))
    # The pad: a red cushion on a steel plate, wider when squashed, narrower when stretched.
    left, right = cx - half, cx + half
    parts.append(toon("plate", "M%s %s H%s V%s H%s Z" % (
        fmt(left + 3), fmt(pad_top + 6), fmt(right - 3), fmt(pad_bottom + 1), fmt(left + 3)),
        STEEL, shade=1.2, light=0, outline=2.5))
    parts.append(toon("pad", "M%s %s V%s Q%s %s %s %s H%s Q%s %s %s %s V%s Q%s %s %s %s H%s "
                      "Q%s %s %s %s Z" % tuple(fmt(v) for v in (
                          left, pad_top + 5, pad_top + 3, left, pad_top, left + 5, pad_top,
                          right - 5, right, pad_top, right, pad_top + 3, pad_top + 5, right,
                          pad_top + 7, right - 3, pad_top + 7, left + 3, left, pad_top + 7,
                          left, pad_top + 5)),
                      {"main": P["red"], "shade": P["red_shade"], "light": "#ff9a7a"}, shade=1.8,
                      light=1.3, light_width=1.3))
    return svg(SPRING_W, SPRING_H, "\n".join(parts))


# --- The quicksand --------------------------------------------------------------------------

SAND_W, SAND_H = 128, 96
SAND_FRAMES = 8


def sand_surface(x):
    """The sand's top at x: a gentle dip with a period of one tile."""
    return 12 + 2.5 * math.cos(2 * math.pi * x / 64) + 1.5 * math.sin(2 * math.pi * x / 128)


def wrapped(draw, x):
    """draw(x) at x and once more a tile away when it reaches over a side edge."""
    parts = [draw(x)]
    if x < 24:
        parts.append(draw(x + SAND_W))
    if x > SAND_W - 24:
        parts.append(draw(x - SAND_W))
    return "\n".join(parts)


def quicksand(k):
    phase = k / float(SAND_FRAMES)
    parts = []
    top = [(x, sand_surface(x)) for x in range(0, SAND_W + 1, 4)]
    body = "M0 %s " % fmt(SAND_H) + " ".join("L%s %s" % (fmt(x), fmt(y)) for x, y in top)
    body += " L%s %s Z" % (fmt(SAND_W), fmt(SAND_H))
    parts.append(path(body, SAND["main"]))
    # Deeper sand darkens toward the bottom in two flat steps.
    parts.append('<rect x="0" y="58" width="%d" height="38" fill="%s"/>' % (SAND_W, SAND["shade"]))
    parts.append(path("M0 58 " + " ".join(
        "L%s %s" % (fmt(x), fmt(58 + 3 * math.sin(2 * math.pi * x / 64)))
        for x in range(0, SAND_W + 1, 8)) + " L%d 58 Z" % SAND_W, SAND["shade"]))

    # Two swirls, each with three arms, turning a third of a turn over the loop.
    def swirl(cx, cy, r, turn):
        arms = []
        for arm in range(3):
            pts = []
            for j in range(9):
                t = j / 8.0
                a = turn + arm * 2 * math.pi / 3 + t * 2.4
                rr = r * (0.25 + 0.75 * t)
                pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a) * 0.45))
            arms.append("M" + " L".join("%s %s" % (fmt(x), fmt(y)) for x, y in pts))
        return (line(" ".join(arms), SAND["dark"], 2.2) + "\n" +
                line(" ".join(arms), SAND["light"], 1.0, ' transform="translate(-1 -1.2)"'))

    turn = phase * 2 * math.pi / 3
    parts.append(wrapped(lambda x: swirl(x, 36, 22, turn), 40))
    parts.append(wrapped(lambda x: swirl(x, 74, 18, -turn + 1.0), 100))
    # Grains and pebbles sinking slowly, drawn again a loop lower so the loop joins.
    for gx, gy, r in [(16, 30, 1.6), (70, 24, 1.3), (110, 40, 1.8), (56, 70, 1.5),
                      (92, 64, 1.2), (24, 80, 1.4)]:
        y = gy + 8 * phase
        parts.append(wrapped(lambda x: circle(x, y, r, SAND["dark"]), gx))
    # The surface line: highlight under the outline, continuous across the side edges.
    surface = "M" + " L".join("%s %s" % (fmt(x), fmt(y)) for x, y in
                              [(-4, sand_surface(-4))] + top + [(SAND_W + 4,
                                                                 sand_surface(SAND_W + 4))])
    parts.append(line(surface, SAND["light"], 2.0, ' transform="translate(0 2.5)"'))
    parts.append(line(surface, P["outline"], OUTLINE))
    # Bubbles rise through the sand, swell on the surface and pop, at two places half a loop
    # apart.
    for bx, offset in [(26, 0.0), (86, 0.5)]:
        p = (phase + offset) % 1.0
        sy = sand_surface(bx)
        if p < 0.375:
            y = sy + 30 - 70 * p
            parts.append(circle(bx + 3 * math.sin(8 * p), y, 2.5, SAND["light"], SAND["dark"], 1.4))
        elif p < 0.875:
            r = 2.5 + 5.0 * (p - 0.375) / 0.5
            parts.append(path("M%s %s A%s %s 0 0 1 %s %s Z" % (
                fmt(bx - r), fmt(sy + 1), fmt(r), fmt(r * 0.9), fmt(bx + r), fmt(sy + 1)),
                SAND["light"], P["outline"], 2))
            parts.append(line("M%s %s q%s %s %s %s" % (
                fmt(bx - r * 0.55), fmt(sy - r * 0.2), fmt(r * 0.1), fmt(-r * 0.4),
                fmt(r * 0.45), fmt(-r * 0.5)), "#fff3d6", 1.3))
        else:
            # The pop: a few specks thrown up round where the bubble was.
            for dx, dy in [(-7, -4), (-2, -8), (4, -7), (8, -3)]:
                parts.append(circle(bx + dx, sy + dy, 1.3, SAND["dark"]))
    return svg(SAND_W, SAND_H, "\n".join(parts))


# --- All of it ------------------------------------------------------------------------------

def frames():
    """(path below data/, SVG text) of every frame, in the order of gen_props.outputs."""
    result = []
    for k in range(STONE_FRAMES):
        result.append(("Graficos/Piedra/Gira%d.svg" % (k + 1), stone(k)))
    for k in range(BOOMERANG_FRAMES):
        result.append(("Graficos/Boomerang/Gira%d.svg" % (k + 1), boomerang(k)))
    for name, w, h in JET_SIZES:
        for k, step in enumerate(JET_STEPS):
            result.append(("Graficos/ChorroDeAgua/%s%d.svg" % (name, k + 1), jet(w, h, step)))
    result.append(("Graficos/Resorte/Idle1.svg", spring(PAD_REST, 25)))
    for k, (pad_top, half) in enumerate(SPRING_STEPS):
        result.append(("Graficos/Resorte/Resorteando%d.svg" % (k + 1), spring(pad_top, half)))
    for k in range(SAND_FRAMES):
        result.append(("Graficos/ArenaMovediza/Idle%d.svg" % (k + 1), quicksand(k)))
    return result


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: gen_props.py OUT_DIR")
    for relative, text in frames():
        write(sys.argv[1], relative, text)


if __name__ == "__main__":
    main()
