"""Draws the hero's sprite frames as SVG from one rig, and knows the animation set they form.

Usage: gen_hero.py OUT_DIR     writes OUT_DIR/Graficos/Dino/<Frame>.svg, every frame of FRAMES
       gen_hero.py --ani       prints the animation set (Graficos/Dino.ani is this text)
       gen_hero.py --outputs   prints the listing of the frames (gen_hero.outputs)

The rig is a skeleton of named joints (body, neck, head with its eye, jaw, four tail joints,
upper and lower arms and hands, thighs, shins and feet on the near and far side). Every part is
drawn in the rest layout and carried by its joint, so a frame is only where the body is, the
joint angles and the face: every frame keeps the same proportions, colours and outline. Feet
are placed by choosing the ankle's position, and hands may be by choosing the wrist's; the limb
angles follow from it.

How the game places a frame: the picture's centre goes on the hero's position whatever its size
(crouching frames are drawn 20 pixels higher by the game, over a body 20 pixels lower), so in
every frame the floor is 50 pixels below the centre and the body's middle is the centre column;
the mirrored frame for facing left then stands on the same spot. Frames are cut to the smallest
box symmetric about the centre that holds the drawing. Vorn faces right.
"""
import math
import os
import sys

from rig import OUTLINE, PALETTE as P, fmt, svg

# --- Colours -----------------------------------------------------------------------------------
# (base, shade, highlight) of each material; light comes from the top left.
SKIN = (P["green"], P["green_shade"], P["green_light"])
SKIN_FAR = (P["green_shade"], "#2c6a1b", "#55a836")  # limbs on the far side sit in shadow
BELLY = (P["cream"], "#f0d49a", "#ffffff")
CREST = (P["orange"], "#d2611a", P["sun"])
MOUTH = "#8c2a1c"
TONGUE = "#f0786a"
CHEEK = "#f49a74"
WATER = ("#9fd8fa", P["sky"], "#ffffff")
STAR = (P["sun"], P["orange"], P["cream"])

SHADE = 3.5  # width of the shaded rim on the lower right
LIGHT = 1.5  # width of the highlight rim on the upper left
GROUND = 50.0  # the floor, below the picture's centre
SOLE = GROUND - 2.2  # the foot's fill; its outline just reaches into the floor

# --- Rest layout (standing, relative to the hero's position) ------------------------------------
PELVIS = (-3.0, 16.0)
NECK = (6.0, -12.0)
HEAD = (10.0, -22.0)
JAW = (12.0, -21.0)
TAIL = [(-14.0, 8.0), (-22.0, 14.0), (-30.0, 18.5), (-37.0, 19.0), (-43.0, 15.5)]
TAIL_RADII = [11.5, 9.0, 6.5, 4.0, 1.8]
LIMBS = {
    # side: shoulder, elbow, hand, hip, knee, ankle
    "n": ((9.0, -6.0), (14.0, 5.0), (22.0, 8.0), (-1.0, 20.0), (7.0, 32.0), (2.0, SOLE - 4.5)),
    "f": ((4.0, -9.0), (8.0, 2.0), (16.0, 5.0), (-6.0, 19.0), (2.0, 31.0), (-9.0, SOLE - 4.5)),
}


# --- Geometry -----------------------------------------------------------------------------------
class Mat:
    """An affine map: x' = a x + c y + e, y' = b x + d y + f."""

    def __init__(self, a=1.0, b=0.0, c=0.0, d=1.0, e=0.0, f=0.0):
        self.m = (a, b, c, d, e, f)

    @staticmethod
    def move(x, y):
        return Mat(e=x, f=y)

    @staticmethod
    def turn(degrees):
        r = math.radians(degrees)
        return Mat(math.cos(r), math.sin(r), -math.sin(r), math.cos(r))

    @staticmethod
    def turn_about(point, degrees):
        return Mat.move(*point) * Mat.turn(degrees) * Mat.move(-point[0], -point[1])

    def __mul__(self, o):
        a, b, c, d, e, f = self.m
        A, B, C, D, E, F = o.m
        return Mat(a * A + c * B, b * A + d * B, a * C + c * D, b * C + d * D,
                   a * E + c * F + e, b * E + d * F + f)

    def __call__(self, p):
        a, b, c, d, e, f = self.m
        return (a * p[0] + c * p[1] + e, b * p[0] + d * p[1] + f)


def ellipse(cx, cy, rx, ry, turn=0.0, n=40):
    r = math.radians(turn)
    cs, sn = math.cos(r), math.sin(r)
    out = []
    for i in range(n):
        t = 2 * math.pi * i / n
        x, y = rx * math.cos(t), ry * math.sin(t)
        out.append((cx + x * cs - y * sn, cy + x * sn + y * cs))
    return out


def capsule(p1, r1, p2, r2, n=12):
    """The hull of two circles: a limb bone with its flesh."""
    dx, dy = p2[0] - p1[0], p2[1] - p1[1]
    d = math.hypot(dx, dy)
    if d < 1e-6 or d <= abs(r1 - r2):
        big = (p1, r1) if r1 >= r2 else (p2, r2)
        return ellipse(big[0][0], big[0][1], big[1], big[1])
    phi = math.atan2(dy, dx)
    beta = math.acos((r1 - r2) / d)
    out = []
    for i in range(n + 1):
        t = phi - beta + 2 * beta * i / n
        out.append((p2[0] + r2 * math.cos(t), p2[1] + r2 * math.sin(t)))
    for i in range(n + 1):
        t = phi + beta + (2 * math.pi - 2 * beta) * i / n
        out.append((p1[0] + r1 * math.cos(t), p1[1] + r1 * math.sin(t)))
    return out


def spline(points, steps=6):
    """A Catmull-Rom curve through points, sampled steps times per span."""
    pts = [points[0]] + list(points) + [points[-1]]
    out = []
    for i in range(1, len(pts) - 2):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[i + 1], pts[i + 2]
        for s in range(steps):
            t = s / steps
            t2, t3 = t * t, t * t * t
            out.append(tuple(0.5 * (2 * p1[k] + (-p0[k] + p2[k]) * t +
                                    (2 * p0[k] - 5 * p1[k] + 4 * p2[k] - p3[k]) * t2 +
                                    (-p0[k] + 3 * p1[k] - 3 * p2[k] + p3[k]) * t3)
                             for k in (0, 1)))
    out.append(points[-1])
    return out


def tube(points, radii, steps=6):
    """A tapering tube along points (a tail): the outline of circles swept along a curve."""
    centre = spline(points, steps)
    widths = []
    for i in range(len(points) - 1):
        for s in range(steps):
            t = s / steps
            widths.append(radii[i] * (1 - t) + radii[i + 1] * t)
    widths.append(radii[-1])
    left, right = [], []
    for i, (p, r) in enumerate(zip(centre, widths)):
        q0 = centre[max(0, i - 1)]
        q1 = centre[min(len(centre) - 1, i + 1)]
        tx, ty = q1[0] - q0[0], q1[1] - q0[1]
        n = math.hypot(tx, ty) or 1.0
        nx, ny = -ty / n, tx / n
        left.append((p[0] + nx * r, p[1] + ny * r))
        right.append((p[0] - nx * r, p[1] - ny * r))
    out = left[:]
    tip, base = centre[-1], centre[0]
    a_tip = math.atan2(left[-1][1] - tip[1], left[-1][0] - tip[0])
    for i in range(1, 8):
        t = a_tip - math.pi * i / 8
        out.append((tip[0] + widths[-1] * math.cos(t), tip[1] + widths[-1] * math.sin(t)))
    out += right[::-1]
    a_base = math.atan2(right[0][1] - base[1], right[0][0] - base[0])
    for i in range(1, 8):
        t = a_base - math.pi * i / 8
        out.append((base[0] + widths[0] * math.cos(t), base[1] + widths[0] * math.sin(t)))
    return out


def spike(base, tip, width):
    """A rounded spike (a crest plate) from the middle of its base to its tip."""
    dx, dy = tip[0] - base[0], tip[1] - base[1]
    d = math.hypot(dx, dy) or 1.0
    nx, ny = -dy / d * width / 2, dx / d * width / 2
    a = (base[0] + nx, base[1] + ny)
    b = (base[0] - nx, base[1] - ny)
    return spline([a, (tip[0] + nx * 0.25, tip[1] + ny * 0.25), tip,
                   (tip[0] - nx * 0.25, tip[1] - ny * 0.25), b], 4) + [
        (base[0] - dx * 0.3, base[1] - dy * 0.3)]


def d_of(points, offset=(0.0, 0.0)):
    ox, oy = offset
    return "M" + " L".join("%s %s" % (fmt(x + ox), fmt(y + oy)) for x, y in points) + " Z"


def d_line(points):
    return "M" + " L".join("%s %s" % (fmt(x), fmt(y)) for x, y in points)


# --- The rig ------------------------------------------------------------------------------------
# name: (parent, pivot in the rest layout)
JOINTS = {
    "body": (None, PELVIS),
    "neck": ("body", NECK),
    "head": ("neck", HEAD),
    "jaw": ("head", JAW),
    "tail1": ("body", TAIL[0]),
    "tail2": ("tail1", TAIL[1]),
    "tail3": ("tail2", TAIL[2]),
    "tail4": ("tail3", TAIL[3]),
}
for _side, (_sh, _el, _ha, _hip, _kn, _an) in LIMBS.items():
    JOINTS.update({
        "upper_arm_" + _side: ("body", _sh),
        "lower_arm_" + _side: ("upper_arm_" + _side, _el),
        "hand_" + _side: ("lower_arm_" + _side, _ha),
        "thigh_" + _side: ("body", _hip),
        "shin_" + _side: ("thigh_" + _side, _kn),
        "foot_" + _side: ("shin_" + _side, _an),
    })


def bone_angle(a, b):
    return math.degrees(math.atan2(b[1] - a[1], b[0] - a[0]))


class Figure:
    """A posed skeleton: the map of every joint from the rest layout to the picture."""

    def __init__(self, pose):
        self.pose = pose
        self.maps = {}
        angles = dict(pose["angles"])
        root = (Mat.move(*pose["at"]) * Mat.turn(pose["tilt"]) *
                Mat.move(-PELVIS[0], -PELVIS[1]))
        self.maps["body"] = root
        for side in "nf":
            angles.update(self.solve_leg(side, pose["legs"][side]))
            if pose["hands"][side] is not None:
                angles.update(self.solve_arm(side, pose["hands"][side], angles))
        for name, (parent, pivot) in JOINTS.items():
            if parent is None:
                continue
            m = self.maps[parent]
            if name == "upper_arm_n":  # the shoulder turning with the throw
                m = m * Mat.move(*pose["twist"])
            self.maps[name] = m * Mat.turn_about(pivot, angles.get(name, 0.0))

    def solve_leg(self, side, leg):
        """Joint angles that put the ankle at leg[0], leg[1] with the foot turned leg[2]."""
        _, _, _, hip, knee, ankle = LIMBS[side]
        ax, ay, foot = leg
        h = self.maps["body"](hip)
        l1 = math.dist(hip, knee)
        l2 = math.dist(knee, ankle)
        dx, dy = ax - h[0], ay - h[1]
        d = min(max(math.hypot(dx, dy), abs(l1 - l2) + 0.01), l1 + l2 - 0.01)
        reach = math.atan2(dy, dx)
        bend = math.acos((l1 * l1 + d * d - l2 * l2) / (2 * l1 * d))
        thigh = math.degrees(reach - bend)  # the knee points forward
        k = (h[0] + l1 * math.cos(math.radians(thigh)), h[1] + l1 * math.sin(math.radians(thigh)))
        a = (h[0] + d * math.cos(reach), h[1] + d * math.sin(reach))
        shin = bone_angle(k, a)
        thigh_turn = thigh - bone_angle(hip, knee)
        shin_turn = shin - bone_angle(knee, ankle)
        return {
            "thigh_" + side: thigh_turn - self.pose["tilt"],
            "shin_" + side: shin_turn - thigh_turn,
            "foot_" + side: foot - shin_turn,
        }

    def solve_arm(self, side, hand, angles):
        """Arm angles that put the wrist at hand[0], hand[1] (measured from the shoulder when
        hand[3] is given), the elbow bent down when hand[2] is 1 and up when it is -1; the hand
        keeps its own angle."""
        sh, el, ha, _, _, _ = LIMBS[side]
        tx, ty, bend_sign = hand[:3]
        s = self.maps["body"](sh)
        if side == "n":
            s = (self.maps["body"] * Mat.move(*self.pose["twist"]))(sh)
        if len(hand) > 3:  # a reach from the shoulder rather than a place
            tx, ty = s[0] + tx, s[1] + ty
        l1 = math.dist(sh, el)
        l2 = math.dist(el, ha)
        dx, dy = tx - s[0], ty - s[1]
        d = min(max(math.hypot(dx, dy), abs(l1 - l2) + 0.01), l1 + l2 - 0.01)
        reach = math.atan2(dy, dx)
        bend = math.acos((l1 * l1 + d * d - l2 * l2) / (2 * l1 * d))
        upper = math.degrees(reach + bend_sign * bend)
        e = (s[0] + l1 * math.cos(math.radians(upper)), s[1] + l1 * math.sin(math.radians(upper)))
        w = (s[0] + d * math.cos(reach), s[1] + d * math.sin(reach))
        upper_turn = upper - bone_angle(sh, el)
        lower_turn = bone_angle(e, w) - bone_angle(el, ha)
        return {"upper_arm_" + side: upper_turn - self.pose["tilt"],
                "lower_arm_" + side: lower_turn - upper_turn}

    def at(self, joint, point):
        return self.maps[joint](point)

    def shape(self, joint, points):
        m = self.maps[joint]
        return [m(p) for p in points]


# --- Drawing ------------------------------------------------------------------------------------
class Canvas:
    """Collects SVG pieces in drawing order, and the extent of everything drawn."""

    def __init__(self, spin=0.0, shift=(0.0, 0.0)):
        self.parts = []
        self.defs = []
        self.points = []
        self.ids = 0
        self.view = Mat.move(*shift) * Mat.turn(spin)

    def place(self, points):
        """Points in the picture, always wound the same way: a clip path is the union of its
        shapes only when they turn alike."""
        out = [self.view(p) for p in points]
        area = sum(x0 * y1 - x1 * y0 for (x0, y0), (x1, y1) in zip(out, out[1:] + out[:1]))
        return out if area >= 0 else out[::-1]

    def note(self, points, margin):
        for x, y in points:
            self.points.append((x - margin, y - margin))
            self.points.append((x + margin, y + margin))

    def define(self, points):
        """A shape written once and drawn by reference, as many times as its layers need."""
        self.ids += 1
        name = "p%d" % self.ids
        self.defs.append('<path id="%s" d="%s"/>' % (name, d_of(points)))
        return name

    @staticmethod
    def use(name, fill=None, at=(0.0, 0.0), extra=""):
        offset = ' x="%s" y="%s"' % (fmt(at[0]), fmt(at[1])) if at != (0.0, 0.0) else ""
        colour = ' fill="%s"' % fill if fill else ""
        return '<use href="#%s"%s%s%s/>' % (name, offset, colour, extra)

    def layers(self, clip, names, colours):
        """The shade, then the highlight and the flat colour within the shapes moved up and
        left by the shade's width, so the shade stays on the lower right and the highlight
        on the upper left."""
        base, shade, light = colours
        self.ids += 1
        inner = "i%d" % self.ids
        self.defs.append('<clipPath id="%s">%s</clipPath>' % (
            inner, "".join(self.use(n, at=(-SHADE, -SHADE)) for n in names)))
        out = ['<g clip-path="url(#%s)">' % clip]
        out += [self.use(n, shade) for n in names]
        out.append('<g clip-path="url(#%s)">' % inner)
        out += [self.use(n, light) for n in names]
        out += [self.use(n, base, (LIGHT, LIGHT)) for n in names]
        out.append('</g></g>')
        return out

    def group(self, shapes, colours):
        """Shapes (lists of points) as one outlined body: the outline around their union, then
        the flat colour with its shade and highlight, clipped to the union."""
        shapes = [self.place(s) for s in shapes]
        for s in shapes:
            self.note(s, OUTLINE + 1)
        names = [self.define(s) for s in shapes]
        self.ids += 1
        clip = "c%d" % self.ids
        self.defs.append('<clipPath id="%s">%s</clipPath>' % (
            clip, "".join(self.use(n) for n in names)))
        out = [self.use(n, P["outline"], extra=' stroke="%s" stroke-width="%s" '
                        'stroke-linejoin="round"' % (P["outline"], fmt(2 * OUTLINE)))
               for n in names]
        self.parts.append("\n".join(out + self.layers(clip, names, colours)))
        return clip

    def inside(self, clip, shapes, colours):
        """Shapes painted within an earlier group (a belly plate): no outline of their own,
        the same shade and highlight."""
        names = [self.define(self.place(s)) for s in shapes]
        self.parts.append("\n".join(self.layers(clip, names, colours)))

    def clip_of(self, points):
        """A clip path of one shape, for details drawn inside it."""
        self.ids += 1
        name = "s%d" % self.ids
        self.defs.append('<clipPath id="%s"><path d="%s"/></clipPath>' % (
            name, d_of(self.place(points))))
        return name

    def fill(self, points, colour, clip=None, outline=None):
        points = self.place(points)
        stroke = ""
        if outline:
            stroke = (' stroke="%s" stroke-width="%s" stroke-linejoin="round"'
                      % (P["outline"], fmt(outline)))
            self.note(points, outline / 2 + 1)
        else:
            self.note(points, 1)
        clipped = ' clip-path="url(#%s)"' % clip if clip else ""
        self.parts.append('<path d="%s" fill="%s"%s%s/>' % (d_of(points), colour, stroke, clipped))

    def stroke(self, points, width, colour=None, clip=None):
        points = self.place(points)
        self.note(points, width / 2 + 1)
        clipped = ' clip-path="url(#%s)"' % clip if clip else ""
        self.parts.append('<path d="%s" fill="none" stroke="%s" stroke-width="%s" '
                          'stroke-linejoin="round" stroke-linecap="round"%s/>'
                          % (d_line(points), colour or P["outline"], fmt(width), clipped))

    def document(self):
        """The SVG text, cut to the smallest box symmetric about the centre that holds it."""
        half_w = max(abs(x) for x, _ in self.points)
        half_h = max(abs(y) for _, y in self.points)
        w = 2 * int(math.ceil(half_w))
        h = 2 * int(math.ceil(half_h))
        body = "<defs>%s</defs>\n" % "\n".join(self.defs)
        body += '<g transform="translate(%d %d)">\n%s\n</g>' % (w // 2, h // 2,
                                                                  "\n".join(self.parts))
        return svg(w, h, body)


def arc(cx, cy, rx, ry, start, end, n=10):
    return [(cx + rx * math.cos(math.radians(start + (end - start) * i / n)),
             cy + ry * math.sin(math.radians(start + (end - start) * i / n))) for i in range(n + 1)]


def draw_limb_arm(cv, fig, side, colours):
    sh, el, ha, _, _, _ = LIMBS[side]
    hand = fig.shape("hand_" + side, ellipse(ha[0] + 1.5, ha[1] + 0.5, 4.8, 4.3))
    thumb = fig.shape("hand_" + side, ellipse(ha[0] + 0.5, ha[1] - 3.5, 2.2, 2.6, -20))
    upper = capsule(fig.at("upper_arm_" + side, sh), 4.6, fig.at("lower_arm_" + side, el), 3.8)
    lower = capsule(fig.at("lower_arm_" + side, el), 3.8, fig.at("hand_" + side, ha), 3.3)
    cv.group([upper, lower, thumb, hand], colours)


def draw_limb_leg(cv, fig, side, colours):
    _, _, _, hip, knee, ankle = LIMBS[side]
    h = fig.at("thigh_" + side, hip)
    k = fig.at("shin_" + side, knee)
    a = fig.at("foot_" + side, ankle)
    thigh = capsule(h, 10.5, k, 6.5)
    shin = capsule(k, 6.0, a, 4.5)
    foot = fig.shape("foot_" + side, foot_shape(side))
    clip = cv.group([thigh, shin, foot[40:], foot[:40]], colours)
    # two toe creases at the front of the foot
    for dx in (9.5, 12.5):
        cv.stroke(fig.shape("foot_" + side, [(ankle[0] + dx, ankle[1] + 4.6),
                                              (ankle[0] + dx + 0.6, ankle[1] + 2.6)]), 1.4,
                  colours[1], clip)


def draw_body(cv, fig):
    tail = [fig.at("body", (-6.0, 6.0)), fig.at("body", TAIL[0])]
    for i in range(1, 5):
        tail.append(fig.at("tail%d" % min(i, 4), TAIL[i]))
    tail_radii = [12.0] + TAIL_RADII
    torso_low = fig.shape("body", ellipse(-2.0, 7.0, 19.5, 17.0))
    torso_high = fig.shape("body", ellipse(3.0, -6.0, 14.0, 14.0, 20))
    neck = capsule(fig.at("body", NECK), 9.5, fig.at("neck", HEAD), 8.5)
    clip = cv.group([tube(tail, tail_radii), torso_low, torso_high, neck], SKIN)
    # the cream belly plate down the front, with its ridges
    belly = fig.shape("body", ellipse(9.0, 6.0, 10.0, 19.0, -18))
    throat = capsule(fig.at("body", (10.0, -8.0)), 6.5, fig.at("neck", (15.0, -20.0)), 5.0)
    cv.inside(clip, [belly, throat], BELLY)
    for y in (-2.0, 6.0, 14.0):
        cv.stroke(fig.shape("body", [(4.0, y + 1.0), (10.0, y + 0.4), (16.0, y - 1.5)]), 1.3,
                  BELLY[1], clip)
    # darker spots along the back and tail
    spots = [fig.shape("body", ellipse(-12.0, -3.0, 3.4, 2.6, 30)),
             fig.shape("body", ellipse(-5.0, -10.0, 2.6, 2.1, 10)),
             fig.shape("tail2", ellipse(-27.0, 11.0, 2.8, 2.1, 25)),
             fig.shape("tail3", ellipse(-36.0, 16.5, 2.0, 1.5, 15))]
    for s in spots:
        cv.fill(s, SKIN[1], clip)


def draw_crest(cv, fig):
    plates = []
    for base, tip, width in (((6.0, -43.0), (4.5, -50.5), 8.5),
                             ((-1.0, -39.0), (-5.5, -45.5), 8.0),
                             ((-5.0, -32.0), (-11.0, -36.0), 7.0)):
        plates.append(fig.shape("head", spike(base, tip, width)))
    cv.group(plates, CREST)


def draw_head(cv, fig, face):
    cranium = fig.shape("head", ellipse(10.0, -31.0, 16.0, 14.5))
    snout = fig.shape("head", ellipse(23.0, -26.0, 12.5, 8.5, -4))
    jaw = fig.shape("jaw", ellipse(21.0, -19.0, 11.0, 5.0, 3))
    clip = cv.group([cranium, snout, jaw], SKIN)
    # nostril and cheek
    cv.fill(fig.shape("head", ellipse(32.5, -29.0, 1.3, 1.0, -20)), P["outline"], clip)
    cv.fill(fig.shape("head", ellipse(16.0, -21.5, 3.6, 2.2, -10)), CHEEK, clip)
    draw_mouth(cv, fig, face["mouth"], fig.pose["angles"].get("jaw", 0.0), clip)
    draw_eye(cv, fig, face)


def draw_mouth(cv, fig, mouth, jaw_open, clip):
    if jaw_open > 2:
        # an open mouth: the upper lip stays, the lower follows the jaw
        upper = fig.shape("head", [(14.0, -22.5), (24.0, -22.0), (34.0, -23.0)])
        lower = fig.shape("jaw", [(31.0, -21.0), (26.0, -18.5), (19.0, -18.5), (14.5, -21.0)])
        cv.fill(upper + lower, MOUTH, outline=2.4)
        self_clip = cv.clip_of(upper + lower)
        if mouth == "tongue":  # lolling out of the front
            cv.fill(fig.shape("jaw", ellipse(31.0, -19.5, 5.5, 2.6, 25)), TONGUE, outline=1.8)
        else:
            cv.fill(fig.shape("jaw", ellipse(22.0, -18.0, 7.0, 3.2)), TONGUE, self_clip)
        return
    if mouth == "smile":
        cv.stroke(fig.shape("head", [(33.0, -21.5), (27.0, -20.2), (21.0, -20.0), (17.0, -21.3),
                                     (15.0, -23.5)]), 2.2, clip=clip)
    elif mouth == "grin":
        cv.stroke(fig.shape("head", [(34.0, -22.5), (28.0, -19.6), (21.0, -18.8), (16.0, -20.3),
                                     (13.5, -23.8)]), 2.4, clip=clip)
    elif mouth == "flat":
        cv.stroke(fig.shape("head", [(33.0, -21.0), (24.0, -20.3), (17.0, -20.5)]), 2.2,
                  clip=clip)
    elif mouth == "wavy":
        cv.stroke(fig.shape("head", [(33.0, -21.0), (29.0, -19.5), (25.0, -21.2), (21.0, -19.5),
                                     (17.0, -21.0)]), 2.0, clip=clip)


EYE = (15.5, -33.0)


def draw_eye(cv, fig, face):
    kind = face["eye"]
    ex, ey = EYE
    on = lambda pts: fig.shape("head", pts)  # noqa: E731 (a short local helper)
    if kind in ("open", "half", "wide", "spiral"):
        rx, ry = (6.8, 8.2) if kind == "wide" else (6.2, 7.6)
        sclera = on(ellipse(ex, ey, rx, ry))
        cv.fill(sclera, "#ffffff", outline=2.4)
        self_clip = cv.clip_of(sclera)
        if kind == "spiral":
            turns = [(ex + 0.35 * t * math.cos(t * 1.1), ey + 0.42 * t * math.sin(t * 1.1))
                     for t in [i * 0.5 for i in range(29)]]
            cv.stroke(on(turns), 1.5, clip=self_clip)
        else:
            px, py = face["pupil"]
            pr = (2.4, 3.2) if kind == "wide" else (3.2, 4.3)
            cv.fill(on(ellipse(ex + px, ey + py, pr[0], pr[1])), P["outline"], self_clip)
            cv.fill(on(ellipse(ex + px - 1.1, ey + py - 1.7, 1.3, 1.3)), "#ffffff", self_clip)
        if kind == "half":
            lid = on([(ex - 8, ey - 10), (ex + 8, ey - 10), (ex + 8, ey + 0.5),
                      (ex - 8, ey - 0.5)])
            cv.fill(lid, SKIN[0], self_clip)
            cv.stroke(on([(ex - 6.2, ey - 0.4), (ex, ey + 0.2), (ex + 6.2, ey + 0.4)]), 2.2)
        # a lash line over the top of the eye, for a livelier look
        cv.stroke(on(arc(ex, ey, 6.6, 8.0, 200, 290, 6)), 2.2)
    elif kind == "closed":
        cv.stroke(on(arc(ex, ey - 1.0, 6.0, 3.0, 10, 170, 8)), 2.4)
    elif kind == "happy":
        cv.stroke(on(arc(ex, ey + 2.0, 5.8, 5.6, 190, 350, 8)), 2.6)
    elif kind == "squeeze":
        cv.stroke(on([(ex - 5.0, ey - 5.0), (ex + 4.0, ey), (ex - 5.0, ey + 4.5)]), 2.6)
    elif kind == "x":
        cv.stroke(on([(ex - 4.5, ey - 4.5), (ex + 4.5, ey + 4.5)]), 2.6)
        cv.stroke(on([(ex - 4.5, ey + 4.5), (ex + 4.5, ey - 4.5)]), 2.6)
    brow = face["brow"]
    if brow == "worried":
        cv.stroke(on([(ex - 6.0, ey - 11.5), (ex + 1.0, ey - 13.0), (ex + 6.5, ey - 16.0)]), 2.2)
    elif brow == "keen":
        cv.stroke(on([(ex - 6.0, ey - 14.5), (ex + 1.0, ey - 12.5), (ex + 6.5, ey - 10.5)]), 2.2)
    elif brow == "up":
        cv.stroke(on(arc(ex, ey - 10.0, 6.0, 3.0, 200, 340, 6)), 2.2)


def star(cx, cy, r, turn=0.0):
    pts = []
    for i in range(10):
        rr = r if i % 2 == 0 else r * 0.45
        a = math.radians(turn) + i * math.pi / 5
        pts.append((cx + rr * math.sin(a), cy - rr * math.cos(a)))
    return pts


def draw_extras(cv, fig, extras):
    for kind, *args in extras:
        if kind == "stars":  # dizzy stars circling the head
            (turn,) = args
            head = fig.at("head", (12.0, -44.0))
            for i in range(3):
                a = math.radians(turn + 120 * i)
                cx, cy = head[0] + 15 * math.cos(a), head[1] + 5 * math.sin(a) - 3
                cv.group([star(cx, cy, 5.2, turn * 0.5 + 40 * i)], STAR)
        elif kind == "drop":  # a sweat or water drop
            x, y, r = args
            cv.group([[(x, y - 2.2 * r)] + ellipse(x, y, r, r)[2:19]], WATER)
        elif kind == "bubble":
            x, y, r = args
            cv.fill(ellipse(x, y, r, r, n=24), "#c8ecff", outline=1.8)
            cv.stroke(arc(x, y, r * 0.55, r * 0.55, 200, 260, 4), 1.2, "#ffffff")
        elif kind == "splash":  # a crown of water round the body, centred on x
            y, x, half = args
            crown = [(-30.0, y + 6), (-26.0, y - 10), (-20.0, y - 1), (-14.0, y - 15),
                     (-8.0, y - 2), (0.0, y - 18), (8.0, y - 2), (14.0, y - 14), (20.0, y - 1),
                     (26.0, y - 10), (30.0, y + 6)]
            cv.group([[(x + px * half / 30.0, py) for px, py in crown]], WATER)
        elif kind == "sparkle":
            x, y, r = args
            cv.group([star(x, y, r, 18)], STAR)


def draw_figure(pose):
    fig = Figure(pose)
    cv = Canvas(pose["spin"], pose["shift"])
    draw_extras(cv, fig, pose["behind"])
    first = len(cv.parts)
    draw_limb_arm(cv, fig, "f", SKIN_FAR)
    draw_limb_leg(cv, fig, "f", SKIN_FAR)
    draw_crest(cv, fig)
    draw_body(cv, fig)
    draw_limb_leg(cv, fig, "n", SKIN)
    if pose["arm_behind_head"]:
        draw_limb_arm(cv, fig, "n", SKIN)
    draw_head(cv, fig, pose["face"])
    if not pose["arm_behind_head"]:
        draw_limb_arm(cv, fig, "n", SKIN)
    if pose["waterline"] is not None:
        # what is under the water is not seen
        cv.defs.append('<clipPath id="w"><rect x="-200" y="-200" width="400" height="%s"/>'
                       '</clipPath>' % fmt(200 + pose["waterline"]))
        cv.parts[first:] = ['<g clip-path="url(#w)">\n%s\n</g>' % "\n".join(cv.parts[first:])]
        cv.points = [(x, min(y, pose["waterline"])) for x, y in cv.points]
    draw_extras(cv, fig, pose["front"])
    return cv.document()


# --- Poses --------------------------------------------------------------------------------------
def pose(at=(0.0, 0.0), tilt=0.0, neck=0.0, head=0.0, jaw=0.0, tail=(0, 0, 0, 0),
         arm_n=(0, 0, 0), arm_f=(0, 0, 0), hand_n=None, hand_f=None, leg_n=None, leg_f=None,
         eye="open", pupil=(1.2, 0.5), mouth="smile", brow=None, spin=0.0, shift=(0.0, 0.0),
         behind=(), front=(), arm_behind_head=False, twist=(0.0, 0.0), waterline=None):
    """A frame's pose: at moves the body from its rest place, the angles (degrees, clockwise)
    turn each joint from its rest layout; legs are ankle positions (x, y, foot angle), standing
    on their rest spots when not given; hands, when given, are wrist positions (x, y, bend)
    that override the arm's angles. twist moves the near shoulder (the body turning with a
    throw); below a waterline nothing of the hero is drawn."""
    angles = {"neck": neck, "head": head, "jaw": jaw}
    for i, a in enumerate(tail):
        angles["tail%d" % (i + 1)] = a
    for side, arm in (("n", arm_n), ("f", arm_f)):
        for joint, a in zip(("upper_arm_", "lower_arm_", "hand_"), arm):
            angles[joint + side] = a
    return {
        "at": (PELVIS[0] + at[0], PELVIS[1] + at[1]), "tilt": tilt, "angles": angles,
        "legs": {"n": leg_n or ground(LIMBS["n"][5][0], "n"),
                 "f": leg_f or ground(LIMBS["f"][5][0], "f")},
        "hands": {"n": hand_n, "f": hand_f},
        "face": {"eye": eye, "pupil": pupil, "mouth": mouth, "brow": brow},
        "spin": spin, "shift": shift, "behind": list(behind), "front": list(front),
        "arm_behind_head": arm_behind_head, "twist": twist, "waterline": waterline,
    }


def foot_shape(side):
    ankle = LIMBS[side][5]
    return (ellipse(ankle[0] + 5.5, ankle[1] + 0.8, 9.0, 3.7) +
            ellipse(ankle[0] + 0.5, ankle[1] + 0.3, 4.4, 4.2))


def ground(x, side="n", foot=0.0, lift=0.0):
    """The ankle at x with the lowest point of the foot, turned by foot degrees (positive
    lowers the toes), on the floor, or lift pixels above it."""
    ankle = LIMBS[side][5]
    turn = Mat.turn(foot)
    low = max(turn((px - ankle[0], py - ankle[1]))[1] for px, py in foot_shape(side))
    return (x, SOLE - lift - low, foot)


FRAMES = {}


def frame(name, p):
    FRAMES[name] = p




NEAR_X = LIMBS["n"][5][0]
FAR_X = LIMBS["f"][5][0]

# Standing and breathing: the chest rises, the head and tail follow a little.
for _i, (_rise, _arm) in enumerate(((0.0, 0.0), (0.7, -3.0), (1.4, -5.0), (0.6, -2.0))):
    frame("Quieto%d" % (_i + 1), pose(at=(0.0, -_rise), head=-2.0 * _rise,
                                      tail=(_rise, _rise, 1.5 * _rise, 2 * _rise),
                                      arm_n=(_arm, -_arm, 0), arm_f=(_arm, -_arm, 0)))

# Espera: a blink and a wag of the tail.
frame("Espera1", pose(eye="half"))
frame("Espera2", pose(eye="closed", at=(0.0, -0.5)))
frame("Espera3", pose(tail=(4, 8, 12, 16), pupil=(-1.5, 1.2), mouth="grin", head=-3))
frame("Espera4", pose(tail=(-4, -5, -6, -4), pupil=(-1.5, 1.2), mouth="grin", head=-2,
                      at=(0.0, -0.5)))

# Espera2: a look up, a look back over the shoulder, then a wave to the player.
frame("Espera2_1", pose(head=-14, neck=-4, pupil=(0.4, -2.6), brow="up", mouth="flat"))
frame("Espera2_2", pose(head=-4, neck=-8, tilt=-4, pupil=(-3.0, 0.2), tail=(6, 6, 6, 8),
                        mouth="flat"))
frame("Espera2_3", pose(pupil=(-0.4, 0.6), mouth="grin", hand_n=(24.0, -26.0, 1),
                        arm_n=(0, 0, -30), tail=(3, 3, 3, 3)))
frame("Espera2_4", pose(pupil=(-0.4, 0.6), mouth="grin", hand_n=(17.0, -30.0, 1),
                        arm_n=(0, 0, 10), tail=(1, 1, 1, 1), at=(0.0, -0.5)))


def crouch(depth=1.0, dip=0.0, **kw):
    """Knees bent by depth; 1 is the full crouch, low enough to fit the crouching body, the
    thighs resting just above the floor and the head brought down in front of the chest."""
    return pose(at=(-7.0 * depth, 17.0 * depth), tilt=28.0 * depth, neck=35.0 * depth + dip,
                head=-58.0 * depth, tail=kw.pop("tail", (-10 * depth, 6 * depth, 10 * depth,
                                                         14 * depth)),
                leg_n=ground(NEAR_X - 1.0 * depth, "n"), leg_f=ground(FAR_X - 5.0 * depth, "f"),
                **kw)


frame("Agacha1", crouch(0.5, arm_n=(-10, -20, 0), arm_f=(-10, -20, 0)))
frame("Agacha2", crouch(1.0, dip=6.0, arm_n=(-20, -30, 0), arm_f=(-20, -30, 0)))
frame("Agacha3", crouch(1.0, arm_n=(-15, -30, 0), arm_f=(-15, -30, 0)))
frame("Pararse1", crouch(0.45, arm_n=(-10, -10, 0), arm_f=(-10, -10, 0)))
frame("Pararse2", pose(at=(0.0, -1.5), head=-4, arm_n=(-25, 0, 0), arm_f=(-20, 0, 0),
                       tail=(4, 4, 4, 6)))

# The throw: wind up with the arm high behind the head, then swing it forward; the stone
# leaves the hand 20 pixels ahead of the centre and 5 above it.
frame("Arroja1", pose(tilt=-6, twist=(-4.0, -1.0), hand_n=(-10.0, -2.0, -1),
                      arm_f=(-30, -20, 0), brow="keen", mouth="flat",
                      leg_n=ground(NEAR_X + 3, "n"), tail=(-4, -2, 0, 2)))
frame("Arroja2", pose(tilt=-10, twist=(-8.0, -2.0), hand_n=(-18.0, -18.0, -1),
                      arm_n=(0, 0, -40), arm_f=(-50, -30, 0), brow="keen", mouth="flat",
                      head=-6, leg_n=ground(NEAR_X + 6, "n", lift=2.0), tail=(-6, -4, -2, 0)))
frame("Arroja3", pose(tilt=4, hand_n=(28.0, -8.0, 1), arm_n=(0, 0, -20), arm_f=(40, 20, 0),
                      brow="keen", jaw=14, mouth="open", leg_n=ground(NEAR_X + 8, "n"),
                      leg_f=ground(FAR_X - 3, "f", foot=25), tail=(6, 6, 8, 10), at=(1.0, 1.0)))
frame("Arroja4", pose(tilt=16, twist=(5.0, 2.0), hand_n=(22.0, 12.0, 1), arm_f=(50, 20, 0),
                      brow="keen", mouth="grin", leg_n=ground(NEAR_X + 8, "n"),
                      leg_f=ground(FAR_X - 3, "f", foot=25), tail=(8, 8, 10, 12), at=(3.0, 3.0)))
frame("Arroja5", pose(tilt=6, arm_n=(-10, -20, 0), mouth="grin", leg_n=ground(NEAR_X + 4, "n"),
                      tail=(3, 3, 4, 5), at=(1.0, 1.0)))

# The same throw crouched: the stone leaves 15 pixels below the centre.
frame("Arroja_Agachado1", crouch(1.0, twist=(-4.0, -1.0), hand_n=(-6.0, 16.0, -1),
                                 brow="keen", mouth="flat"))
frame("Arroja_Agachado2", crouch(1.0, twist=(-8.0, -2.0), hand_n=(-14.0, 4.0, -1),
                                 arm_n=(0, 0, -40), brow="keen", mouth="flat"))
frame("Arroja_Agachado3", crouch(1.0, hand_n=(27.0, 15.0, 1), arm_n=(0, 0, -20), brow="keen",
                                 jaw=14, mouth="open", arm_f=(30, 10, 0)))
frame("Arroja_Agachado4", crouch(1.0, twist=(5.0, 2.0), hand_n=(22.0, 32.0, 1), brow="keen",
                                 mouth="grin", arm_f=(30, 10, 0)))


# The run: eight frames, one foot always on the floor; the body dips as a foot lands and
# rises as the other passes; the arms swing against the legs.
def run_leg(phase, side):
    base = (NEAR_X if side == "n" else FAR_X + 5.0) + 3.0
    if phase < 0.5:  # on the floor, from front to back
        s = phase / 0.5
        toe = 28.0 * max(0.0, (s - 0.7) / 0.3)
        return ground(base + 15.0 - 30.0 * s, side, foot=toe)
    u = (phase - 0.5) / 0.5  # in the air, from back to front
    x = base - 15.0 + 30.0 * (1 - math.cos(math.pi * u)) / 2
    foot = 35.0 * (1 - u) - 20.0 * u
    return ground(x, side, foot=foot, lift=19.0 * math.sin(math.pi * u))


for _i in range(8):
    _p = _i / 8.0
    _swing = math.cos(2 * math.pi * _p)
    frame("Corre%d" % (_i + 1), pose(
        at=(3.0, 3.5 + 2.5 * math.cos(4 * math.pi * _p)), tilt=14.0, neck=-6.0, head=-8.0,
        tail=(8 + 3 * math.sin(4 * math.pi * _p), 2, 3 - 4 * math.sin(4 * math.pi * _p), 6),
        arm_n=(45 * _swing - 10, -60, 0), arm_f=(-45 * _swing - 10, -60, 0),
        leg_n=run_leg(_p, "n"), leg_f=run_leg((_p + 0.5) % 1.0, "f"), brow="keen",
        mouth="grin", pupil=(2.0, 0.5)))

# Reaches of the hands from the shoulders (the arms are short: raised, a hand shows under the
# chin, and the far hand peeps over the back).
UP = (14.0, -14.0, 1, "from the shoulder")
UP_BACK = (-12.0, -15.0, -1, "from the shoulder")
AHEAD = (20.0, -3.0, 1, "from the shoulder")
AHEAD_HIGH = (12.0, -14.0, 1, "from the shoulder")
LOW = (16.0, 10.0, 1, "from the shoulder")
BACK = (-14.0, 6.0, 1, "from the shoulder")


def reach(hand, dx=0.0, dy=0.0):
    return (hand[0] + dx, hand[1] + dy) + hand[2:]


# Jumps. Standing: a short squat (the push comes 0.1 s after the key), the spring up with the
# arms thrown high, then the legs tucked while rising. Running: the push from one leg, the leap
# with the legs spread, then the same tucked rise.
frame("Salta_Parado1", pose(at=(-1.0, 6.0), tilt=10, neck=4, head=-8, hand_n=reach(BACK, 4, 2),
                            hand_f=reach(BACK, 2, 0), leg_n=ground(NEAR_X + 1, "n"),
                            leg_f=ground(FAR_X, "f"), mouth="flat", brow="keen",
                            tail=(-8, -4, 0, 4)))
frame("Salta_Parado2", pose(at=(0.0, -9.0), tilt=-2, head=-8, hand_n=UP, hand_f=UP_BACK,
                            leg_n=(4.0, 47.0, 35.0), leg_f=(-6.0, 46.0, 40.0), mouth="grin",
                            tail=(-6, -6, -4, -2), pupil=(1.5, -1.0)))
frame("Salta_Parado3", pose(at=(0.0, -6.0), tilt=4, hand_n=reach(UP, 2, 3),
                            hand_f=reach(UP_BACK, 2, 2), leg_n=(8.0, 38.0, -10.0),
                            leg_f=(-4.0, 40.0, 0.0), mouth="grin", tail=(4, 4, 6, 8),
                            pupil=(1.5, -1.0)))
frame("Salta1", pose(at=(2.0, 0.0), tilt=16, neck=-6, head=-8, hand_n=AHEAD_HIGH,
                     hand_f=BACK, leg_n=(12.0, 34.0, 20.0), leg_f=(-18.0, 42.0, 50.0),
                     tail=(10, 6, 6, 8), mouth="grin", brow="keen"))
frame("Salta2", pose(at=(2.0, -2.0), tilt=10, neck=-4, head=-6, hand_n=UP, hand_f=UP_BACK,
                     leg_n=(14.0, 38.0, -10.0), leg_f=(-16.0, 38.0, 40.0), tail=(8, 4, 4, 6),
                     jaw=18, mouth="open"))
frame("Salta3", pose(at=(1.0, -4.0), tilt=6, neck=-2, head=-4, hand_n=reach(UP, 2, 3),
                     hand_f=reach(UP_BACK, 2, 2), leg_n=(10.0, 36.0, -10.0),
                     leg_f=(-8.0, 38.0, 10.0), tail=(6, 4, 4, 6), jaw=12, mouth="open",
                     pupil=(1.5, -1.0)))

# Falling, the arms flapping: after a running jump the legs reach forward for the landing;
# from a standing jump or off a ledge they hang straight.
for _i, (_near, _far) in enumerate(((UP, reach(AHEAD_HIGH, -4, 0)),
                                     (AHEAD, UP_BACK))):
    frame("Cae%d" % (_i + 1), pose(at=(1.0, -3.0), tilt=2, hand_n=_near, hand_f=_far,
                                   leg_n=(10.0, 44.0, -15.0), leg_f=(-2.0, 42.0, 0.0),
                                   tail=(14 - 2 * _i, 10, 8, 8 + 4 * _i), eye="wide",
                                   pupil=(1.0, 2.0), jaw=10, mouth="open"))
    frame("Cae_Parado%d" % (_i + 1), pose(at=(0.0, -2.0), hand_n=reach(_near, 0, 4),
                                          hand_f=reach(_far, 0, 4), leg_n=(4.0, 42.0, 20.0),
                                          leg_f=(-6.0, 41.0, 20.0),
                                          tail=(12 - 2 * _i, 8, 6, 6 + 4 * _i),
                                          pupil=(1.0, 2.0), mouth="wavy"))

# Hurt: knocked backwards with a yelp, then getting his balance back.
frame("Herido1", pose(at=(-3.0, -2.0), tilt=-18, neck=-6, head=-10, hand_n=AHEAD_HIGH,
                      hand_f=UP_BACK, leg_n=(10.0, 44.0, -20.0), leg_f=(2.0, 43.0, -10.0),
                      eye="squeeze", brow="worried", jaw=24, mouth="open", tail=(-10, -6, -4, 0)))
frame("Herido2", pose(at=(-2.0, -3.0), tilt=-12, neck=-4, head=-6, hand_n=UP,
                      hand_f=reach(AHEAD_HIGH, -2, -2), leg_n=(8.0, 40.0, -10.0),
                      leg_f=(-2.0, 42.0, 10.0), eye="squeeze", brow="worried", jaw=18,
                      mouth="open", tail=(-4, -2, 0, 4)))
frame("Herido3", pose(at=(-1.0, -1.0), tilt=-5, hand_n=AHEAD, hand_f=reach(AHEAD, -4, -2),
                      leg_n=ground(5.0, "n"), leg_f=ground(-6.0, "f"), eye="wide",
                      brow="worried", mouth="wavy", tail=(2, 2, 2, 4)))

# Celebrating: hop after hop, fists pumping.
frame("Festeja1", pose(at=(0.0, 4.0), tilt=6, hand_n=reach(LOW, -4, -4),
                       hand_f=reach(LOW, -6, -4), eye="happy", mouth="grin",
                       tail=(2, 2, 4, 6)))
frame("Festeja2", pose(at=(0.0, -10.0), head=-6, hand_n=UP, hand_f=UP_BACK,
                       leg_n=(6.0, 36.0, 10.0), leg_f=(-8.0, 38.0, 10.0), eye="happy", jaw=24,
                       mouth="open", tail=(15, 10, 10, 10)))
frame("Festeja3", pose(at=(0.0, -13.0), head=-10, hand_n=reach(UP, -2, -2),
                       hand_f=reach(UP_BACK, 0, -2), leg_n=(4.0, 36.0, 20.0),
                       leg_f=(-8.0, 36.0, 20.0), eye="happy", jaw=28, mouth="open",
                       tail=(10, 8, 8, 12),
                       front=[("sparkle", 36.0, -50.0, 5.0), ("sparkle", -24.0, -44.0, 4.0)]))
frame("Festeja4", pose(at=(0.0, 3.0), hand_n=AHEAD, hand_f=reach(AHEAD, -4, 0),
                       eye="happy", mouth="grin", tail=(4, 4, 4, 6)))

# Losing: a shocked jump, then a dizzy backward tumble with stars round the head.
frame("Pierde1", pose(at=(0.0, -4.0), tilt=-6, head=-6, hand_n=UP, hand_f=UP_BACK,
                      leg_n=(3.0, 46.0, 30.0), leg_f=(-7.0, 45.0, 30.0), eye="wide", brow="up",
                      jaw=26, mouth="open", tail=(-6, -4, -2, 0)))
for _i in range(8):
    frame("Pierde%d" % (_i + 2), pose(
        hand_n=AHEAD_HIGH, hand_f=UP_BACK, leg_n=(14.0, 40.0, -20.0),
        leg_f=(-14.0, 42.0, 30.0), eye="spiral", jaw=20, mouth="tongue",
        tail=(10, -10, 10, -10), spin=-45.0 * _i, front=[("stars", 40.0 * _i)]))

# Drowning: a splash and a frantic paddle, then only bubbles and a waving hand.
frame("Ahoga1", pose(at=(0.0, -6.0), head=-6, hand_n=UP, hand_f=UP_BACK,
                     leg_n=(4.0, 46.0, 30.0), leg_f=(-6.0, 46.0, 30.0), eye="wide", brow="up",
                     jaw=26, mouth="open",
                     front=[("splash", 44.0, 0.0, 30.0), ("drop", 24.0, 20.0, 2.6),
                            ("drop", -22.0, 24.0, 2.2)]))
frame("Ahoga2", pose(at=(0.0, -2.0), hand_n=reach(UP, 2, -2), hand_f=AHEAD,
                     leg_n=(8.0, 40.0, 10.0), leg_f=(-10.0, 46.0, 40.0), eye="squeeze",
                     brow="worried", jaw=20, mouth="open",
                     front=[("drop", 28.0, -48.0, 2.4), ("drop", -10.0, -56.0, 2.0)]))
frame("Ahoga3", pose(at=(0.0, -2.0), hand_n=AHEAD, hand_f=UP_BACK,
                     leg_n=(2.0, 46.0, 40.0), leg_f=(-4.0, 40.0, 0.0), eye="wide",
                     brow="worried", jaw=16, mouth="open",
                     front=[("drop", 34.0, -40.0, 2.2), ("drop", -16.0, -52.0, 2.4)]))
frame("Ahoga4", pose(head=-8, hand_n=reach(UP, -2, -3), hand_f=UP_BACK, eye="half",
                     brow="worried", mouth="wavy", waterline=14.0,
                     front=[("splash", 22.0, -4.0, 46.0), ("bubble", 34.0, -46.0, 3.0),
                            ("bubble", 40.0, -56.0, 2.2)]))
frame("Ahoga5", pose(at=(0.0, 20.0), head=-12, hand_n=reach(UP, 2, -4),
                     hand_f=reach(UP_BACK, 2, -2), eye="closed", brow="worried", mouth="wavy",
                     waterline=14.0,
                     front=[("splash", 22.0, 0.0, 36.0), ("bubble", 30.0, -36.0, 3.4),
                            ("bubble", 38.0, -46.0, 2.6), ("bubble", 26.0, -52.0, 1.8)]))


# --- The animation set --------------------------------------------------------------------------
def times(names, seconds):
    return [(n, seconds) for n in names]


# (name, loops, [(frame, seconds)]), in the order of the file; the first is what a new sprite
# shows. What the hero's state machine needs of them: it waits for the end of "Quieto" to show
# an idle animation and for the end of "Espera", "Espera2" and "Pararse" to stand again, for
# the end of "Herido", "Arroja" and "Arroja_Agachado" to leave those states, for the end of
# "Pierde" and "Ahoga" to leave the level; so those do not loop. "Agacha" is started from its
# end when the hero is already down, so its last frame is the crouch held. The throws let the
# stone go 0.09 s in: the arm is forward from 0.08 s on. "Salta_Parado" squats for the 0.1 s
# before the push. The tumble of "Pierde" ends on short frames, so that the hero leaves soon
# once he has fallen out of sight.
BREATH = [("Quieto1", 0.4), ("Quieto2", 0.2), ("Quieto3", 0.35), ("Quieto4", 0.2)]
BLINK = [("Espera1", 0.05), ("Espera2", 0.1), ("Espera1", 0.05)]
WAVE = times(["Espera2_3", "Espera2_4"], 0.15)
TUMBLE = times(["Pierde%d" % i for i in range(2, 10)], 0.06)
PADDLE = times(["Ahoga2", "Ahoga3"], 0.12)
ANIMATIONS = [
    ("Quieto", False, BREATH * 3),
    ("Pararse", False, [("Pararse1", 0.06), ("Pararse2", 0.08)]),
    ("Espera", False, [("Quieto1", 0.3)] + BLINK + [("Quieto1", 0.3)] +
     times(["Espera3", "Espera4"] * 2, 0.15) + [("Quieto1", 0.25)] + BLINK +
     [("Quieto1", 0.2)]),
    ("Espera2", False, [("Espera2_1", 0.45), ("Quieto1", 0.1), ("Espera2_2", 0.5),
                        ("Quieto1", 0.15)] + WAVE * 2 + [("Espera2_3", 0.15), ("Quieto1", 0.2)]),
    ("Corre", True, times(["Corre%d" % i for i in range(1, 9)], 0.05)),
    ("Salta", False, [("Salta1", 0.08), ("Salta2", 0.1), ("Salta3", 0.1)]),
    ("Salta_Parado", False, [("Salta_Parado1", 0.1), ("Salta_Parado2", 0.08),
                             ("Salta_Parado3", 0.1)]),
    ("Cae", True, times(["Cae1", "Cae2"], 0.1)),
    ("Cae_Parado", True, times(["Cae_Parado1", "Cae_Parado2"], 0.12)),
    ("Herido", False, [("Herido1", 0.12), ("Herido2", 0.14), ("Herido3", 0.14),
                       ("Herido2", 0.1), ("Herido3", 0.1)]),
    ("Festeja", True, [("Festeja1", 0.12), ("Festeja2", 0.1), ("Festeja3", 0.14),
                       ("Festeja2", 0.08), ("Festeja4", 0.1)]),
    ("Arroja", False, [("Arroja1", 0.04), ("Arroja2", 0.04), ("Arroja3", 0.08),
                       ("Arroja4", 0.08), ("Arroja5", 0.08)]),
    ("Arroja_Agachado", False, [("Arroja_Agachado1", 0.04), ("Arroja_Agachado2", 0.04),
                                ("Arroja_Agachado3", 0.08), ("Arroja_Agachado4", 0.08),
                                ("Agacha3", 0.05)]),
    ("Agacha", False, [("Agacha1", 0.04), ("Agacha2", 0.05), ("Agacha3", 0.1)]),
    ("Pierde", False, [("Pierde1", 0.2)] + TUMBLE * 3),
    ("Ahoga", False, [("Ahoga1", 0.2)] + PADDLE * 4 + [("Ahoga4", 0.3), ("Ahoga5", 0.35)]),
]


def ani_text():
    lines = ["# The hero's animations, drawn by scripts/gen_hero.py (its --ani prints this file).",
             "Animaciones {"]
    for name, loops, frames in ANIMATIONS:
        lines.append("    %s%s {" % (name, " Loop" if loops else ""))
        for picture, seconds in frames:
            lines.append('        ("Graficos\\Dino\\%s.png", %s)' % (picture, fmt(seconds)))
        lines.append("    }")
    lines.append("}")
    return "\n".join(lines) + "\n"


def outputs_text():
    return ("# The hero's sprite frames (gen_hero.py --outputs prints this list).\n" +
            "".join("Graficos/Dino/%s.svg\n" % name for name in FRAMES))


def main():
    if sys.argv[1:] == ["--ani"]:
        sys.stdout.write(ani_text())
        return 0
    if sys.argv[1:] == ["--outputs"]:
        sys.stdout.write(outputs_text())
        return 0
    if len(sys.argv) != 2 or sys.argv[1].startswith("-"):
        sys.stderr.write(__doc__)
        return 2
    used = {picture for _, _, frames in ANIMATIONS for picture, _ in frames}
    if used != set(FRAMES):
        sys.stderr.write("gen_hero.py: frames drawn but not played, or played but not drawn: "
                         "%s\n" % " ".join(sorted(used ^ set(FRAMES))))
        return 1
    listing = os.path.join(os.path.dirname(os.path.abspath(__file__)), "gen_hero.outputs")
    with open(listing, encoding="utf-8") as f:
        if f.read() != outputs_text():
            sys.stderr.write("gen_hero.py: %s is out of date: write it with --outputs\n" % listing)
            return 1
    folder = os.path.join(sys.argv[1], "Graficos", "Dino")
    os.makedirs(folder, exist_ok=True)
    for name, p in FRAMES.items():
        with open(os.path.join(folder, name + ".svg"), "w", encoding="utf-8", newline="\n") as f:
            f.write(draw_figure(p))
    return 0


if __name__ == "__main__":
    sys.exit(main())
