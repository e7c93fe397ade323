"""Draws the valley's animals as SVG frames and writes their animation sets.

Usage: gen_animals.py OUT_DIR     writes the frames that gen_animals.outputs lists
       gen_animals.py --outputs   prints that listing
       gen_animals.py --ani       writes the animation sets data/Graficos/Enemigos/<Name>.ani

The animals are cross, not evil: round cartoon shapes, big eyes, frowning brows when they go
for the hero. They face left (the game mirrors them). Each frame is centred on the creature's
position, the picture a little larger than its body's ellipse (radii in brackets):
  Caracol     68 x 64   the snail (26/24), standing on its ellipse's bottom; its tumble
                        88 x 88
  Abeja       48 x 56   the bee (16/24)
  Arana       56 x 472  the spider (18/18) hanging on its thread, 236 pixels of thread above it;
                        its fall (Pierde) 56 x 56, the thread snapped
  Calamar     56 x 72   the squid (20/30)
  Escarabajo  64 x 48   the beetle (26/18)
  Fogata      44 x 56   the campfire (body 30 x 40), its logs on the body's bottom
  Libelula    64 x 44   the dragonfly (25/16)
  Pirana      64 x 48   the piranha (26/18)
The idles, bites and death tumbles end (the creatures wait for their end); walks, flights and
flames loop.
"""
import math
import sys

from rig_valley import (P, Pic, blob, brow, circle, dizzy, ellipse, eye, fmt, line, path, poly,
                        run, smooth, tone)

SNAIL_SKIN = tone("#b9d870", "#86a844", "#e6f5b0")
SNAIL_SHELL = tone("#e8943a", "#b0601c", "#ffcf8a")
LID_SNAIL = "#a6c65e"


# --- The snail -------------------------------------------------------------------------------

def snail(stalks=(-0.25, 0.1), reach=1.0, look=(0.0, 0.0), lid=0.0, cross=False, bob=0.0,
          stretch=0.0, turn=0.0, dazed=None, mouth="calm", size=(68, 64)):
    """The snail: stalks are the two eye stalks' lean (radians from upright, negative toward
    its front), reach their length (0 pulled in, 1 out), stretch how far its foot reaches
    forward, turn the whole figure's rotation in degrees (the death tumble), dazed a phase for
    spinning eyes."""
    # Drawn round (32, 30), moved to the middle of a frame of the given size.
    pic = Pic(size[0], size[1], "translate(%s %s)%s" % (
        fmt((size[0] - 64) / 2), fmt((size[1] - 60) / 2),
        " rotate(%s 32 30)" % fmt(turn) if turn else ""))
    floor = 53.5
    front = 5 - stretch
    # Foot: long, flat underneath, the head rising at its front.
    foot = smooth([(front, floor - 3), (front + 6, floor), (34, floor + 0.3), (56, floor),
                   (61, floor - 2), (58, floor - 6), (40, floor - 9), (20, floor - 10),
                   (15, floor - 16), (13, 26 + bob * 0.5), (7, 27 + bob * 0.5),
                   (front + 1, floor - 12)])
    pic.shape(foot, SNAIL_SKIN)
    # Shell, bobbing a little with breath, a spiral in its shade.
    sx, sy = 38, 32 + bob
    pic.shape(blob(sx, sy, [17.5, 17, 17.5, 18, 18.5, 18, 17.5, 17.2]), SNAIL_SHELL)
    spiral = []
    for j in range(28):
        t = j / 27.0
        a = -math.pi * 0.6 + t * 3.6 * math.pi
        r = 14 * (1 - t) + 2
        spiral.append((sx + 1 + r * math.cos(a), sy + 1 + r * math.sin(a)))
    pic.raw(line(poly(spiral), SNAIL_SHELL["shade"], 2.2))
    pic.raw(line("M%s %s q4 -6 11 -7" % (fmt(sx - 12), fmt(sy - 7)), SNAIL_SHELL["light"], 2))
    # Eye stalks from the top of the head; the far one first, a little darker.
    base = (11, 29 + bob * 0.5)
    for k, lean in enumerate(stalks):
        length = 6 + 14 * reach
        bx = base[0] + (3 if k else -1)
        tip = (bx + length * math.sin(lean), base[1] - length * math.cos(lean))
        colour = SNAIL_SKIN["shade"] if k == 0 else SNAIL_SKIN["main"]
        pic.raw(line("M%s %s L%s %s" % (fmt(bx), fmt(base[1]), fmt(tip[0]), fmt(tip[1])),
                     P["outline"], 6.5) +
                line("M%s %s L%s %s" % (fmt(bx), fmt(base[1]), fmt(tip[0]), fmt(tip[1])),
                     colour, 3.2))
        r = 3.2 + 1.6 * reach
        if dazed is not None:
            pic.raw(dizzy(tip[0], tip[1], r, dazed + k * 2.0, 1.4))
        else:
            pic.raw(eye(tip[0], tip[1], r, r * 1.1, look, lid, 1.6, 0.55, LID_SNAIL))
            if cross:
                pic.raw(brow(tip[0] - r - 0.5, tip[1] - r - 2.5, tip[0] + r, tip[1] - r + 0.5,
                             2.2))
    # Mouth on the head's front.
    mx, my = 7.5 - stretch * 0.5, 40 + bob * 0.3
    if mouth == "calm":
        pic.raw(line("M%s %s q2.5 2 5 0" % (fmt(mx), fmt(my)), P["outline"], 1.6))
    elif mouth == "cross":
        pic.raw(path("M%s %s q3 -2.5 6 0 q-3 2 -6 0 Z" % (fmt(mx - 0.5), fmt(my)), "#8c2a1c",
                     P["outline"], 1.4))
    elif mouth == "open":
        pic.raw(path(ellipse(mx + 2.5, my + 1, 2.4, 3), "#8c2a1c", P["outline"], 1.4))
    # A cheek.
    pic.raw(circle(13, 42 + bob * 0.3, 2.2, "#f2a07a", extra=' opacity="0.7"'))
    return pic.text()


def snail_frames():
    f = {}
    # IDLE1: looks round, left, right, up, back.
    f["Caracol/Mira1"] = snail(look=(0, 0))
    f["Caracol/Mira2"] = snail(stalks=(-0.32, -0.1), look=(-1, 0))
    f["Caracol/Mira3"] = snail(stalks=(-0.05, 0.3), look=(1, -0.2))
    f["Caracol/Mira4"] = snail(stalks=(-0.3, 0.15), look=(0.2, -1))
    # IDLE2: breathes and blinks.
    f["Caracol/Respira1"] = snail(bob=0.0)
    f["Caracol/Respira2"] = snail(bob=1.0, lid=0.35)
    f["Caracol/Respira3"] = snail(bob=1.5, lid=1.0)
    f["Caracol/Respira4"] = snail(bob=0.5, lid=0.2)
    # IDLE3: pulls its eyes in and slowly puts them out again.
    f["Caracol/Esconde1"] = snail(reach=0.7, stalks=(-0.2, 0.05))
    f["Caracol/Esconde2"] = snail(reach=0.35, stalks=(-0.15, 0.0), lid=0.4)
    f["Caracol/Esconde3"] = snail(reach=0.05, stalks=(-0.1, 0.0), lid=1.0, bob=1)
    f["Caracol/Esconde4"] = snail(reach=0.45, stalks=(-0.2, 0.1), look=(0, -0.6))
    # Ataca: a cross, stretching crawl.
    for k in range(6):
        s = 1.5 + 1.5 * math.sin(2 * math.pi * k / 6)
        f["Caracol/Ataca%d" % (k + 1)] = snail(
            stalks=(-0.3 + 0.05 * math.sin(2 * math.pi * k / 6), -0.12), look=(-1, 0.2),
            cross=True, stretch=s, bob=0.6 * math.cos(2 * math.pi * k / 6), mouth="cross")
    # Pierde: knocked over and tumbling, eyes spinning.
    for k, turn in enumerate([-20, 60, 140, 200, 260]):
        f["Caracol/Pierde%d" % (k + 1)] = snail(
            stalks=(-0.8 + 0.3 * k, 0.6 - 0.2 * k), reach=0.8, turn=turn, dazed=k * 1.3,
            mouth="open", size=(88, 88))
    return f


SNAIL_ANIMATIONS = [
    ("IDLE1", False, [("Caracol/Mira1", 0.5), ("Caracol/Mira2", 0.6), ("Caracol/Mira1", 0.2),
                      ("Caracol/Mira3", 0.6), ("Caracol/Mira4", 0.4), ("Caracol/Mira1", 0.4)]),
    ("IDLE2", False, [("Caracol/Respira1", 0.4), ("Caracol/Respira2", 0.3),
                      ("Caracol/Respira4", 0.3), ("Caracol/Respira1", 0.4),
                      ("Caracol/Respira2", 0.06), ("Caracol/Respira3", 0.1),
                      ("Caracol/Respira2", 0.06), ("Caracol/Respira1", 0.4)]),
    ("IDLE3", False, [("Caracol/Respira1", 0.3), ("Caracol/Esconde1", 0.08),
                      ("Caracol/Esconde2", 0.08), ("Caracol/Esconde3", 0.8),
                      ("Caracol/Esconde2", 0.25), ("Caracol/Esconde4", 0.35),
                      ("Caracol/Esconde1", 0.2), ("Caracol/Respira1", 0.3)]),
    ("Ataca", True, [("Caracol/Ataca%d" % k, 0.09) for k in range(1, 7)]),
    ("Pierde", False, [("Caracol/Pierde%d" % k, 0.09) for k in range(1, 6)]),
]


# --- Shared bits -----------------------------------------------------------------------------

def limb(points, colour, width=2.2):
    """A thin leg or feeler: the outline under a narrower stroke of colour."""
    d = poly(points)
    return line(d, P["outline"], width + 2.4) + line(d, colour, width)


def centred(size, base, turn=0.0):
    """The transform that moves a figure drawn round base (its frame's centre at rest) to the
    middle of a frame of the given size, turned by turn degrees."""
    return "translate(%s %s)%s" % (
        fmt(size[0] / 2 - base[0]), fmt(size[1] / 2 - base[1]),
        " rotate(%s %s %s)" % (fmt(turn), fmt(base[0]), fmt(base[1])) if turn else "")


# --- The bee ---------------------------------------------------------------------------------

BEE = tone(P["sun"], "#e0a020", "#fff6a0")
WING = "#eaf8ff"


def bee(flap=0.0, bob=0.0, turn=0.0, dazed=None, size=(48, 56), k=0):
    pic = Pic(size[0], size[1], centred(size, (24, 28 - bob), turn))
    # Back wing, then the body, then the front wing.
    def wing(cx, cy, angle, shade):
        d = ellipse(cx, cy - 8, 5.5, 10)
        pic.raw(path(d, shade, P["outline"], 1.6, ' opacity="0.85"'),
                "rotate(%s %s %s)" % (fmt(angle), fmt(cx), fmt(cy)))
    wing(28, 18, 35 - 50 * flap, "#c9e6f5")
    # Stinger and abdomen, tilted back, striped.
    pic.shape("M31 46 L35 54 L37.5 45 Z", tone("#6e6a63", "#4f4b46", "#c9c4b8"), outline=2)
    body = pic.shape(ellipse(27, 33, 11, 15), BEE, "rotate(-25 27 33)")
    pic.clipped(body, "".join(
        '<rect x="10" y="%s" width="34" height="4.5" fill="%s" transform="rotate(-25 27 33)"/>'
        % (fmt(y), P["outline"]) for y in (29, 37, 45)))
    # Legs dangling.
    for x in (20, 25, 30):
        pic.raw(limb([(x, 42), (x - 2, 47), (x - 1, 49)], P["outline"], 1.2))
    # Head with antennae, a big eye and a cross brow.
    pic.raw(limb([(14, 12), (10, 5), (6, 4)], P["outline"], 1.2) +
            limb([(18, 11), (17, 4), (14, 2)], P["outline"], 1.2))
    pic.shape(ellipse(16, 19, 9, 8.5), BEE)
    if dazed is None:
        pic.raw(eye(12.5, 17.5, 4, 4.6, (-0.8, 0.1), 0, 1.5, 0.55))
        pic.raw(brow(8, 11.5, 16, 14, 2.2))
        pic.raw(path("M7.5 23.5 q3 -2 6 0 q-3 1.5 -6 0 Z", "#8c2a1c", P["outline"], 1.2))
    else:
        pic.raw(dizzy(12.5, 17.5, 3.8, dazed, 1.3))
        pic.raw(path(ellipse(10, 24, 2, 2.4), "#8c2a1c", P["outline"], 1.2))
    wing(24, 18, -10 - 55 * flap, WING)
    return pic.text()


def bee_frames():
    f = {}
    for k, flap in enumerate([0.0, 0.5, 1.0, 0.5]):
        f["Abeja/Vuela%d" % (k + 1)] = bee(flap, bob=[0, 0.6, 1.2, 0.6][k])
    for k, turn in enumerate([30, 110, 200, 290]):
        f["Abeja/Pierde%d" % (k + 1)] = bee(0.6, turn=turn, dazed=k * 1.4, size=(64, 64))
    return f


BEE_ANIMATIONS = [
    ("Vuela", True, [("Abeja/Vuela%d" % k, 0.035) for k in range(1, 5)]),
    ("Pierde", False, [("Abeja/Pierde%d" % k, 0.08) for k in range(1, 5)]),
]


# --- The spider ------------------------------------------------------------------------------

SPIDER = tone("#7b58a6", "#513879", "#b596dc")
THREAD = 236  # pixels of thread above the spider's middle


def spider(wiggle=0.0, turn=0.0, dazed=None, size=(56, 472), thread=True, curl=0.0, k=0):
    pic = Pic(size[0], size[1], centred(size, (28, 28), turn))
    if thread:
        pic.raw(line("M28 %s V16" % fmt(28 - THREAD), P["outline"], 3) +
                line("M28 %s V16" % fmt(28 - THREAD), "#f4f4f0", 1.2))
    # Eight legs, four a side, bending and wiggling; curl draws them in (dead).
    for side in (-1, 1):
        for i in range(4):
            phase = wiggle * 2 * math.pi + i * 1.3 + (0 if side < 0 else 2.0)
            a = math.radians(-55 + i * 34 + 6 * math.sin(phase))
            knee = (28 + side * (11 + 7 * math.cos(a)), 27 + 12 * math.sin(a) - 5)
            reach = 13 * (1 - 0.6 * curl)
            foot = (knee[0] + side * reach * 0.55, knee[1] + reach * (0.5 + 0.4 * curl) +
                    2 * math.sin(phase))
            pic.raw(limb([(28 + side * 5, 27 + (i - 1.5) * 3), knee, foot], P["outline"], 1.6))
    # Abdomen on top (where the thread holds it), head below it.
    body = pic.shape(ellipse(28, 20, 12, 11), SPIDER)
    pic.clipped(body, path("M28 12 l3 4 -3 4 -3 -4 Z M28 22 l2.5 3 -2.5 3 -2.5 -3 Z",
                           "#e8c14a"))
    pic.shape(ellipse(28, 35, 10, 8.5), SPIDER)
    if dazed is None:
        pic.raw(eye(24, 34, 3.6, 4.2, (0, 0.4), 0, 1.4, 0.55) +
                eye(32, 34, 3.6, 4.2, (0, 0.4), 0, 1.4, 0.55))
        pic.raw(brow(19.5, 28.5, 26, 30.5, 2) + brow(36.5, 28.5, 30, 30.5, 2))
    else:
        pic.raw(dizzy(24, 34, 3.4, dazed, 1.2) + dizzy(32, 34, 3.4, dazed + 2, 1.2))
    # Fangs.
    pic.raw(path("M25 41 l1.3 4 1.3 -4 Z M29.4 41 l1.3 4 1.3 -4 Z", "#ffffff", P["outline"], 1))
    return pic.text()


def spider_frames():
    f = {}
    for k in range(4):
        f["Arana/Moviendo%d" % (k + 1)] = spider(k / 4.0)
    for k, turn in enumerate([0, 70, 160, 250]):
        f["Arana/Pierde%d" % (k + 1)] = spider(0.2 * k, turn=turn, dazed=1.5 * k, size=(64, 64),
                                               thread=False, curl=min(1.0, 0.4 + 0.3 * k))
    return f


SPIDER_ANIMATIONS = [
    ("Moviendo", True, [("Arana/Moviendo%d" % k, 0.1) for k in range(1, 5)]),
    ("Pierde", False, [("Arana/Pierde%d" % k, 0.08) for k in range(1, 5)]),
]


# --- The squid -------------------------------------------------------------------------------

SQUID = tone("#f08aa8", "#c85a7e", "#ffc6d6")


def squid(spread=0.0, sway=0.0, squeeze=0.0, turn=0.0, dazed=None, size=(56, 72), k=0):
    """spread opens the tentacles (a parachute when falling), squeeze narrows the mantle (a
    jump), sway waves the tentacles."""
    pic = Pic(size[0], size[1], centred(size, (28, 36), turn))
    # Tentacles behind the head.
    for i in range(5):
        u = (i - 2) / 2.0
        top = (28 + u * 9 * (1 - 0.4 * squeeze), 46)
        tip_x = 28 + u * (10 + 16 * spread) * (1 - 0.6 * squeeze)
        tip_y = 66 - 14 * spread * (abs(u) + 0.2) + 4 * squeeze
        wave = 3 * math.sin(sway * 2 * math.pi + i * 1.1) * (1 - squeeze)
        mid = ((top[0] + tip_x) / 2 + wave, (top[1] + tip_y) / 2)
        d = "M%s %s Q%s %s %s %s" % tuple(fmt(v) for v in (*top, *mid, tip_x, tip_y))
        pic.raw(line(d, P["outline"], 6.4) + line(d, SQUID["shade"] if i % 2 else SQUID["main"],
                                                  3.6))
    # Mantle pointing up with two fins, the head below it.
    w = 15 * (1 - 0.25 * squeeze)
    mantle = smooth([(28, 5 - 3 * squeeze), (28 + w * 0.55, 14), (28 + w + 6, 20),
                     (28 + w, 26), (28 + w * 0.95, 40), (28, 48), (28 - w * 0.95, 40),
                     (28 - w, 26), (28 - w - 6, 20), (28 - w * 0.55, 14)])
    body = pic.shape(mantle, SQUID)
    pic.clipped(body, "".join(circle(x, y, r, SQUID["shade"]) for x, y, r in
                              [(24, 16, 2), (32, 22, 1.6), (26, 26, 1.3), (34, 13, 1.2)]))
    if dazed is None:
        pic.raw(eye(22, 35, 4.2, 5, (-0.3, 0.2), 0, 1.5, 0.55) +
                eye(33, 35, 4.2, 5, (-0.3, 0.2), 0, 1.5, 0.55))
        pic.raw(brow(16.5, 28.5, 25, 31, 2.2) + brow(39, 28.5, 30.5, 31, 2.2))
    else:
        pic.raw(dizzy(22, 35, 4, dazed, 1.3) + dizzy(33, 35, 4, dazed + 2, 1.3))
    pic.raw(line("M25 43.5 q3 -1.8 6 0", P["outline"], 1.5))
    return pic.text()


def squid_frames():
    f = {}
    for k in range(4):
        f["Calamar/Quieto%d" % (k + 1)] = squid(spread=0.1 + 0.08 * math.sin(k * math.pi / 2),
                                                sway=k / 4.0)
    for k, sq in enumerate([0.4, 1.0, 0.8]):
        f["Calamar/Salta%d" % (k + 1)] = squid(squeeze=sq, sway=k / 3.0)
    for k in range(3):
        f["Calamar/Cae%d" % (k + 1)] = squid(spread=0.8 + 0.15 * math.sin(k * 2 * math.pi / 3),
                                             sway=k / 3.0)
    for k, turn in enumerate([40, 130, 220, 310]):
        f["Calamar/Pierde%d" % (k + 1)] = squid(spread=0.5, sway=k / 4.0, turn=turn,
                                                dazed=1.5 * k, size=(80, 80))
    return f


SQUID_ANIMATIONS = [
    ("Quieto", True, [("Calamar/Quieto%d" % k, 0.15) for k in range(1, 5)]),
    ("Salta", False, [("Calamar/Salta1", 0.05), ("Calamar/Salta2", 0.1),
                      ("Calamar/Salta3", 0.15)]),
    ("Cae", True, [("Calamar/Cae%d" % k, 0.1) for k in range(1, 4)]),
    ("Pierde", False, [("Calamar/Pierde%d" % k, 0.08) for k in range(1, 5)]),
]


# --- The beetle ------------------------------------------------------------------------------

BEETLE = tone("#3f7fd0", "#2a579c", "#9cc4ff")
BEETLE_HEAD = tone("#5d5680", "#3c365a", "#a29cc8")


def beetle(step=0.0, turn=0.0, dazed=None, size=(64, 48), kick=0.0, k=0):
    pic = Pic(size[0], size[1], centred(size, (32, 24), turn))
    floor = 41.5
    # Legs: three on the far side (darker) behind the body, three near in front of it.
    def legs(far):
        out = []
        for i in range(3):
            hip = (24 + i * 10 + (3 if far else 0), 31)
            phase = step * 2 * math.pi + i * math.pi + (math.pi if far else 0)
            lift = max(0.0, math.sin(phase)) * 4 + kick * math.sin(phase + i)
            # Front legs reach forward, hind legs back; each knee bends up and outward.
            out_dir = (-1, 0, 1)[i]
            fx = hip[0] + out_dir * 7 + 5 * math.cos(phase)
            knee = ((hip[0] + fx) / 2 + out_dir * 3, hip[1] + 3 - lift * 0.6)
            out.append(limb([hip, knee, (fx, floor - lift)],
                            BEETLE_HEAD["shade"] if far else BEETLE_HEAD["main"], 2.0))
        return "".join(out)
    pic.raw(legs(True))
    # Head with a little horn and a big eye, then the domed shell.
    pic.shape(smooth([(10, 22), (16, 19), (21, 24), (19, 33), (12, 34), (7, 29)]), BEETLE_HEAD)
    pic.shape("M9 24 Q3 20 4 12 Q8 17 12 21 Z", BEETLE_HEAD, outline=2.2)
    shell = pic.shape(smooth([(17, 32), (18, 20), (28, 11), (42, 9), (54, 15), (58, 26),
                              (55, 33), (36, 35)]), BEETLE)
    pic.clipped(shell, line("M30 11 Q36 22 36 35", P["outline"], 2) +
                circle(46, 18, 2.2, BEETLE["light"]) + circle(26, 24, 1.6, BEETLE["light"]))
    pic.raw(legs(False))
    if dazed is None:
        pic.raw(eye(12.5, 26, 4, 4.4, (-0.8, 0.1), 0, 1.5, 0.55))
        pic.raw(brow(7.5, 19.5, 16, 22.5, 2.2))
    else:
        pic.raw(dizzy(12.5, 26, 3.8, dazed, 1.2))
    return pic.text()


def beetle_frames():
    f = {}
    for k in range(6):
        f["Escarabajo/Camina%d" % (k + 1)] = beetle(k / 6.0)
    for k, turn in enumerate([60, 150, 180, 180]):
        f["Escarabajo/Pierde%d" % (k + 1)] = beetle(k / 4.0, turn=turn, dazed=1.4 * k,
                                                    size=(72, 72), kick=3.0)
    return f


BEETLE_ANIMATIONS = [
    ("Caminando", True, [("Escarabajo/Camina%d" % k, 0.06) for k in range(1, 7)]),
    ("Pierde", False, [("Escarabajo/Pierde%d" % k, 0.08) for k in range(1, 5)]),
]


# --- The campfire ----------------------------------------------------------------------------

FLAME_OUT = tone(P["orange"], "#d2611a", P["sun"])
FLAME_IN = tone(P["sun"], "#f0b020", "#fff6a0")


def campfire(k, frames):
    pic = Pic(44, 56)
    t = k / float(frames)
    # Flames: three tongues, each flickering at its own pace; the inner yellow one in front.
    def tongue(cx, height, width, phase, colours, outline):
        sway = 2.5 * math.sin(2 * math.pi * (t + phase))
        h = height * (1 + 0.12 * math.sin(2 * math.pi * (2 * t + phase)))
        top = (cx + sway, 46 - h)
        d = "M%s 45 C%s %s %s %s %s %s C%s %s %s %s %s 45 Z" % tuple(fmt(v) for v in (
            cx - width, cx - width * 1.1, 45 - h * 0.5, top[0] - width * 0.2, top[1] + h * 0.3,
            top[0], top[1], top[0] + width * 0.3, top[1] + h * 0.35, cx + width * 1.1,
            45 - h * 0.45, cx + width))
        pic.shape(d, colours, outline=outline, shade=1.8, light=1.3, light_width=1.3)
    tongue(15, 26, 7, 0.3, FLAME_OUT, 2.5)
    tongue(29, 28, 7, 0.7, FLAME_OUT, 2.5)
    tongue(22, 38, 10, 0.0, FLAME_OUT, 2.5)
    tongue(22, 24, 6, 0.5, FLAME_IN, 0)
    pic.raw(path("M22 44 q-3 -5 0 -10 q3 5 0 10 Z", "#fff6a0"))
    # Sparks rising.
    for i, (x0, phase) in enumerate([(12, 0.0), (30, 0.4), (20, 0.7)]):
        p = (t + phase) % 1.0
        pic.raw(circle(x0 + 3 * math.sin(6 * p + i), 18 - 16 * p, 1.3 * (1 - p) + 0.4, P["sun"]),
                opacity=1 - p * 0.8)
    # Two crossed logs and stones round them, on the body's bottom.
    log = tone(P["wood"], P["wood_shade"], P["wood_light"])
    pic.shape("M5 51 L37 42 L39 47 L7 56 Z".replace("56", "55.5"), log, outline=2.5)
    pic.shape("M6 42 L38 51 L36 55.5 L4 47 Z", log, outline=2.5)
    pic.raw(circle(37.5, 44.5, 2.3, P["wood_light"], P["outline"], 1.5) +
            circle(5.5, 44.5, 2.3, P["wood_light"], P["outline"], 1.5))
    return pic.text()


def campfire_frames():
    return {"Fogata/Arde%d" % (k + 1): campfire(k, 6) for k in range(6)}


CAMPFIRE_ANIMATIONS = [
    ("Arde", True, [("Fogata/Arde%d" % k, 0.08) for k in range(1, 7)]),
]


# --- The dragonfly ---------------------------------------------------------------------------

DRAGONFLY = tone("#2fc0b0", "#1b867c", "#a4f2e4")
DF_EYE = tone("#e8452c", "#b02a1a", "#ff9a7a")


def dragonfly(flap=0.0, turn=0.0, dazed=None, size=(64, 44), k=0):
    pic = Pic(size[0], size[1], centred(size, (32, 22), turn))

    def wing(root, length, angle, colour):
        d = ellipse(root[0] + length / 2, root[1], length / 2, 3.6)
        pic.raw(path(d, colour, P["outline"], 1.4, ' opacity="0.8"'),
                "rotate(%s %s %s)" % (fmt(angle), fmt(root[0]), fmt(root[1])))
    # Far wings, then the long tail and body, then near wings.
    wing((22, 18), 22, -60 + 50 * flap, "#bfe4f0")
    wing((25, 18), 20, -35 + 50 * flap, "#bfe4f0")
    tail = pic.shape(smooth([(24, 19), (40, 20), (58, 21.5), (61, 23), (58, 24.5), (40, 25),
                             (24, 26)]), DRAGONFLY, shade=1.5, light=1.2, light_width=1.2,
                     outline=2.2)
    pic.clipped(tail, "".join(line("M%d 17 V29" % x, DRAGONFLY["shade"], 1.5)
                              for x in (32, 38, 44, 50, 55)))
    pic.shape(ellipse(21, 23, 8, 6), DRAGONFLY)
    for x in (17, 21, 25):
        pic.raw(limb([(x, 28), (x - 2, 32), (x - 4, 33)], P["outline"], 1))
    pic.shape(ellipse(11, 21, 7.5, 7), DF_EYE)
    if dazed is None:
        pic.raw(eye(9.5, 20, 3.2, 3.6, (-0.7, 0), 0, 1.3, 0.6))
        pic.raw(brow(5, 14.5, 13, 16.5, 2))
    else:
        pic.raw(dizzy(9.5, 20, 3, dazed, 1.2))
    wing((22, 19), 24, -15 - 45 * flap, WING)
    wing((26, 19), 21, 10 - 45 * flap, WING)
    return pic.text()


def dragonfly_frames():
    f = {}
    for k, flap in enumerate([0.0, 0.6, 1.0, 0.4]):
        f["Libelula/Vuela%d" % (k + 1)] = dragonfly(flap)
    for k, turn in enumerate([-40, 60, 150, 240]):
        f["Libelula/Pierde%d" % (k + 1)] = dragonfly(0.5, turn=turn, dazed=1.4 * k,
                                                     size=(72, 72))
    return f


DRAGONFLY_ANIMATIONS = [
    ("Volando", True, [("Libelula/Vuela%d" % k, 0.03) for k in range(1, 5)]),
    ("Pierde", False, [("Libelula/Pierde%d" % k, 0.08) for k in range(1, 5)]),
]


# --- The piranha -----------------------------------------------------------------------------

FISH = tone("#8fa7c0", "#5f7890", "#d6e4f0")
FIN = tone("#e8452c", "#b02a1a", "#ff9a7a")


def piranha(jaw=0.2, tail=0.0, turn=0.0, dazed=None, size=(64, 48), k=0):
    """jaw opens the mouth (0 shut, 1 wide), tail swings the tail fin."""
    pic = Pic(size[0], size[1], centred(size, (32, 24), turn))
    swing = 5 * math.sin(2 * math.pi * tail)
    pic.shape("M50 24 L62 %s L59 24 L62 %s Z" % (fmt(12 + swing), fmt(36 + swing)), FIN)
    pic.shape("M24 10 Q34 2 44 12 L40 14 Z", FIN, outline=2.5)
    # The lower jaw drops as it opens; the body's front is cut back to make room.
    drop = 12 * jaw
    lower = smooth([(8, 28 + drop * 0.6), (14, 33 + drop * 0.4), (26, 39), (40, 37),
                    (44, 30), (30, 31), (16, 28 + drop * 0.2)])
    pic.shape(lower, FIN)
    if jaw > 0.3:
        # The inside of the open mouth.
        pic.raw(path(poly([(8, 24), (24, 24), (22, 32), (9, 29 + drop * 0.6)]) + " Z",
                     "#8c2a1c"))
    body = pic.shape(smooth([(7, 24 - drop * 0.3), (14, 14), (30, 8), (46, 13), (53, 24),
                             (46, 33), (30, 32), (16, 29 - drop * 0.45),
                             (9, 28 - drop * 0.5)]), FISH)
    pic.clipped(body, circle(38, 18, 1.6, FISH["shade"]) + circle(43, 22, 1.3, FISH["shade"]) +
                circle(34, 24, 1.2, FISH["shade"]))
    # Teeth on both jaws.
    up = 27 - drop * 0.5
    pic.raw(path("M9 %s l2 3 2 -3 l2 3 2 -3 l2 3 2 -3 Z" % fmt(up), "#ffffff", P["outline"], 1))
    pic.raw(path("M%s %s l2 -3 2 3 l2 -3 2 3 Z" % (fmt(9.5), fmt(29 + drop * 0.6)), "#ffffff",
                 P["outline"], 1))
    pic.shape("M32 26 Q36 32 30 34 Q28 29 32 26 Z", FIN, outline=2)
    if dazed is None:
        pic.raw(eye(18, 18, 4.2, 4.6, (-0.7, 0.1), 0, 1.5, 0.55))
        pic.raw(brow(12.5, 11.5, 22.5, 14.5, 2.4))
    else:
        pic.raw(dizzy(18, 18, 4, dazed, 1.3))
    return pic.text()


def piranha_frames():
    f = {}
    for k in range(4):
        f["Pirana/Idle%d" % (k + 1)] = piranha(jaw=0.15 + 0.1 * (k % 2), tail=k / 4.0)
    for k, jaw in enumerate([0.4, 1.0, 0.6, 0.0]):
        f["Pirana/Muerde%d" % (k + 1)] = piranha(jaw=jaw, tail=k / 4.0)
    for k, turn in enumerate([60, 150, 180, 180]):
        f["Pirana/Pierde%d" % (k + 1)] = piranha(jaw=0.6, tail=k / 2.0, turn=turn,
                                                 dazed=1.4 * k, size=(72, 72))
    return f


PIRANHA_ANIMATIONS = [
    ("Idle", True, [("Pirana/Idle%d" % k, 0.15) for k in range(1, 5)]),
    ("Muerde", True, [("Pirana/Muerde%d" % k, 0.07) for k in range(1, 5)]),
    ("Pierde", False, [("Pirana/Pierde%d" % k, 0.08) for k in range(1, 5)]),
]


# --- All of it -------------------------------------------------------------------------------

CREATURES = [
    # (set name, comment, frames, animations)
    ("Caracol", "The snail: three idles (it looks round, breathes and blinks, pulls its eyes\n"
     "in), its cross crawl toward the hero, and its tumble when hit.", snail_frames,
     SNAIL_ANIMATIONS),
    ("Abeja", "The bee: its buzzing flight and its fall when hit.", bee_frames, BEE_ANIMATIONS),
    ("Arana", "The spider on its thread (the thread is part of the picture, reaching far\n"
     "above it), and its fall with the thread snapped.", spider_frames, SPIDER_ANIMATIONS),
    ("Calamar", "The squid: resting, shooting up, sinking back with its arms spread, its fall.",
     squid_frames, SQUID_ANIMATIONS),
    ("Escarabajo", "The beetle: its scurry, and on its back when hit.", beetle_frames,
     BEETLE_ANIMATIONS),
    ("Fogata", "A campfire that never goes out.", campfire_frames, CAMPFIRE_ANIMATIONS),
    ("Libelula", "The dragonfly: its whirring flight and its fall when hit.", dragonfly_frames,
     DRAGONFLY_ANIMATIONS),
    ("Pirana", "The piranha: waiting, leaping with its jaws snapping, belly up when hit.",
     piranha_frames, PIRANHA_ANIMATIONS),
]


def everything():
    frames, sets = [], []
    for name, comment, draw, animations in CREATURES:
        drawn = draw()
        for key, text in drawn.items():
            frames.append(("Graficos/Enemigos/%s.svg" % key, text))
        sets.append(("Graficos/Enemigos/%s.ani" % name,
                     comment + "\nDrawn by scripts/gen_animals.py (its --ani writes this file).",
                     [(anim, loops, [("Graficos/Enemigos/%s.svg" % key, t) for key, t in fr])
                      for anim, loops, fr in animations]))
    return frames, sets


def main():
    frames, sets = everything()
    return run(__doc__, frames, sets, sys.argv[1:], "gen_animals")


if __name__ == "__main__":
    sys.exit(main())
