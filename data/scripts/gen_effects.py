"""Draws the effects that the enemies and bosses share as SVG frames and writes their
animation sets.

Usage: gen_effects.py OUT_DIR     writes the frames that gen_effects.outputs lists
       gen_effects.py --outputs   prints that listing
       gen_effects.py --ani       writes the animation sets data/Graficos/<Name>.ani

Every effect is drawn centred on its object's position. The game plays some of them by index,
so the order of the animations in a set matters:
  Bomba            0 Rueda: the bomb rolling, its fuse fizzing (36 x 36, loops);
                   1 Explota: its blast (96 x 96, half a second, ends)
  DisparoMarciano  0 Bola: a small green plasma pellet (16 x 16); 1 Laser: a red energy bolt
                   that reads the same whichever way it flies (20 x 20); 2 Rayo: a long fast
                   bolt pointing left (44 x 12); all loop
  Escombros        0 Chapa, 1 Tuerca, 2 Engranaje, 3 Tornillo, 4 Esquirla, 5 Tubo, 6 Resorte:
                   pieces of a broken machine tumbling (24 x 24 or 28 x 28, loop)
  Explosion        0 Grande: a big blast (128 x 128, 0.64 s); 1 Chica: a small one (80 x 80,
                   half a second); both end
  Humo             0 Sube: a puff of smoke rising and fading (48 x 64, ends)
  Fuego            0 Abajo: the machines' exhaust flame pointing down (20 x 36); 1 Atras: the
                   same flame pointing right, behind a machine that faces left (36 x 20); loop
"""
import math
import sys

from rig_valley import P, Pic, blob, circle, ellipse, fmt, line, path, poly, run, smooth, tone

STEEL = tone("#a9b4bf", "#6f7c8a", "#e4ecf2")
DARK_STEEL = tone("#6f7c8a", "#4a535e", "#a9b4bf")
BOMB = tone("#43435a", "#26263a", "#8a8ab0")
FIRE_OUT = tone(P["orange"], "#d2611a", P["sun"])
FIRE_IN = tone(P["sun"], "#f0b020", "#fff6a0")
SMOKE = tone("#a8a4a0", "#7c7874", "#dedad4")
MARTIAN = tone(P["martian"], P["martian_shade"], "#d8ffb0")
LASER = tone("#ff4a6e", "#c0204a", "#ffc0d0")


def wobbly(cx, cy, r, count, seed, rough=0.18):
    """Radii of a lumpy round shape (fire balls, smoke), the same for the same seed."""
    return [r * (1 + rough * math.sin(seed * 3.1 + i * 2.4) * math.cos(seed + i * 1.7))
            for i in range(count)]


# --- Explosions ------------------------------------------------------------------------------

def blast(size, t, seed=0.0):
    """A blast at time t (0 to 1) in a square frame of size: a white flash, a fire ball that
    swells and darkens into smoke, and sparks thrown out."""
    c = size / 2.0
    r_max = size * 0.38
    pic = Pic(size, size)
    # The fire ball grows fast then slows; the smoke takes over from its edge.
    grow = 1 - (1 - min(t * 1.6, 1.0)) ** 2
    r = r_max * (0.3 + 0.7 * grow)
    if t > 0.3:
        # Smoke puffs round the ball, rising a little and thinning.
        fade = max(0.0, 1 - (t - 0.3) / 0.7)
        lumps = []
        for i in range(6):
            a = seed + i * math.pi / 3
            pr = r * (0.38 + 0.1 * math.sin(i * 2.1 + seed))
            lumps.append((c + r * 0.62 * math.cos(a),
                          c + r * 0.62 * math.sin(a) - size * 0.08 * (t - 0.3), pr, i + seed))
        cloud(pic, lumps, 0.15 + 0.85 * fade, 2.5)
    if t < 0.85:
        fire = 1 - max(0.0, (t - 0.35) / 0.5)
        outer = r * (0.95 if t < 0.35 else 0.95 * (0.5 + 0.5 * fire))
        lobes = [r * (1.0 if i % 2 == 0 else 0.8)
                 for i, r in enumerate(wobbly(c, c, outer, 16, seed, 0.12))]
        pic.shape(blob(c, c, lobes, seed), FIRE_OUT,
                  shade=size * 0.03, light=size * 0.02, light_width=size * 0.02)
        inner = outer * (0.68 if t < 0.5 else 0.68 * fire)
        if inner > 2:
            lobes = [r * (1.0 if i % 2 == 0 else 0.85)
                     for i, r in enumerate(wobbly(c, c, inner, 12, seed + 1, 0.12))]
            pic.shape(blob(c - outer * 0.08, c - outer * 0.08, lobes, seed + 0.3), FIRE_IN,
                      outline=0,
                      shade=size * 0.02, light=0)
        if t < 0.3:
            pic.raw(circle(c - outer * 0.12, c - outer * 0.12, outer * (0.45 - t), "#fffbe6"))
    # Sparks flying out, shrinking.
    if t < 0.7:
        for i in range(8):
            a = seed * 0.5 + i * math.pi / 4 + 0.3
            d = r_max * (0.5 + 0.75 * t / 0.7)
            x, y = c + d * math.cos(a), c + d * math.sin(a) + size * 0.1 * t * t
            s = size * 0.035 * (1 - t / 0.7) + 0.8
            pic.raw(circle(x, y, s, P["sun"], P["outline"], 1))
    return pic.text()


EXPLOSION_STEPS = {"Grande": (128, 8, 0.08, 0.4), "Chica": (80, 7, 0.07, 1.3)}


def explosion_frames():
    f = {}
    for name, (size, count, _, seed) in EXPLOSION_STEPS.items():
        for k in range(count):
            f["Explosion/%s%d" % (name, k + 1)] = blast(size, k / float(count - 1), seed)
    return f


# --- The bomb --------------------------------------------------------------------------------

def bomb(k, frames):
    """The bomb, turned by k / frames of a turn: a round iron shell with a band that shows its
    roll, and a short fuse whose spark flickers."""
    pic = Pic(36, 36, "translate(4 2.5)")
    turn = 360.0 * k / frames
    cx, cy = 14, 15.5
    rot = "rotate(%s %s %s)" % (fmt(turn), fmt(cx), fmt(cy))
    shell = pic.shape(ellipse(cx, cy, 10.5, 10.5), BOMB, shade=2, light=1.6, light_width=1.6)
    pic.clipped(shell, line("M3 14 Q14 19 25 14", "#ff8a1e", 2.2) +
                line("M3 14 Q14 19 25 14", P["outline"], 0.8, ' transform="translate(0 -1.6)"'),
                rot)
    # The fuse's collar and wick turn with the shell.
    wick = "M14 5 q1 -3 4 -3"
    pic.raw(line(wick, P["outline"], 3) + line(wick, P["wood_light"], 1.4), rot)
    pic.shape("M11 4 h6 v3.5 h-6 Z", DARK_STEEL, rot, shade=1, light=0.8, light_width=1,
              outline=2)
    # The spark at the wick's tip, drawn upright whatever the turn.
    a = math.radians(turn)
    tx, ty = 18 - cx, 2 - cy
    sx = cx + tx * math.cos(a) - ty * math.sin(a)
    sy = cy + tx * math.sin(a) + ty * math.cos(a)
    s = 2.6 + 1.0 * (k % 2)
    pts = []
    for i in range(12):
        rr = s if i % 2 == 0 else s * 0.45
        b = i * math.pi / 6 + k
        pts.append((sx + rr * math.cos(b), sy + rr * math.sin(b)))
    pic.raw(path(poly(pts) + " Z", P["sun"], P["orange"], 0.8) + circle(sx, sy, 1, "#ffffff"))
    return pic.text()


def bomb_frames():
    f = {"Bomba/Rueda%d" % (k + 1): bomb(k, 8) for k in range(8)}
    for k in range(7):
        f["Bomba/Explota%d" % (k + 1)] = blast(96, k / 6.0, 2.2)
    return f


# --- The martian shots -----------------------------------------------------------------------

def pellet(k):
    pic = Pic(16, 16)
    pulse = [0.0, 0.6, 1.0, 0.6][k]
    pic.raw(circle(8, 8, 6.5 + pulse, MARTIAN["main"], extra=' opacity="0.35"'))
    pic.shape(ellipse(8, 8, 4.6, 4.6), MARTIAN, shade=1.2, light=1, light_width=1.2, outline=2)
    pic.raw(circle(7, 7, 1.6 + 0.4 * pulse, "#ffffff"))
    return pic.text()


def laser(k):
    pic = Pic(20, 20)
    # A hot core in a ring of crackling spikes that turns.
    pts = []
    for i in range(16):
        rr = 9 if i % 2 == 0 else 5.5
        b = i * math.pi / 8 + k * math.pi / 16
        pts.append((10 + rr * math.cos(b), 10 + rr * math.sin(b)))
    pic.raw(path(poly(pts) + " Z", LASER["light"], LASER["main"], 1), opacity=0.85)
    pic.shape(ellipse(10, 10, 4.8, 4.8), LASER, shade=1.2, light=1, light_width=1.2, outline=2)
    pic.raw(circle(9, 9, 1.8, "#ffffff"))
    return pic.text()


def bolt(k):
    pic = Pic(44, 12)
    # Pointing left, a streak behind it fading to the right; the streak flickers.
    trail = 26 + 4 * (k % 2)
    pic.raw(path("M8 3 L%s 5 L%s 7 L8 9 Z" % (fmt(8 + trail + 8), fmt(8 + trail + 8)),
                 LASER["main"], extra=' opacity="0.5"'))
    pic.raw(path("M8 4 L%s 5.5 L%s 6.5 L8 8 Z" % (fmt(8 + trail), fmt(8 + trail)),
                 LASER["light"], extra=' opacity="0.8"'))
    pic.shape("M3 6 Q3 2.5 8 2.5 L24 4 Q26 6 24 8 L8 9.5 Q3 9.5 3 6 Z", LASER, shade=1,
              light=0.8, light_width=1, outline=2)
    pic.raw(line("M6 5.5 L20 5.5", "#ffffff", 1.4))
    return pic.text()


def shot_frames():
    f = {}
    for k in range(4):
        f["DisparoMarciano/Bola%d" % (k + 1)] = pellet(k)
    for k in range(4):
        f["DisparoMarciano/Laser%d" % (k + 1)] = laser(k)
    for k in range(2):
        f["DisparoMarciano/Rayo%d" % (k + 1)] = bolt(k)
    return f


# --- Debris ----------------------------------------------------------------------------------

def gear_d(cx, cy, teeth, r_out, r_in):
    pts = []
    for i in range(teeth * 4):
        b = 2 * math.pi * i / (teeth * 4)
        r = r_out if i % 4 in (1, 2) else r_in
        pts.append((cx + r * math.cos(b), cy + r * math.sin(b)))
    return poly(pts) + " Z"


def piece(kind, k, frames):
    """One piece of a broken machine, turned by k / frames of a turn (the shapes turn, the
    light stays on the upper left)."""
    size = 28 if kind in ("Engranaje", "Chapa") else 24
    c = size / 2.0
    pic = Pic(size, size)
    turn = 360.0 * k / frames
    rot = "rotate(%s %s %s)" % (fmt(turn), fmt(c), fmt(c))
    style = {"shade": 1.5, "light": 1.1, "light_width": 1.2, "outline": 2.2}
    if kind == "Chapa":
        # A bent square of hull plating with rivets.
        pic.shape(poly([(4, 8), (22, 5), (24, 18), (6, 22)]) + " Z", STEEL, rot, **style)
        pic.raw("".join(circle(x, y, 1.2, DARK_STEEL["shade"]) for x, y in
                        [(7.5, 10), (19.5, 8), (21, 16), (9, 19)]) +
                line("M5 15 L23 11.5", DARK_STEEL["main"], 1.2), rot)
    elif kind == "Tuerca":
        hexagon = poly([(c + 8 * math.cos(i * math.pi / 3), c + 8 * math.sin(i * math.pi / 3))
                        for i in range(6)]) + " Z"
        pic.shape(hexagon, STEEL, rot, **style)
        pic.raw(circle(c, c, 3.2, DARK_STEEL["shade"], P["outline"], 1.6) +
                line("M%s %s l3 -1.5" % (fmt(c + 3.5), fmt(c + 4)), STEEL["shade"], 1.2), rot)
    elif kind == "Engranaje":
        pic.shape(gear_d(c, c, 8, 12, 9), tone(P["sun"], "#c89a20", P["cream"]), rot, **style)
        pic.raw(circle(c, c, 3.5, "#c89a20", P["outline"], 1.8) +
                circle(c + 5.5, c - 1, 1.4, P["outline"]), rot)
    elif kind == "Tornillo":
        pic.shape("M11 10 H20 V14 H11 Z", STEEL, rot, **style)
        pic.shape("M5 8 Q5 6.5 6.5 6.5 H11 V17.5 H6.5 Q5 17.5 5 16 Z", DARK_STEEL, rot, **style)
        pic.raw(line("M15 10 L14.5 14 M17.5 10 L17 14", DARK_STEEL["shade"], 1), rot)
    elif kind == "Esquirla":
        pic.shape(poly([(4, 17), (12, 4), (20, 10), (15, 13), (18, 20)]) + " Z",
                  tone("#8ef03c", "#4fae1e", "#d8ffb0"), rot, **style)
        pic.raw(line("M8 15 L13 8", "#d8ffb0", 1.2), rot)
    elif kind == "Tubo":
        pic.shape("M5 9 H19 V15 H5 Z", STEEL, rot, **style)
        pic.shape(ellipse(19, 12, 2.2, 3.8), DARK_STEEL, rot, **style)
        pic.raw(line("M9 9 V15 M14 9 V15", STEEL["shade"], 1.2), rot)
    elif kind == "Resorte":
        coil = " ".join("M%s 6 L%s 18" % (fmt(5 + 3 * i), fmt(8 + 3 * i)) for i in range(5))
        pic.raw(line(coil, P["outline"], 4) + line(coil, STEEL["main"], 2), rot)
    return pic.text()


DEBRIS = ["Chapa", "Tuerca", "Engranaje", "Tornillo", "Esquirla", "Tubo", "Resorte"]


def debris_frames():
    return {"Escombros/%s%d" % (kind, k + 1): piece(kind, k, 8)
            for kind in DEBRIS for k in range(8)}


# --- Smoke -----------------------------------------------------------------------------------

def cloud(pic, lumps, opacity, width=2.2):
    """Lumps of smoke (x, y, r, seed) as one cloud: every outline under every fill, so the
    lumps merge, and the whole faded at once."""
    shapes = [blob(x, y, wobbly(x, y, r, 7, seed, 0.1)) for x, y, r, seed in lumps]
    text = "".join(path(d, P["outline"], P["outline"], width * 2) for d in shapes)
    text += "".join(path(d, SMOKE["shade"]) for d in shapes)
    text += "".join(path(d, SMOKE["main"], extra=' transform="translate(%s %s)"' % (
        fmt(-r * 0.12), fmt(-r * 0.12))) for d, (_, _, r, _) in zip(shapes, lumps))
    text += "".join(path("M%s %s q%s %s %s %s" % tuple(fmt(v) for v in (
        x - r * 0.6, y - r * 0.25, r * 0.2, -r * 0.45, r * 0.7, -r * 0.55)), "none",
        SMOKE["light"], 1.6) for x, y, r, _ in lumps)
    pic.raw(text, opacity=opacity)


def puff(t):
    pic = Pic(48, 64)
    y = 46 - 22 * t
    r = 9 + 8 * t
    cloud(pic, [(24 + dx * (1 + 0.5 * t), y + dy, r * s, i + 3 * t)
                for i, (dx, dy, s) in enumerate([(-6, 3, 0.7), (6, 2, 0.75), (0, -3, 0.9)])],
          1 - 0.85 * t)
    return pic.text()


def smoke_frames():
    return {"Humo/Sube%d" % (k + 1): puff(k / 6.0) for k in range(7)}


# --- The exhaust flame -----------------------------------------------------------------------

def flame(k, frames, sideways):
    """A jet flame, nozzle at the top, tip pointing down (or, sideways, nozzle on the left and
    tip pointing right); it flickers in length and sway."""
    t = k / float(frames)
    length = 30 + 4 * math.sin(2 * math.pi * t) + 2 * math.sin(6 * math.pi * t)
    sway = 1.5 * math.sin(4 * math.pi * t + 1)
    pic = Pic(36, 20, "translate(0 20) rotate(-90)") if sideways else Pic(20, 36)

    def tongue(width, length, colours, outline, phase):
        # Flat at the nozzle, bulging, then breaking into a long middle tip and two short
        # side licks that flicker.
        lick = 0.7 + 0.12 * math.sin(2 * math.pi * t * 2 + phase)
        pts = [(10 - width, 1), (10 - width * 1.15, 2 + length * 0.3),
               (10 - width * 0.95 + sway * 0.5, 2 + length * lick),
               (10 - width * 0.5 + sway * 0.6, 2 + length * (lick - 0.06)),
               (10 + sway, 2 + length),
               (10 + width * 0.5 + sway * 0.6, 2 + length * (1.32 - lick - 0.06)),
               (10 + width * 0.95 + sway * 0.5, 2 + length * (1.32 - lick)),
               (10 + width * 1.15, 2 + length * 0.3), (10 + width, 1)]
        d = "M%s %s" % (fmt(pts[0][0]), fmt(pts[0][1]))
        n = len(pts)
        for i in range(n - 1):
            p0, p1, p2, p3 = (pts[max(0, min(n - 1, i + j))] for j in (-1, 0, 1, 2))
            c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
            c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
            d += " C%s %s %s %s %s %s" % tuple(fmt(v) for v in (*c1, *c2, *p2))
        pic.shape(d + " Z", colours, outline=outline, shade=1.2, light=1, light_width=1)
    tongue(6.5, length, FIRE_OUT, 2, 0.0)
    tongue(4, length * 0.62, FIRE_IN, 0, 2.0)
    pic.raw(path("M8 2 Q10 %s 12 2 Z" % fmt(2 + length * 0.35), "#fffbe6"))
    return pic.text()


def fire_frames():
    f = {}
    for k in range(4):
        f["Fuego/Abajo%d" % (k + 1)] = flame(k, 4, False)
    for k in range(4):
        f["Fuego/Atras%d" % (k + 1)] = flame(k, 4, True)
    return f


# --- All of it -------------------------------------------------------------------------------

SETS = [
    ("Bomba", "A bomb: 0 rolling with its fuse fizzing (it turns faster the faster it rolls),\n"
     "1 its blast. Played by index.", bomb_frames, [
         ("Rueda", True, [("Bomba/Rueda%d" % k, 0.06) for k in range(1, 9)]),
         ("Explota", False, [("Bomba/Explota%d" % k, 0.07) for k in range(1, 8)]),
     ]),
    ("DisparoMarciano", "The martians' shots, by index: 0 a green plasma pellet, 1 a red energy\n"
     "bolt, 2 a long fast bolt pointing left.", shot_frames, [
         ("Bola", True, [("DisparoMarciano/Bola%d" % k, 0.06) for k in range(1, 5)]),
         ("Laser", True, [("DisparoMarciano/Laser%d" % k, 0.05) for k in range(1, 5)]),
         ("Rayo", True, [("DisparoMarciano/Rayo%d" % k, 0.05) for k in range(1, 3)]),
     ]),
    ("Escombros", "Pieces of a broken machine tumbling: plating, a nut, a gear, a bolt, a\n"
     "shard of martian glass, a pipe, a spring. A piece takes one of the first six at random.",
     debris_frames, [
         (kind, True, [("Escombros/%s%d" % (kind, k), 0.05) for k in range(1, 9)])
         for kind in DEBRIS
     ]),
    ("Explosion", "Explosions, by index: 0 a big one, 1 a small one. Neither loops: the\n"
     "effect is removed when its blast ends.", explosion_frames, [
         (name, False, [("Explosion/%s%d" % (name, k), EXPLOSION_STEPS[name][2])
                        for k in range(1, EXPLOSION_STEPS[name][1] + 1)])
         for name in ("Grande", "Chica")
     ]),
    ("Humo", "A puff of smoke rising and fading.", smoke_frames, [
        ("Sube", False, [("Humo/Sube%d" % k, 0.1) for k in range(1, 8)]),
    ]),
    ("Fuego", "The martian machines' exhaust flame: 0 pointing down, 1 pointing right (behind\n"
     "a machine that faces left; mirrored with it).", fire_frames, [
         ("Abajo", True, [("Fuego/Abajo%d" % k, 0.04) for k in range(1, 5)]),
         ("Atras", True, [("Fuego/Atras%d" % k, 0.04) for k in range(1, 5)]),
     ]),
]


def everything():
    frames, sets = [], []
    for name, comment, draw, animations in SETS:
        for key, text in draw().items():
            frames.append(("Graficos/%s.svg" % key, text))
        sets.append(("Graficos/%s.ani" % name,
                     comment + "\nDrawn by scripts/gen_effects.py (its --ani writes this file).",
                     [(anim, loops, [("Graficos/%s.svg" % key, t) for key, t in fr])
                      for anim, loops, fr in animations]))
    return frames, sets


def main():
    frames, sets = everything()
    return run(__doc__, frames, sets, sys.argv[1:], "gen_effects")


if __name__ == "__main__":
    sys.exit(main())
