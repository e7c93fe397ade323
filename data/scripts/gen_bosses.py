"""Draws the animation frames of the bosses as SVG: the cockpit martian the three cockpit ships
share, the saw ship's spinning saws and the antenna ship's shock wave.

Usage: gen_bosses.py OUT_DIR
Writes, below OUT_DIR (the names gen_bosses.outputs lists):
  Graficos/Bosses/<Ship>/Cabina/<Pose>.svg   76 x 76, the glass cockpit with its martian pilot,
                                             for the ships NaveLanzaMeteoros, NaveLanzaRayos
                                             and NaveAntena (each ship's glass has its tint)
  Graficos/Bosses/NaveSierra/Sierra/Gira1..12.svg   88 x 32, a circular saw seen from the side,
                                             turning half a tooth per frame
  Graficos/Bosses/NaveAntena/OndaDeChoque/Cae1..4.svg      136 x 40, the falling wave
  Graficos/Bosses/NaveAntena/OndaDeChoque/Explota1..6.svg  232 x 96, its burst on the ground

The cockpit is drawn centred on its ship, in the ship's round window (radius 32, its steel ring
36 round the middle); so the frame repeats that ring, and the cockpit looks the same whether
the game draws it before or after the hull.
"""
import math
import os
import sys

from rig import PALETTE as P, circle, fmt, path, polygon, svg

STEEL = {"main": "#a9b4bf", "shade": "#6f7c8a", "light": "#e4ecf2"}
NEON = {"cyan": "#4ff0ff", "magenta": "#ff4fd8"}
OUT = P["outline"]


def write(out_dir, relative, text):
    target = os.path.join(out_dir, relative)
    os.makedirs(os.path.dirname(target), exist_ok=True)
    with open(target, "w", newline="\n") as f:
        f.write(text)


# --- The cockpit martian --------------------------------------------------------------------

# Each ship's window: the glass tint and the ring of its hull.
SHIPS = {
    "NaveLanzaMeteoros": {"glass": "#ffb060", "ring": P["stone"], "back": "#4a2a1a"},
    "NaveLanzaRayos": {"glass": "#c8a8ff", "ring": STEEL["main"], "back": "#2a1e4a"},
    "NaveAntena": {"glass": "#9fe0f0", "ring": STEEL["shade"], "back": "#1e3a4a"},
}

C = 38.0  # the frame's centre, which is the ship's centre


def pose(look=0.0, blink=False, mouth="smile", bob=0.0, tilt=0.0, arms="panel", hands=0.0,
         eyes="open", antenna=0.0, crack=0, pilot=True, smoke=0.0, lights=0, stars=False):
    return dict(look=look, blink=blink, mouth=mouth, bob=bob, tilt=tilt, arms=arms,
                hands=hands, eyes=eyes, antenna=antenna, crack=crack, pilot=pilot,
                smoke=smoke, lights=lights, stars=stars)


def martian(p):
    """The pilot: head, antennae, eyes, mouth and arms, for the pose p."""
    hx, hy = C, 37.0 + p["bob"]
    parts = []
    # Body and shoulders, behind the panel.
    parts.append(path("M20 %s C20 %s 28 %s 38 %s C48 %s 56 %s 56 %s Z" % (
        fmt(76), fmt(hy + 24), fmt(hy + 14), fmt(hy + 14), fmt(hy + 14), fmt(hy + 24),
        fmt(76)), P["martian_shade"], OUT, 2.5))
    # Antennae, wobbling by the pose's angle.
    for side in (-1, 1):
        base = (hx + side * 6, hy - 11)
        angle = math.radians(side * 25 + p["antenna"])
        tip = (base[0] + 13 * math.sin(angle), base[1] - 13 * math.cos(angle))
        parts.append(path("M%s %s Q%s %s %s %s" % (
            fmt(base[0]), fmt(base[1]), fmt(base[0] + side * 2), fmt(base[1] - 9),
            fmt(tip[0]), fmt(tip[1])), "none", OUT, 2.2))
        parts.append(circle(tip[0], tip[1], 3, P["sun"], OUT, 1.8))
    # Head with its shade and light.
    parts.append(circle(hx, hy, 13.5, P["martian_shade"]))
    parts.append('<clipPath id="head-clip"><circle cx="%s" cy="%s" r="13.5"/></clipPath>' % (
        fmt(hx), fmt(hy)))
    parts.append('<g clip-path="url(#head-clip)">%s</g>' % circle(hx - 2, hy - 2, 13.5,
                                                                  P["martian"]))
    parts.append(circle(hx, hy, 13.5, "none", OUT, 2.5))
    # Eyes.
    for ex in (hx - 6, hx + 6):
        ey = hy - 1
        if p["eyes"] == "x":
            parts.append(path("M%s %s L%s %s M%s %s L%s %s" % (
                fmt(ex - 3.5), fmt(ey - 3.5), fmt(ex + 3.5), fmt(ey + 3.5), fmt(ex - 3.5),
                fmt(ey + 3.5), fmt(ex + 3.5), fmt(ey - 3.5)), "none", OUT, 2.5))
        elif p["blink"]:
            parts.append(path("M%s %s Q%s %s %s %s" % (
                fmt(ex - 4), fmt(ey), fmt(ex), fmt(ey + 3), fmt(ex + 4), fmt(ey)), "none",
                OUT, 2.2))
        elif p["eyes"] == "happy":
            parts.append(path("M%s %s Q%s %s %s %s" % (
                fmt(ex - 4), fmt(ey + 1), fmt(ex), fmt(ey - 5), fmt(ex + 4), fmt(ey + 1)),
                "none", OUT, 2.5))
        else:
            wide = p["eyes"] == "wide"
            rx, ry = (5.2, 6.5) if wide else (4.3, 5.4)
            parts.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#ffffff" '
                         'stroke="%s" stroke-width="1.8"/>' % (fmt(ex), fmt(ey), fmt(rx),
                                                                fmt(ry), OUT))
            parts.append(circle(ex + p["look"] * 2, ey + 0.8, 1.7 if wide else 2.3, OUT))
    # Mouth.
    my = hy + 7
    mouths = {
        "smile": path("M%s %s Q%s %s %s %s" % (fmt(hx - 4), fmt(my), fmt(hx), fmt(my + 3),
                                                fmt(hx + 4), fmt(my)), "none", OUT, 2),
        "flat": path("M%s %s L%s %s" % (fmt(hx - 3), fmt(my + 1), fmt(hx + 3), fmt(my + 1)),
                     "none", OUT, 2),
        "o": '<ellipse cx="%s" cy="%s" rx="2.6" ry="3.2" fill="%s" stroke="%s" '
             'stroke-width="1.6"/>' % (fmt(hx), fmt(my + 1), P["red_shade"], OUT),
        "ouch": path("M%s %s L%s %s L%s %s L%s %s L%s %s" % (
            fmt(hx - 5), fmt(my + 1), fmt(hx - 2.5), fmt(my - 1), fmt(hx), fmt(my + 1),
            fmt(hx + 2.5), fmt(my - 1), fmt(hx + 5), fmt(my + 1)), "none", OUT, 2),
        "grin": path("M%s %s Q%s %s %s %s Z" % (fmt(hx - 5.5), fmt(my - 1), fmt(hx),
                                                 fmt(my + 7), fmt(hx + 5.5), fmt(my - 1)),
                     P["red_shade"], OUT, 1.8),
    }
    parts.append(mouths[p["mouth"]])
    head = "\n".join(parts)
    if p["tilt"]:
        head = '<g transform="rotate(%s %s %s)">%s</g>' % (fmt(p["tilt"]), fmt(hx),
                                                            fmt(hy + 10), head)
    return head


def arms(p):
    """The pilot's arms: on the panel (pressing by the pose's hands value) or thrown up."""
    hy = 37.0 + p["bob"]
    parts = []
    for side in (-1, 1):
        shoulder = (C + side * 11, hy + 17)
        if p["arms"] == "up":
            lift = p["hands"] if side < 0 else -p["hands"]
            hand = (C + side * 22, hy - 6 + lift)
        else:
            press = p["hands"] if side < 0 else 3 - p["hands"]
            hand = (C + side * 14, 61 + press)
        parts.append(path("M%s %s L%s %s" % (fmt(shoulder[0]), fmt(shoulder[1]), fmt(hand[0]),
                                             fmt(hand[1])), "none", OUT, 6))
        parts.append(path("M%s %s L%s %s" % (fmt(shoulder[0]), fmt(shoulder[1]), fmt(hand[0]),
                                             fmt(hand[1])), "none", P["martian_shade"], 2.8))
        parts.append(circle(hand[0], hand[1], 3.6, P["martian"], OUT, 2))
    return "\n".join(parts)


def panel(p):
    """The control panel across the bottom of the window, its lights blinking by pose."""
    parts = [path("M4 60 L72 60 L72 76 L4 76 Z", STEEL["shade"], OUT, 2.5),
             path("M6 62.5 L70 62.5", "none", STEEL["light"], 1.6)]
    colours = [P["red"], NEON["cyan"], P["sun"], P["martian"], NEON["magenta"]]
    for i, x in enumerate((18, 28, 38, 48, 58)):
        on = (i + p["lights"]) % 3 == 0
        parts.append(circle(x, 67, 2.6, colours[i] if on else STEEL["shade"], OUT, 1.4))
    return "\n".join(parts)


def cracks(level):
    if not level:
        return ""
    lines = ["M20 16 L27 25 L24 31 L31 37", "M27 25 L35 22"]
    if level > 1:
        lines += ["M58 50 L50 44 L52 36 L45 31", "M50 44 L42 48", "M62 24 L54 27 L49 22"]
    return path(" ".join(lines), "none", "#ffffff", 2.2, ' stroke-opacity="0.9"')


def cockpit(ship, p):
    s = SHIPS[ship]
    parts = ['<defs><clipPath id="glass"><circle cx="38" cy="38" r="32"/></clipPath></defs>',
             '<g clip-path="url(#glass)">',
             circle(C, C, 32, s["back"])]
    # Back wall: a few rivets and a screen glow.
    parts.append('<rect x="14" y="10" width="48" height="10" rx="3" fill="%s" '
                 'fill-opacity="0.5"/>' % NEON["cyan"])
    if p["pilot"]:
        parts.append(martian(p))
        parts.append(panel(p))
        parts.append(arms(p))
    else:
        # The empty seat after the pilot has leapt out.
        parts.append(path("M26 62 L26 40 C26 34 50 34 50 40 L50 62 Z", P["red_shade"], OUT, 2.5))
        parts.append(panel(p))
    if p["smoke"]:
        for i, (x, y, r) in enumerate(((30, 30, 9), (44, 24, 11), (36, 16, 8))):
            parts.append(circle(x, y - p["smoke"] * 6, r + p["smoke"] * 2, "#6e6a63",
                                extra=' fill-opacity="%s"' % fmt(0.75 - 0.15 * i)))
    # The glass: its tint, a broad glint top left and a thin one bottom right.
    parts.append(circle(C, C, 32, s["glass"], extra=' fill-opacity="0.28"'))
    parts.append(path("M12 34 C13 22 22 12 34 10", "none", "#ffffff", 4.5,
                      ' stroke-opacity="0.7"'))
    parts.append(path("M58 54 C62 48 64 44 65 38", "none", "#ffffff", 2.2,
                      ' stroke-opacity="0.5"'))
    parts.append(cracks(p["crack"]))
    parts.append("</g>")
    if p["stars"]:
        for x, y in ((14, 14), (62, 16)):
            parts.append(path(polygon([(x + 5 * math.sin(a * math.pi / 5) * (1 if a % 2 == 0
                                                                               else 0.45),
                                        y - 5 * math.cos(a * math.pi / 5) * (1 if a % 2 == 0
                                                                              else 0.45))
                                       for a in range(10)]), P["sun"], OUT, 1.5))
    # The window's ring, as the hull draws it.
    parts.append(circle(C, C, 36, "none", s["ring"], 8))
    parts.append(circle(C, C, 32, "none", OUT, 2.5))
    parts.append(circle(C, C, 37.5, "none", OUT, 1.2))
    return svg(76, 76, "\n".join(parts))


# Poses per animation, in order; the .ani files name the frames and their times.
COCKPIT = {
    "Quieto": [pose(), pose(bob=0.5), pose(bob=1), pose(bob=0.5, blink=True), pose(),
               pose(bob=-0.5)],
    "Mira": [pose(look=-1), pose(look=-1, antenna=-6), pose(look=0), pose(look=1),
             pose(look=1, antenna=6), pose(look=0)],
    "Teclea": [pose(hands=0, lights=0, mouth="flat"), pose(hands=3, lights=1, mouth="flat"),
               pose(hands=0, lights=2, mouth="flat"), pose(hands=3, lights=0, mouth="flat"),
               pose(hands=1.5, lights=1, look=-1), pose(hands=0, lights=2, look=-1)],
    "Herido": [pose(eyes="x", mouth="ouch", tilt=-10, bob=2, crack=1, stars=True),
               pose(eyes="x", mouth="ouch", tilt=8, bob=1, crack=1, stars=True),
               pose(eyes="x", mouth="ouch", tilt=-5, bob=1, crack=1),
               pose(eyes="wide", mouth="o", tilt=3, crack=1)],
    "Pierde": [pose(eyes="wide", mouth="o", arms="up", hands=0, crack=2),
               pose(eyes="wide", mouth="o", arms="up", hands=3, bob=-3, crack=2),
               pose(pilot=False, crack=2, smoke=0.2),
               pose(pilot=False, crack=2, smoke=0.6),
               pose(pilot=False, crack=2, smoke=1.0)],
    "Festeja": [pose(eyes="happy", mouth="grin", arms="up", hands=0, bob=0, antenna=-8),
                pose(eyes="happy", mouth="grin", arms="up", hands=4, bob=-2, antenna=0),
                pose(eyes="happy", mouth="grin", arms="up", hands=0, bob=-3, antenna=8),
                pose(eyes="happy", mouth="grin", arms="up", hands=-4, bob=-1, antenna=0)],
}


# --- The saw --------------------------------------------------------------------------------

SAW_FRAMES = 12
SAW_TEETH = 18
SAW_RX, SAW_RY = 38.0, 10.0


def saw(k):
    """A circular saw seen from a low side view, turned k half-teeth: its far teeth behind the
    blade, its near teeth and a three-spoked hub in front."""
    cx, cy = 44.0, 16.0
    phase = 2 * math.pi * k / (2 * SAW_TEETH)
    back, front = [], []
    for i in range(SAW_TEETH):
        a = 2 * math.pi * i / SAW_TEETH + phase
        # A hooked tooth: from the rim out and forward along the turn.
        base1 = (cx + SAW_RX * math.cos(a - 0.09), cy + SAW_RY * math.sin(a - 0.09))
        base2 = (cx + SAW_RX * math.cos(a + 0.09), cy + SAW_RY * math.sin(a + 0.09))
        tip = (cx + (SAW_RX + 5) * math.cos(a + 0.12), cy + (SAW_RY + 4.5) * math.sin(a + 0.12))
        tooth = path(polygon([base1, tip, base2]), STEEL["light"], OUT, 1.6)
        (front if math.sin(a) > 0 else back).append(tooth)
    blade = '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" stroke="%s" stroke-width="2.5"/>' % (
        fmt(cx), fmt(cy), fmt(SAW_RX), fmt(SAW_RY), STEEL["main"], OUT)
    inner = '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="none" stroke="%s" stroke-width="2"/>' % (
        fmt(cx - 1), fmt(cy - 1), fmt(SAW_RX - 6), fmt(SAW_RY - 3), STEEL["light"])
    groove = '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="none" stroke="%s" stroke-width="1.6"/>' % (
        fmt(cx), fmt(cy), fmt(SAW_RX - 12), fmt(SAW_RY - 4), STEEL["shade"])
    spokes = []
    for i in range(3):
        a = 2 * math.pi * i / 3 + phase
        spokes.append("M%s %s L%s %s" % (fmt(cx), fmt(cy), fmt(cx + 22 * math.cos(a)),
                                         fmt(cy + 5.8 * math.sin(a))))
    hub = [path(" ".join(spokes), "none", STEEL["shade"], 3.2),
           '<ellipse cx="%s" cy="%s" rx="8" ry="4" fill="%s" stroke="%s" stroke-width="2"/>' % (
               fmt(cx), fmt(cy), P["red"], OUT)]
    # Motion streaks along the near rim.
    streak = path("M%s %s Q%s %s %s %s" % (fmt(cx - 26), fmt(cy + 7), fmt(cx), fmt(cy + 12),
                                            fmt(cx + 26), fmt(cy + 7)), "none", "#ffffff",
                  1.5, ' stroke-opacity="0.6"')
    return svg(88, 32, "\n".join(back + [blade, inner, groove] + hub + front + [streak]))


# --- The shock wave -------------------------------------------------------------------------

def wave_falling(k):
    """The wave in flight: a flat glowing ring of green energy, pulsing."""
    cx, cy = 68.0, 20.0
    pulse = (0, 3, 5, 3)[k]
    rx, ry = 58 + pulse, 9 + pulse * 0.4
    body = ['<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" fill-opacity="0.3"/>' % (
        fmt(cx), fmt(cy), fmt(rx + 4), fmt(ry + 5), P["martian"]),
        '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="none" stroke="%s" stroke-width="7"/>' % (
            fmt(cx), fmt(cy), fmt(rx), fmt(ry), OUT),
        '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="none" stroke="%s" stroke-width="4"/>' % (
            fmt(cx), fmt(cy), fmt(rx), fmt(ry), P["martian"]),
        '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="none" stroke="#ffffff" '
        'stroke-width="1.5" stroke-dasharray="%s %s" stroke-dashoffset="%s"/>' % (
            fmt(cx), fmt(cy), fmt(rx), fmt(ry), 14, 10, fmt(-k * 6)),
        '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" fill-opacity="0.5"/>' % (
            fmt(cx), fmt(cy), fmt(rx * 0.5), fmt(ry * 0.4), "#fff6a0")]
    return svg(136, 40, "\n".join(body))


def wave_burst(k):
    """The burst on the ground: a ring racing outward along the floor, a flash and a splash of
    sparks, fading out over the last frames."""
    cx, cy = 116.0, 54.0
    t = (k + 1) / 6.0
    rx, ry = 30 + 80 * t, 8 + 18 * t
    fade = 1.0 if k < 3 else 1.0 - (k - 2) / 4.0
    parts = []
    if k < 3:
        flash = 26 - 6 * k
        parts.append(circle(cx, cy - 10, flash, "#fff6a0", OUT, 2.5,
                            ' fill-opacity="%s"' % fmt(0.9 - 0.2 * k)))
    parts.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" fill-opacity="%s"/>' % (
        fmt(cx), fmt(cy), fmt(rx), fmt(ry), P["martian"], fmt(0.25 * fade)))
    parts.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="none" stroke="%s" '
                 'stroke-width="%s" stroke-opacity="%s"/>' % (fmt(cx), fmt(cy), fmt(rx), fmt(ry),
                                                              OUT, fmt(8 - k), fmt(fade)))
    parts.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="none" stroke="%s" '
                 'stroke-width="%s" stroke-opacity="%s"/>' % (fmt(cx), fmt(cy), fmt(rx), fmt(ry),
                                                              P["martian"], fmt(5 - k * 0.6),
                                                              fmt(fade)))
    # Sparks thrown up and out.
    for i in range(7):
        a = math.radians(-160 + i * 23.3)
        d0, d1 = 10 + 50 * t, 22 + 62 * t
        x0, y0 = cx + d0 * math.cos(a), cy - 8 + d0 * 0.7 * math.sin(a)
        x1, y1 = cx + d1 * math.cos(a), cy - 8 + d1 * 0.7 * math.sin(a) + 20 * t * t
        parts.append(path("M%s %s L%s %s" % (fmt(x0), fmt(y0), fmt(x1), fmt(y1)), "none",
                          OUT, 5, ' stroke-opacity="%s"' % fmt(fade)))
        parts.append(path("M%s %s L%s %s" % (fmt(x0), fmt(y0), fmt(x1), fmt(y1)), "none",
                          "#fff6a0" if i % 2 else P["martian"], 2.5,
                          ' stroke-opacity="%s"' % fmt(fade)))
    return svg(232, 96, "\n".join(parts))


def main(out_dir):
    for ship in SHIPS:
        for name, poses in COCKPIT.items():
            for i, p in enumerate(poses, 1):
                write(out_dir, "Graficos/Bosses/%s/Cabina/%s%d.svg" % (ship, name, i),
                      cockpit(ship, p))
    for k in range(SAW_FRAMES):
        write(out_dir, "Graficos/Bosses/NaveSierra/Sierra/Gira%d.svg" % (k + 1), saw(k))
    for k in range(4):
        write(out_dir, "Graficos/Bosses/NaveAntena/OndaDeChoque/Cae%d.svg" % (k + 1),
              wave_falling(k))
    for k in range(6):
        write(out_dir, "Graficos/Bosses/NaveAntena/OndaDeChoque/Explota%d.svg" % (k + 1),
              wave_burst(k))


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: gen_bosses.py OUT_DIR")
    main(sys.argv[1])
