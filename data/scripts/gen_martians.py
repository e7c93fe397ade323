"""Draws the animation frames of the martian and of the machines that move their parts: the
bomb ship, the foot robot and the saw robot; and knows the animation sets they form.

Usage: gen_martians.py OUT_DIR      writes the frames that gen_martians.outputs lists
       gen_martians.py --ani NAME   prints the set NAME ("Marciano", "NaveLanzaBombas",
                                    "RobotPie", "RobotSierra"); Graficos/Enemigos/NAME.ani is it
       gen_martians.py --outputs    prints the listing of the frames

Every frame of a set has one size and is drawn centred on its creature's position, so the body's
ellipse sits in the middle of it; creatures that stand have their floor at the ellipse's bottom
(the martian's 28 pixels below the centre, the foot robot's 32, the saw robot's 42). Sprites
face left; the game mirrors them.
"""
import math
import os
import sys

from rig import PALETTE as P, circle, fmt, path, svg
from rig_martians import (CREAM, DARK_STEEL, GOLD, LENS, MARTIAN, PUPIL, STEEL, Doc,
                          bulb, dome, ellipse_d, line, noodle, pilot, rotate, saw_blade,
                          smooth, teeth, toon)

# --- The martian --------------------------------------------------------------------------------
# 80 x 96, his body's ellipse (radii 20 and 28) centred; he stands on y = 76. He is drawn in
# a layout whose floor is at y = 68 and moved 4 right and DROP down, which leaves room above his
# antenna for the jumps.
MW, MH = 80, 96
DROP = 8
GROUND = 68.0
HIP = (36.0, 56.0)


def martian_pose(lift=0.0, lean=0.0, head=0.0, near_hand=(-6, 9), far_hand=(6, 9),
                 near_foot=(31, 64), far_foot=(42, 64), eyes="open", look=(-1.0, 0.0),
                 mouth="smile", antenna=0.0, extras=(), spin=0.0, shift=0.0):
    return dict(lift=lift, lean=lean, head=head, near_hand=near_hand, far_hand=far_hand,
                near_foot=near_foot, far_foot=far_foot, eyes=eyes, look=look, mouth=mouth,
                antenna=antenna, extras=extras, spin=spin, shift=shift)


def star_d(cx, cy, r, turn=0.0):
    pts = []
    for i in range(10):
        rr = r if i % 2 == 0 else r * 0.45
        a = math.radians(turn + i * 36 - 90)
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return "M" + " L".join("%s %s" % (fmt(x), fmt(y)) for x, y in pts) + " Z"


def draw_eye(doc, cx, cy, r, style, look):
    o = P["outline"]
    if style == "closed":
        line(doc, "M%s %s q%s %s %s 0" % (fmt(cx - r), fmt(cy), fmt(r), fmt(r * 0.7),
                                            fmt(2 * r)), o, 2)
        return
    if style == "squeeze":
        line(doc, "M%s %s l%s %s l%s %s" % (fmt(cx - r * 0.8), fmt(cy - r * 0.6),
                                              fmt(r * 1.4), fmt(r * 0.6), fmt(-r * 1.4),
                                              fmt(r * 0.6)), o, 2)
        return
    if style == "x":
        line(doc, "M%s %s l%s %s M%s %s l%s %s" % tuple(fmt(v) for v in (
            cx - r * 0.6, cy - r * 0.6, r * 1.2, r * 1.2, cx + r * 0.6, cy - r * 0.6,
            -r * 1.2, r * 1.2)), o, 2.2)
        return
    ry = r * (0.55 if style == "half" else 1.12 if style == "wide" else 1.0)
    doc.add('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#ffffff" stroke="%s" '
            'stroke-width="2"/>' % (fmt(cx), fmt(cy), fmt(r), fmt(ry), o))
    pr = r * (0.32 if style == "wide" else 0.5)
    px = cx + look[0] * (r - pr - 1.2)
    py = cy + look[1] * (ry - pr - 1.2)
    if style == "half":
        py = cy + ry * 0.1
        pr = min(pr, ry * 0.8)
    doc.add(circle(px, py, pr, PUPIL))
    doc.add(circle(px - pr * 0.4, py - pr * 0.45, max(pr * 0.35, 0.8), "#ffffff"))
    if style == "half":
        # Heavy lids: the upper half of the eye under a green lid.
        doc.add(path("M%s %s a%s %s 0 0 1 %s 0 Z" % (fmt(cx - r - 0.6), fmt(cy - ry * 0.15),
                                                      fmt(r + 0.6), fmt(ry * 1.3),
                                                      fmt(2 * r + 1.2)),
                     MARTIAN["shade"], o, 1.8))


def draw_mouth(doc, x, y, style):
    o = P["outline"]
    if style == "smile":
        line(doc, "M%s %s q3 2.6 6.5 -0.6" % (fmt(x - 3), fmt(y)), o, 1.8)
    elif style == "flat":
        line(doc, "M%s %s h6" % (fmt(x - 3), fmt(y + 0.5)), o, 1.8)
    elif style == "frown":
        line(doc, "M%s %s q3 -2.6 6.5 0.6" % (fmt(x - 3), fmt(y + 1.5)), o, 1.8)
    elif style == "wavy":
        line(doc, "M%s %s q1.5 -1.6 3 0 t3 0 t3 0" % (fmt(x - 4.5), fmt(y + 0.5)), o, 1.6)
    elif style == "strain":
        # Teeth clenched: a flat white bar with a line through it.
        doc.add('<rect x="%s" y="%s" width="8" height="4" rx="1.5" fill="#ffffff" '
                'stroke="%s" stroke-width="1.6"/>' % (fmt(x - 4), fmt(y - 1.5), o))
        line(doc, "M%s %s h8 M%s %s v4 M%s %s v4" % (fmt(x - 4), fmt(y + 0.5), fmt(x - 1.3),
                                                      fmt(y - 1.5), fmt(x + 1.3), fmt(y - 1.5)),
             o, 1)
    elif style in ("o", "grin", "yell"):
        if style == "o":
            d = ellipse_d(x, y + 1, 2.6, 3.2)
        elif style == "grin":
            d = "M%s %s q4.5 1 9 -1 q-1 6 -4.5 6 q-3.5 0 -4.5 -5 Z" % (fmt(x - 4.5), fmt(y))
        else:
            d = ellipse_d(x, y + 1.5, 4, 4.5)
        doc.add(path(d, "#8c2a1c", o, 1.6))
        doc.add(path("M%s %s q2 -1.6 4 0 q-2 1.6 -4 0 Z" % (fmt(x - 2), fmt(y + 3.2)),
                     "#f0786a"))


def ray_gun(doc, hx, hy, flash=False):
    """A little ray gun held at (hx, hy), its muzzle 13 pixels to the left."""
    toon(doc, "M%s %s h9 a4 4 0 0 1 0 8 h-9 a4 4 0 0 1 0 -8 Z" % (fmt(hx - 9), fmt(hy - 5)),
         STEEL, shade=1.4, light=1.1, light_width=1, outline=2)
    toon(doc, "M%s %s h6 v3 h-6 Z" % (fmt(hx - 15), fmt(hy - 2.5)), DARK_STEEL, shade=1,
         light=0, outline=1.8)
    for k in range(2):
        doc.add('<rect x="%s" y="%s" width="1.6" height="9" rx="0.8" fill="%s" stroke="%s" '
                'stroke-width="1.2"/>' % (fmt(hx - 6 + 3.5 * k), fmt(hy - 5.5),
                                          MARTIAN["main"], P["outline"]))
    doc.add(circle(hx - 16, hy - 1, 2.3, MARTIAN["main"], P["outline"], 1.5))
    if flash:
        doc.add(path(star_d(hx - 21, hy - 1, 7, 18), "#ffffff", MARTIAN["main"], 2))


def potty(doc, cx, ground):
    """The potty under a squatting martian: cream enamel with a red rim and a handle."""
    noodle(doc, [(cx + 12, ground - 12), (cx + 19, ground - 9), (cx + 12, ground - 5)], 2.2,
           {"main": P["red"], "light": "#ff9a7a"})
    toon(doc, "M%s %s h26 l-3 %s q-10 3 -20 0 Z" % (fmt(cx - 13), fmt(ground - 15), 14),
         CREAM, shade=2, light=1.4, light_width=1.2)
    toon(doc, ellipse_d(cx, ground - 15, 14.5, 3.2), {"main": P["red"], "shade": P["red_shade"],
                                                       "light": "#ff9a7a"}, shade=1.2, light=0,
         outline=2.2)


def newspaper(doc, x, y, wobble=0.0):
    """An open newspaper held up before his chin: two columns of grey print."""
    d = ("M%s %s l21 %s l-0.5 14 l-21 %s Z" % (fmt(x), fmt(y), fmt(-1 + wobble),
                                               fmt(1 - wobble)))
    toon(doc, d, CREAM, shade=1.4, light=1.1, light_width=1, outline=2.4)
    line(doc, "M%s %s v13" % (fmt(x + 10.5), fmt(y + 0.5)), "#c9b48a", 1.1)
    doc.add('<rect x="%s" y="%s" width="6" height="4" fill="#8c8a86"/>' % (
        fmt(x + 2.5), fmt(y + 2.4)))
    for k in range(3):
        yy = y + 4 + 3 * k
        line(doc, "M%s %s h%s M%s %s h6.5" % (fmt(x + (9.5 if k < 2 else 2.5)), fmt(yy),
                                                fmt(0 if k < 2 else 6.5), fmt(x + 12.5),
                                                fmt(yy + 0.2 * wobble)), "#8c8a86", 1.2)


def martian(p):
    doc = Doc()
    o = P["outline"]
    lift, lean = p["lift"], p["lean"]
    pivot = (HIP[0] + p["shift"], HIP[1] + lift)

    def at(x, y):
        """A point of the upper body in the rest layout, moved with the body."""
        return rotate((x + p["shift"], y + lift), pivot, lean)

    hips = {"n": at(32, 56), "f": at(40, 56)}
    shoulders = {"n": at(30.5, 44), "f": at(41.5, 43.5)}
    neck = at(35, 40)

    def leg(side):
        hip, foot = hips[side], p[side[0] == "n" and "near_foot" or "far_foot"]
        knee = ((hip[0] + foot[0]) / 2 - 3.5, (hip[1] + foot[1]) / 2 - 1)
        colours = MARTIAN if side == "n" else {"main": MARTIAN["shade"], "light": MARTIAN["main"]}
        noodle(doc, [hip, knee, foot], 5, colours)
        sole = MARTIAN if side == "n" else {"main": MARTIAN["shade"], "shade": "#3a8a16",
                                            "light": MARTIAN["main"]}
        toon(doc, ellipse_d(foot[0] - 2.5, foot[1] + 1.2, 6, 3.4), sole, shade=1.2, light=1,
             light_width=1, outline=2.4)

    def arm(side):
        sh = shoulders[side]
        off = p["near_hand" if side == "n" else "far_hand"]
        hand = (sh[0] + off[0], sh[1] + off[1])
        elbow = ((sh[0] + hand[0]) / 2 + (1.5 if side == "f" else -1.5),
                 (sh[1] + hand[1]) / 2 + 2)
        colours = MARTIAN if side == "n" else {"main": MARTIAN["shade"], "light": MARTIAN["main"]}
        noodle(doc, [sh, elbow, hand], 4, colours)
        return hand

    doc.add('<g transform="translate(4 %d) rotate(%s 36 38)">' % (DROP, fmt(p["spin"])))
    extras = p["extras"]
    # Far side first: leg, arm; then the body, the near leg, the head and the near arm.
    if "speed" in extras:
        for k, (y, length) in enumerate(((34, 14), (46, 18), (58, 12))):
            line(doc, "M%s %s h%s" % (fmt(54 + 3 * k), fmt(y), fmt(length)), STEEL["light"], 2.2)
    leg("f")
    far_hand = arm("f")
    # A raised arm goes behind the head, so it never hides the face.
    raised = p["near_hand"][1] < -4
    hand = arm("n") if raised else None
    torso = at(36, 48)
    toon(doc, ellipse_d(torso[0], torso[1], 10, 10.5), MARTIAN,
         transform="rotate(%s %s %s)" % (fmt(lean), fmt(torso[0]), fmt(torso[1])), shade=2,
         light=1.6, light_width=1.3)
    # A belt with a gold buckle: the one piece of uniform he has.
    b1, b2 = at(26.5, 51), at(45.5, 51)
    line(doc, "M%s %s Q%s %s %s %s" % tuple(fmt(v) for v in (
        *b1, *at(36, 54.5), *b2)), o, 2.4)
    buckle = at(31, 53)
    doc.add('<rect x="%s" y="%s" width="5" height="4" rx="1" fill="%s" stroke="%s" '
            'stroke-width="1.4" transform="rotate(%s %s %s)"/>' % (
                fmt(buckle[0] - 2.5), fmt(buckle[1] - 2), GOLD["main"], o, fmt(lean),
                fmt(buckle[0]), fmt(buckle[1])))
    if "potty" in extras:
        potty(doc, 37 + p["shift"], GROUND)
    leg("n")

    # The head: a wide, soft egg on a short neck, with its antenna.
    hx, hy = at(34, 28)
    turn = lean + p["head"]
    head_t = "rotate(%s %s %s)" % (fmt(turn), fmt(neck[0]), fmt(neck[1]))
    doc.add('<g transform="%s">' % head_t)
    hx, hy = rotate((hx, hy), neck, -turn)  # drawn in the head's own frame
    base = (hx + 3, hy - 12.5)
    tip = (hx + 6 + p["antenna"], hy - 23 + abs(p["antenna"]) * 0.3)
    line(doc, "M%s %s Q%s %s %s %s" % tuple(fmt(v) for v in (
        *base, base[0] + 1 + p["antenna"] * 0.2, base[1] - 6, *tip)), o, 2.2)
    toon(doc, ellipse_d(tip[0], tip[1], 3.2, 3.2), GOLD, shade=1, light=0.8, light_width=1,
         outline=2)
    head_d = smooth([(hx - 16, hy - 1), (hx - 12, hy - 10), (hx, hy - 13.5),
                     (hx + 12, hy - 10.5), (hx + 16, hy - 1), (hx + 11, hy + 9),
                     (hx - 1, hy + 12.5), (hx - 12, hy + 8.5)])
    toon(doc, head_d, MARTIAN, shade=2.6, light=2, light_width=1.6)
    # Cheeks and the big eyes, set toward the side he faces.
    if p["eyes"] in ("squeeze", "x") or p["mouth"] == "strain":
        doc.add(circle(hx - 12.5, hy + 4, 2.6, "#ff9a7a", extra=' opacity="0.7"'))
    draw_eye(doc, hx + 7, hy - 2, 5.8, p["eyes"], p["look"])
    draw_eye(doc, hx - 6, hy - 1.5, 6.8, p["eyes"], p["look"])
    draw_mouth(doc, hx - 7, hy + 7.5, p["mouth"])
    if "sweat" in extras:
        doc.add(path("M%s %s q-3 5 0 6.5 q3 -1.5 0 -6.5 Z" % (fmt(hx + 14), fmt(hy - 9)),
                     "#bfeefc", o, 1.3))
    doc.add("</g>")

    if "paper" in extras:
        newspaper(doc, 17 + p["shift"], 37 + lift, p.get("wobble", 0.0))
    if not raised:
        hand = arm("n")
    for h in (far_hand, hand):
        doc.add(circle(h[0], h[1], 3.2, MARTIAN["main"] if h is hand else MARTIAN["shade"],
                       o, 2))
    if "gun" in extras:
        ray_gun(doc, hand[0] + 1, hand[1], "flash" in extras)
    doc.add("</g>")

    # Extras that do not turn with him.
    doc.add('<g transform="translate(4 %d)">' % DROP)
    for extra in extras:
        if extra.startswith("zzz"):
            k = int(extra[3:])
            for i in range(3):
                t = (k + i * 1.33) % 4 / 4.0
                size = 3 + 4 * t
                x, y = 52 + 10 * t + 2 * math.sin(6 * t), 22 - 18 * t
                line(doc, "M%s %s h%s l%s %s h%s" % tuple(fmt(v) for v in (
                    x, y, size, -size, size, size)), o, 1.6 + t,
                     ' opacity="%s"' % fmt(1 - 0.5 * t))
        if extra.startswith("stars"):
            k = int(extra[5:])
            for i in range(3):
                a = math.radians(k * 40 + i * 120)
                cx, cy = 35 + 17 * math.cos(a), 11 + 4.5 * math.sin(a)
                doc.add(path(star_d(cx, cy, 4, k * 20), GOLD["main"], o, 1.3))
        if extra == "surprise":
            line(doc, "M54 12 l5 -5 M57 20 l7 -2 M48 8 l1 -6", o, 2)
    doc.add("</g>")
    return svg(MW, MH, doc.text())


def stand(**kw):
    return martian_pose(**kw)


def run_pose(k, n=6, scared=False):
    """Frame k of a run cycle of n frames: legs swinging, body bobbing, leaning forward."""
    a = 2 * math.pi * k / n
    s, c = math.sin(a), math.cos(a)
    near = (35 - 11 * s, 64 - max(0.0, 5 * c))
    far = (37 + 11 * s, 64 - max(0.0, -5 * c))
    lift = -2 - 2 * abs(c)
    if scared:
        return martian_pose(lift=lift - 4, lean=-8, near_hand=(-13, -12 + 2 * s),
                            far_hand=(12, -13 - 2 * s), near_foot=near, far_foot=far,
                            eyes="wide", look=(1, -0.2), mouth="yell", antenna=6 + 3 * c,
                            extras=("speed", "sweat"))
    return martian_pose(lift=lift, lean=-12, head=6, near_hand=(6 * s, 8 - 2 * c),
                        far_hand=(-6 * s, 8 + 2 * c), near_foot=near, far_foot=far,
                        look=(-1, 0), mouth="flat", antenna=5 + 3 * c, extras=("speed",))


def martian_frames():
    f = {}
    # Quieto: breathing, a blink, a look over the shoulder and back.
    f["Quieto1"] = stand()
    f["Quieto2"] = stand(lift=0.8, antenna=-1.5)
    f["Quieto3"] = stand(eyes="closed", lift=0.8, antenna=-1.5)
    f["Quieto4"] = stand(look=(1, -0.2), head=-4, antenna=2)
    f["Quieto5"] = stand(look=(1, -0.2), head=-4, mouth="flat", lift=0.6, antenna=1)
    f["Quieto6"] = stand(look=(-0.6, 0.3), antenna=-1, mouth="flat")
    # Duerme: slumped on his feet, head hung, snoring bubbles of Zs.
    for k in range(4):
        b = math.sin(2 * math.pi * k / 4)
        f["Duerme%d" % (k + 1)] = stand(lift=3 + 1.2 * b, lean=4, head=14 + 2 * b, eyes="closed",
                                        mouth="o" if k == 1 else "flat",
                                        near_hand=(-2, 10), far_hand=(3, 10),
                                        antenna=-5 - 2 * b, extras=("zzz%d" % k,))
    # Despierta: a snort, the eyes pop open, a startled hop, and he stands.
    f["Despierta1"] = stand(lift=3, lean=4, head=12, eyes="half", mouth="wavy", antenna=-5)
    f["Despierta2"] = stand(lift=-3, lean=-2, head=-6, eyes="wide", look=(0, -0.3), mouth="o",
                            near_hand=(-7, -8), far_hand=(7, -8), antenna=8,
                            extras=("surprise",))
    f["Despierta3"] = stand(lift=-8, head=-4, eyes="wide", mouth="o", near_hand=(-13, -10),
                            far_hand=(13, -11), near_foot=(31, 58), far_foot=(42, 58),
                            antenna=-6, extras=("surprise",))
    f["Despierta4"] = stand(lift=1.5, eyes="open", look=(-1, 0), mouth="flat", antenna=3)
    # Asustado: a jump of fright, arms flung up, legs kicking in the air.
    f["Asustado1"] = stand(lift=2, lean=6, eyes="wide", look=(1, 0), mouth="o", antenna=6,
                           near_hand=(-13, -9), far_hand=(13, -10), extras=("surprise",))
    for k in range(3):
        p = run_pose(k * 2, scared=True)
        p["lift"] -= 3
        f["Asustado%d" % (k + 2)] = p
    # Corre: a brisk trot, leaning into it.
    for k in range(6):
        f["Corre%d" % (k + 1)] = run_pose(k)
    # Dispara: draws the ray gun, aims, fires with a kick, holds.
    f["Dispara1"] = stand(near_hand=(-5, 4), mouth="flat", extras=("gun",))
    f["Dispara2"] = stand(near_hand=(-10, 1), eyes="half", look=(-1, 0), mouth="flat",
                          lean=-3, extras=("gun",))
    f["Dispara3"] = stand(near_hand=(-7, -1), eyes="half", look=(-1, 0), mouth="grin",
                          lean=4, antenna=4, extras=("gun", "flash"))
    f["Dispara4"] = stand(near_hand=(-10, 1), eyes="open", mouth="smile", extras=("gun",))
    # Herido: knocked back, eyes squeezed, seeing stars.
    f["Herido1"] = stand(lean=14, head=8, lift=-2, eyes="squeeze", mouth="yell",
                         near_hand=(4, -8), far_hand=(9, -8), antenna=-8,
                         near_foot=(29, 62), far_foot=(40, 64), extras=("stars0",))
    f["Herido2"] = stand(lean=10, head=6, eyes="squeeze", mouth="frown", near_hand=(2, 4),
                         far_hand=(8, 2), antenna=6, extras=("stars1",))
    f["Herido3"] = stand(lean=4, head=2, eyes="open", look=(0, 0), mouth="wavy",
                         antenna=-2, extras=("stars2",))
    # Pierde: a yelp, then a limp tumble with crossed-out eyes (drawn for a full turn).
    f["Pierde1"] = stand(lift=-3, lean=8, eyes="wide", look=(0, -0.4), mouth="yell",
                         near_hand=(-13, -10), far_hand=(9, -13), antenna=8,
                         extras=("surprise",))
    for k in range(6):
        f["Pierde%d" % (k + 2)] = stand(lift=-2, eyes="x", mouth="o", near_hand=(-13, -8),
                                        far_hand=(13, -9), near_foot=(28, 62),
                                        far_foot=(45, 61), antenna=5, spin=60 * (k + 1))
    # Festeja: two hops with the arms up and a big grin.
    for k in range(6):
        up = math.sin(math.pi * (k % 3) / 2.0) if k % 3 != 2 else 0.0
        air = [0.0, 1.0, 0.0][k % 3]
        f["Festeja%d" % (k + 1)] = stand(
            lift=-7 * air + (2 if k % 3 == 2 else 0), eyes="closed" if k % 3 == 1 else "open",
            look=(0, -0.3), mouth="grin", near_hand=(-13, -14 + 4 * (1 - up)),
            far_hand=(13, -15 + 4 * (1 - up)),
            near_foot=(31, 64 - 10 * air), far_foot=(42, 64 - 10 * air),
            antenna=6 if k % 3 == 1 else -3)
    # Cagando: on his potty behind a newspaper, pushing, turning the page.
    for k in range(4):
        push = k in (1, 2)
        f["Cagando%d" % (k + 1)] = martian_pose(
            lift=5 + (0.8 if push else 0), lean=-2, near_foot=(24, 65), far_foot=(31, 65),
            near_hand=(-8, 0), far_hand=(-4, -1), eyes="squeeze" if k == 2 else "open",
            look=(-0.8 if k < 2 else 0.6, 0.4), mouth="strain" if push else "flat",
            antenna=2 if push else -2, extras=("potty", "paper") + (("sweat",) if push else ()))
        f["Cagando%d" % (k + 1)]["wobble"] = 1.2 if k == 3 else 0.0
    return f


MARTIAN_SET = [
    # name, looped, frames with times; every action but sleeping and the potty plays once,
    # since the martian chooses what to do next when it ends.
    ("Quieto", False, [("Quieto1", 0.4), ("Quieto2", 0.3), ("Quieto3", 0.1), ("Quieto2", 0.2),
                       ("Quieto1", 0.3), ("Quieto4", 0.35), ("Quieto5", 0.3), ("Quieto6", 0.25)]),
    ("Duerme", True, [("Duerme1", 0.4), ("Duerme2", 0.45), ("Duerme3", 0.4), ("Duerme4", 0.45)]),
    ("Despierta", False, [("Despierta1", 0.35), ("Despierta2", 0.15), ("Despierta3", 0.2),
                          ("Despierta4", 0.25)]),
    ("Asustado", False, [("Asustado1", 0.12), ("Asustado2", 0.1), ("Asustado3", 0.1),
                         ("Asustado4", 0.1), ("Asustado2", 0.1), ("Asustado3", 0.1),
                         ("Asustado4", 0.1)]),
    ("Corre", False, [("Corre%d" % (k % 6 + 1), 0.07) for k in range(12)]),
    ("Dispara", False, [("Dispara1", 0.1), ("Dispara2", 0.1), ("Dispara3", 0.12),
                        ("Dispara4", 0.25)]),
    ("Herido", False, [("Herido1", 0.15), ("Herido2", 0.15), ("Herido3", 0.2)]),
    ("Pierde", False, [("Pierde1", 0.15)] + [("Pierde%d" % (k % 6 + 2), 0.07)
                                              for k in range(12)]),
    ("Festeja", False, [("Festeja%d" % (k + 1), 0.12) for k in range(6)]),
    ("Cagando", True, [("Cagando1", 0.35), ("Cagando2", 0.25), ("Cagando3", 0.35),
                       ("Cagando2", 0.2), ("Cagando1", 0.3), ("Cagando4", 0.3)]),
]


# --- The bomb ship ------------------------------------------------------------------------------
# 112 x 112 round its body's circle (radius 48); it drops its bombs from two ports 20 pixels
# either side of its centre and 23 below it, and its exhaust is the shared fire drawn by the game.
BW, BH = 112, 112


def bomber(p):
    k, blink, look = p["k"], p["blink"], p["look"]
    doc = Doc()
    cx = BW / 2.0
    # The belly with its two bomb ports and the exhaust nozzle.
    toon(doc, "M%s 60 Q%s 92 %s 92 Q%s 92 %s 60 Z" % (fmt(cx - 32), fmt(cx - 26), fmt(cx),
                                                      fmt(cx + 26), fmt(cx + 32)), DARK_STEEL,
         shade=3, light=2)
    for dx in (-20, 20):
        toon(doc, ellipse_d(cx + dx, 78, 6.5, 4), {"main": "#2e333a", "shade": "#1f2328",
                                                   "light": DARK_STEEL["main"]},
             shade=1, light=1, light_width=1, outline=2.4)
    toon(doc, "M%s 88 h12 l-2 6 h-8 Z" % fmt(cx - 6), STEEL, shade=1.5, light=1.2,
         light_width=1, outline=2.4)
    # The disc, and its rim band with the lights chasing round.
    toon(doc, ellipse_d(cx, 60, 52, 15), STEEL, shade=3.5, light=2.5, light_width=1.8)
    line(doc, "M%s 62 Q%s 76 %s 62" % (fmt(cx - 50), fmt(cx), fmt(cx + 50)), STEEL["shade"], 2)
    lights = 7
    for i in range(lights):
        t = (i + 0.5) / lights
        x = cx - 46 + 92 * t
        y = 60 + 10.5 * math.sin(math.pi * t)
        bulb(doc, x, y, 3.2, (i + k) % 3 == 0, [0, 1, 2][i % 3])
    # The dome with its pilot, on a collar.
    dome(doc, cx, 52, 27, 30, lambda d: pilot(d, cx - 1 + look, 40, 1.3, blink, -1))
    toon(doc, ellipse_d(cx, 52, 29, 5), DARK_STEEL, shade=1.5, light=1.2, light_width=1.2,
         outline=2.6)
    for i in range(5):
        doc.add(circle(cx - 20 + 10 * i, 52 + 2.5 * math.sin(math.pi * (i + 0.5) / 5), 1.1,
                       STEEL["light"]))
    return svg(BW, BH, doc.text())


def bomber_frames():
    return {"Idle%d" % (k + 1): dict(k=k, blink=(k == 4), look=[0, 0, -1, -1, 0, 1][k])
            for k in range(6)}


BOMBER_SET = [("Idle", True, [("Idle%d" % (k + 1), 0.12) for k in range(6)])]


# --- The foot robot ------------------------------------------------------------------------------
# 64 x 88, its body's ellipse (radii 20 and 32) centred; it stands on y = 76. A chomping steel
# ball with one eye, riding a single spring; its bombs come out of a lid on its top.
RW, RH = 64, 88
R_GROUND = 76.0


def coil(doc, x, top, bottom, half, turns=4, width=3.2):
    back, front = [], []
    span = bottom - top
    for i in range(turns):
        y0 = top + span * i / turns
        y1 = top + span * (i + 0.5) / turns
        y2 = top + span * (i + 1) / turns
        back.append("M%s %s L%s %s" % (fmt(x + half), fmt(y0), fmt(x - half), fmt(y1)))
        front.append("M%s %s L%s %s" % (fmt(x - half), fmt(y1), fmt(x + half), fmt(y2)))
    line(doc, " ".join(back), P["outline"], width + 3)
    line(doc, " ".join(back), STEEL["shade"], width)
    line(doc, " ".join(front), P["outline"], width + 3.5)
    line(doc, " ".join(front), STEEL["main"], width + 0.4)
    line(doc, " ".join(front), STEEL["light"], 1.1, ' transform="translate(-0.6 -0.6)"')


def robot_pie(p):
    doc = Doc()
    o = P["outline"]
    head_y = p["head_y"]  # the ball's centre
    cx = 33.0
    pad_y = p["pad_y"]  # the pad's top
    doc.add('<g transform="rotate(%s %s %s)">' % (fmt(p["tilt"]), fmt(cx), fmt(head_y + 8)))
    coil(doc, cx, head_y + 14, pad_y + 1, 8)
    toon(doc, "M%s %s h24 a4 4 0 0 1 4 4 v2 h-32 v-2 a4 4 0 0 1 4 -4 Z" % (
        fmt(cx - 12), fmt(pad_y)), DARK_STEEL, shade=1.5, light=1.2, light_width=1.2)
    # The ball: the skull turns up about its hinge at the back as the jaw opens.
    hinge = (cx + 12, head_y + 2)
    jaw = p["jaw"]
    r = 17.0
    lower = "M%s %s A%s %s 0 0 0 %s %s Z" % (fmt(cx - r), fmt(head_y + 1), fmt(r), fmt(r),
                                             fmt(cx + r), fmt(head_y + 1))
    upper = "M%s %s A%s %s 0 0 1 %s %s Q%s %s %s %s Z" % (
        fmt(cx - r), fmt(head_y + 1), fmt(r), fmt(r), fmt(cx + r), fmt(head_y + 1),
        fmt(cx), fmt(head_y + 4), fmt(cx - r), fmt(head_y + 1))
    if jaw > 0:
        # The mouth's dark inside and its teeth.
        doc.add(path("M%s %s L%s %s L%s %s Z" % (
            fmt(hinge[0]), fmt(hinge[1]), *(fmt(v) for v in rotate((cx - r, head_y + 1),
                                                                    hinge, jaw)),
            fmt(cx - r), fmt(head_y + 1)), "#5a1a12", o, 2))
    toon(doc, lower, STEEL, shade=2.5, light=1.6)
    doc.add(path(teeth([(cx - r + 2 + 5 * i, head_y + 1) for i in range(5)], 4.5, False),
                 "#ffffff", o, 1.4))
    doc.add('<g transform="rotate(%s %s %s)">' % (fmt(jaw), fmt(hinge[0]), fmt(hinge[1])))
    doc.add(path(teeth([(cx - r + 2 + 5 * i, head_y + 1) for i in range(5)], 4.5), "#ffffff",
                 o, 1.4))
    toon(doc, upper, STEEL, shade=2.5, light=2, light_width=1.6)
    # The lid for the bombs, open or shut, and the antenna light.
    lid = p["lid"]
    doc.add('<g transform="rotate(%s %s %s)">' % (fmt(lid), fmt(cx + 7), fmt(head_y - r + 1)))
    toon(doc, "M%s %s h14 a2 2 0 0 1 0 4 h-14 a2 2 0 0 1 0 -4 Z" % (
        fmt(cx - 7), fmt(head_y - r - 1.5)), DARK_STEEL, shade=1, light=1, light_width=1,
        outline=2.2)
    doc.add("</g>")
    line(doc, "M%s %s l3 -8" % (fmt(cx + 10), fmt(head_y - r + 4)), o, 2)
    bulb(doc, cx + 13.5, head_y - r - 5, 2.6, p["light"], 1)
    # The eye: a red lens in a martian-green socket.
    ex, ey = cx - 5, head_y - 7
    toon(doc, ellipse_d(ex, ey, 7.5, 6.5), MARTIAN, shade=1.2, light=1, light_width=1,
         outline=2.2)
    if p["eye"] == "x":
        line(doc, "M%s %s l6 6 M%s %s l-6 6" % (fmt(ex - 3), fmt(ey - 3), fmt(ex + 3),
                                                fmt(ey - 3)), o, 2)
    else:
        r_eye = 4.2 if p["eye"] == "wide" else 3.6
        toon(doc, ellipse_d(ex - 1, ey, r_eye, r_eye * (0.45 if p["eye"] == "angry" else 1)),
             LENS, shade=1, light=0.8, light_width=0.9, outline=1.6)
        doc.add(circle(ex - 2.3, ey - 1.3, 1.1, "#ffffff"))
        if p["eye"] == "angry":
            line(doc, "M%s %s l10 3" % (fmt(ex - 7), fmt(ey - 7)), o, 2.2)
    # Rivets along the seam.
    for i in range(3):
        doc.add(circle(cx + 4 + 4.5 * i, head_y + 4 - 0.3 * i, 0.9, STEEL["shade"]))
    doc.add("</g>")
    if p["bomb"]:
        # The bomb just leaving the lid (the game then throws its own).
        toon(doc, ellipse_d(cx - 2, head_y - r - 1 - p["bomb"], 5.5, 5.5), DARK_STEEL,
             shade=1.4, light=1.2, light_width=1.2, outline=2.2)
    doc.add("</g>")
    for sx, sy in p["sparks"]:
        doc.add(path(star_d(sx, sy, 4.5, sx * 7), GOLD["main"], o, 1.2))
    if p["smoke"]:
        for i, (sx, sy, rr) in enumerate(p["smoke"]):
            doc.add(circle(sx, sy, rr, "#7d7a76", o, 1.6, ' opacity="0.85"'))
    return svg(RW, RH, doc.text())


def robot_pie_pose(head_y=30.0, pad_y=70.0, jaw=0.0, lid=0.0, tilt=0.0, eye="open",
                   light=False, bomb=0, sparks=(), smoke=()):
    return dict(head_y=head_y, pad_y=pad_y, jaw=jaw, lid=lid, tilt=tilt, eye=eye, light=light,
                bomb=bomb, sparks=sparks, smoke=smoke)


def robot_pie_frames():
    f = {}
    for k in range(4):
        b = math.sin(2 * math.pi * k / 4)
        f["Idle%d" % (k + 1)] = robot_pie_pose(head_y=30 + 1.5 * b, light=k % 2 == 0)
    f["Saltar1"] = robot_pie_pose(head_y=36, eye="angry", light=True)
    f["Saltar2"] = robot_pie_pose(head_y=41, eye="angry", light=True)
    f["Saltar3"] = robot_pie_pose(head_y=27, pad_y=74, eye="angry", light=True)
    f["Caer1"] = robot_pie_pose(head_y=27, pad_y=78, jaw=-4, eye="wide", light=True, tilt=-4)
    f["Caer2"] = robot_pie_pose(head_y=27, pad_y=77, jaw=-4, eye="wide", light=False, tilt=-2)
    for k, j in enumerate([22, 34, 4, 30, 0]):
        f["Muerde%d" % (k + 1)] = robot_pie_pose(head_y=31 - j * 0.08, jaw=-j, eye="angry",
                                                 light=k % 2 == 0, tilt=-3 if j > 20 else 0)
    for k, (lid, bomb) in enumerate([(-40, 0), (-80, 1), (-100, 4), (-50, 0)]):
        f["LanzaBomba%d" % (k + 1)] = robot_pie_pose(head_y=31 + (1.5 if k == 2 else 0),
                                                     lid=lid, bomb=bomb, light=True)
    f["Pierde1"] = robot_pie_pose(head_y=30, jaw=-20, tilt=-10, eye="wide", light=True,
                                  sparks=((16, 14), (50, 22)))
    f["Pierde2"] = robot_pie_pose(head_y=32, jaw=-30, tilt=14, eye="x", lid=-60,
                                  sparks=((46, 10),), smoke=((38, 10, 3.5),))
    f["Pierde3"] = robot_pie_pose(head_y=36, pad_y=71, jaw=-36, tilt=24, eye="x", lid=-90,
                                  smoke=((40, 6, 4.5), (34, 12, 3)))
    f["Pierde4"] = robot_pie_pose(head_y=40, pad_y=71, jaw=-38, tilt=32, eye="x", lid=-110,
                                  smoke=((44, 3, 5.5), (38, 8, 4), (33, 14, 2.5)))
    return f


ROBOT_PIE_SET = [
    ("Idle", True, [("Idle%d" % (k + 1), 0.15) for k in range(4)]),
    ("Saltar", False, [("Saltar1", 0.05), ("Saltar2", 0.07), ("Saltar3", 0.1)]),
    ("Caer", True, [("Caer1", 0.1), ("Caer2", 0.1)]),
    ("Muerde", False, [("Muerde%d" % (k + 1), 0.07) for k in range(5)]),
    ("LanzaBomba", False, [("LanzaBomba1", 0.05), ("LanzaBomba2", 0.08), ("LanzaBomba3", 0.12),
                           ("LanzaBomba4", 0.1)]),
    ("Pierde", False, [("Pierde1", 0.12), ("Pierde2", 0.15), ("Pierde3", 0.2),
                       ("Pierde4", 0.5)]),
]


# --- The saw robot -------------------------------------------------------------------------------
# 96 x 100, its body's ellipse (radii 20 and 42) centred; it walks on y = 92. A martian in a
# domed walker, holding a circular saw out in front.
SW, SH = 96, 100
S_GROUND = 92.0


def robot_sierra(p):
    doc = Doc()
    o = P["outline"]
    bob = p["bob"]
    cx = 52.0
    doc.add('<g transform="rotate(%s %s %s)">' % (fmt(p["tilt"]), fmt(cx), fmt(S_GROUND)))
    # Legs: the far one darker, each a piston with a round foot.
    for side, (fx, lift) in (("f", p["far"]), ("n", p["near"])):
        hip = (cx + (5 if side == "f" else -3), 64 + bob)
        foot = (fx, S_GROUND - 4 - lift)
        colours = STEEL if side == "n" else {"main": STEEL["shade"], "light": STEEL["main"]}
        noodle(doc, [hip, ((hip[0] + foot[0]) / 2 - 3, (hip[1] + foot[1]) / 2), foot], 5,
               colours)
        toon(doc, "M%s %s h14 a3 3 0 0 1 0 %s h-14 a6 4 0 0 1 0 %s Z" % (
            fmt(foot[0] - 9), fmt(foot[1] - 1), 5, -5),
            DARK_STEEL if side == "n" else {"main": DARK_STEEL["shade"], "shade": "#30363d",
                                            "light": DARK_STEEL["main"]},
            shade=1.2, light=1, light_width=1, outline=2.4)
    # The arm to the saw, behind the saw, from the shoulder.
    saw = (p["saw"][0], p["saw"][1] + bob)
    noodle(doc, [(cx - 6, 48 + bob), (cx - 18, 50 + bob), saw], 4.5,
           {"main": DARK_STEEL["main"], "light": DARK_STEEL["light"]})
    # The body: a rounded steel barrel with a band of lights.
    toon(doc, smooth([(cx - 15, 40 + bob), (cx, 34 + bob), (cx + 15, 40 + bob),
                      (cx + 16, 56 + bob), (cx + 8, 68 + bob), (cx - 8, 68 + bob),
                      (cx - 16, 56 + bob)]), STEEL, shade=3, light=2.2, light_width=1.6)
    toon(doc, "M%s %s h30 v7 h-30 Z" % (fmt(cx - 15), fmt(50 + bob)), DARK_STEEL, shade=1.2,
         light=0, outline=2.4)
    for i in range(4):
        bulb(doc, cx - 10 + 7 * i, 53.5 + bob, 2.1, p["lights"][i], i % 3)
    # The dome and its driver.
    dome(doc, cx + 1, 38 + bob, 17, 21,
         lambda d: pilot(d, cx - 1, 29 + bob, 1.05, p["blink"], -1))
    toon(doc, ellipse_d(cx + 1, 38 + bob, 18.5, 3.4), DARK_STEEL, shade=1, light=1,
         light_width=1, outline=2.4)
    if p["crack"]:
        line(doc, "M%s %s l4 5 l-3 4 l5 4" % (fmt(cx - 6), fmt(24 + bob)), "#ffffff", 1.6)
    # The saw, in front of all, with its hub clamped in the hand.
    saw_blade(doc, saw[0], saw[1], 16, p["turn"])
    doc.add("</g>")
    for sx, sy in p["sparks"]:
        doc.add(path(star_d(sx, sy, 5, sx * 5), GOLD["main"], o, 1.2))
    for sx, sy, rr in p["smoke"]:
        doc.add(circle(sx, sy, rr, "#7d7a76", o, 1.6, ' opacity="0.85"'))
    return svg(SW, SH, doc.text())


def robot_sierra_frames():
    f = {}
    n = 6
    for k in range(n):
        a = 2 * math.pi * k / n
        s, c = math.sin(a), math.cos(a)
        f["Caminando%d" % (k + 1)] = dict(
            bob=-1.5 * abs(c), tilt=0, near=(cx_step(-s), max(0.0, 5 * c)),
            far=(cx_step(s) + 6, max(0.0, -5 * c)), saw=(20, 56), turn=-5 * k,
            lights=[(i + k) % 2 == 0 for i in range(4)], blink=k == 3, crack=False,
            sparks=(), smoke=())
    f["Pierde1"] = dict(bob=0, tilt=-6, near=(cx_step(0), 0), far=(cx_step(0) + 6, 0),
                        saw=(22, 60), turn=-8, lights=[True] * 4, blink=False, crack=True,
                        sparks=((20, 40), (70, 30)), smoke=())
    f["Pierde2"] = dict(bob=3, tilt=8, near=(cx_step(0), 0), far=(cx_step(0) + 6, 0),
                        saw=(26, 70), turn=-12, lights=[False, True, False, False], blink=True,
                        crack=True, sparks=((74, 24),), smoke=((62, 12, 4),))
    f["Pierde3"] = dict(bob=6, tilt=14, near=(cx_step(0) - 2, 0), far=(cx_step(0) + 6, 0),
                        saw=(28, 78), turn=-14, lights=[False] * 4, blink=True, crack=True,
                        sparks=(), smoke=((64, 8, 5), (58, 16, 3.5)))
    f["Pierde4"] = dict(bob=8, tilt=18, near=(cx_step(0) - 3, 0), far=(cx_step(0) + 6, 0),
                        saw=(30, 80), turn=-14, lights=[False] * 4, blink=True, crack=True,
                        sparks=(), smoke=((66, 5, 6), (60, 12, 4.5), (55, 19, 3)))
    return f


def cx_step(s):
    """Where a walking foot is, for the sine of its phase."""
    return 50.0 - 10.0 * s


ROBOT_SIERRA_SET = [
    ("Caminando", True, [("Caminando%d" % (k + 1), 0.09) for k in range(6)]),
    ("Pierde", False, [("Pierde1", 0.12), ("Pierde2", 0.15), ("Pierde3", 0.2),
                       ("Pierde4", 0.6)]),
]


# --- All of it ----------------------------------------------------------------------------------
SETS = {
    "Marciano": ("Graficos/Enemigos/Marciano", martian_frames, martian, MARTIAN_SET,
                 "The martian: standing, asleep and waking, scared, running, shooting his ray\n"
                 "# gun, hurt, falling to his end, celebrating, and on his potty."),
    "NaveLanzaBombas": ("Graficos/Enemigos/NaveLanzaBombas", bomber_frames, bomber, BOMBER_SET,
                        "The bomb ship hovering, its lights chasing round the rim; the game\n"
                        "# adds the exhaust fire."),
    "RobotPie": ("Graficos/Enemigos/RobotPie", robot_pie_frames, robot_pie, ROBOT_PIE_SET,
                 "The foot robot: ready, crouching to leap, falling, biting, throwing a bomb\n"
                 "# out of its lid, and breaking down."),
    "RobotSierra": ("Graficos/Enemigos/RobotSierra", robot_sierra_frames, robot_sierra,
                    ROBOT_SIERRA_SET, "The saw robot walking with its saw spinning, and breaking"
                    "\n# down."),
}


def frames():
    """(path below data/, SVG text) of every frame, in the order of gen_martians.outputs."""
    result = []
    for name, (folder, poses, draw, _, _) in SETS.items():
        for frame, pose in poses().items():
            result.append(("%s/%s.svg" % (folder, frame), draw(pose)))
    return result


def ani_text(name):
    folder, _, _, anims, about = SETS[name]
    game_folder = folder.replace("/", "\\")
    out = ["# %s" % about,
           "# Drawn by scripts/gen_martians.py (its --ani %s prints this file)." % name,
           "Animaciones {"]
    for anim, loop, steps in anims:
        out.append("    %s%s {" % (anim, " Loop" if loop else ""))
        for frame, t in steps:
            out.append('        ("%s\\%s.png", %s)' % (game_folder, frame, fmt(t)))
        out.append("    }")
    out.append("}")
    return "\n".join(out) + "\n"


def outputs_text():
    lines = ["# The martian and his machines' moving parts: the martian, the bomb ship, the foot",
             "# robot and the saw robot."]
    return "\n".join(lines + [relative for relative, _ in frames()]) + "\n"


def main():
    args = sys.argv[1:]
    if len(args) == 2 and args[0] == "--ani":
        sys.stdout.write(ani_text(args[1]))
        return
    if args == ["--outputs"]:
        sys.stdout.write(outputs_text())
        return
    if len(args) != 1 or args[0].startswith("-"):
        sys.exit(__doc__)
    for relative, text in frames():
        target = os.path.join(args[0], relative)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "w", newline="\n") as f:
            f.write(text)


if __name__ == "__main__":
    main()
