"""Drawing helpers of the martians and their machines, on top of the shared rig.

The machines share one look: steel hulls with rounded saucer shapes, glass domes with a
martian inside, and rows of lights that blink. The martian himself is small and green, with
big eyes and an antenna. Colours the shared palette does not hold are here.
"""
import math

from rig import OUTLINE, PALETTE as P, circle, fmt, path, smooth

MARTIAN = {"main": P["martian"], "shade": P["martian_shade"], "light": "#d2ff9c"}
STEEL = {"main": "#a9b4bf", "shade": "#6f7c8a", "light": "#e4ecf2"}
DARK_STEEL = {"main": "#6b7682", "shade": "#48515c", "light": "#9aa6b2"}
GLASS = {"main": "#bfeefc", "shade": "#7ccbe8", "light": "#ffffff"}
LENS = {"main": "#e8452c", "shade": "#b02a1a", "light": "#ffb09a"}
GOLD = {"main": P["sun"], "shade": P["orange"], "light": "#fff6a0"}
CREAM = {"main": P["cream"], "shade": "#e6cfa0", "light": "#ffffff"}
# A light that is on, and the same light off.
LIGHT_ON = ["#fff6a0", "#ff6a4a", "#c8ff8a"]
LIGHT_OFF = ["#b08a2a", "#8a3020", "#3d7a1e"]
PUPIL = "#1d1a24"


class Doc:
    """The parts of one picture; gives each shaded shape an id of its own."""

    def __init__(self):
        self.parts = []
        self.count = 0

    def add(self, text):
        self.parts.append(text)

    def uid(self):
        self.count += 1
        return "s%d" % self.count

    def text(self):
        return "\n".join(self.parts)


def ellipse_d(cx, cy, rx, ry):
    """Path data of an ellipse."""
    return "M%s %s a%s %s 0 1 0 %s 0 a%s %s 0 1 0 %s 0 Z" % (
        fmt(cx - rx), fmt(cy), fmt(rx), fmt(ry), fmt(2 * rx), fmt(rx), fmt(ry), fmt(-2 * rx))


def toon(doc, d, colours, transform="", shade=2.5, light=2.0, light_width=1.6,
         outline=OUTLINE, opacity=1.0):
    """A shape in the house style: its shade on the lower right (what a copy moved up and
    left leaves uncovered), a thin highlight inside its upper left, and the warm outline."""
    uid = doc.uid()
    t = ' transform="%s"' % transform if transform else ""
    o = ' opacity="%s"' % fmt(opacity) if opacity < 1 else ""
    parts = ['<defs><path id="%s" d="%s"%s/>' % (uid, d, t),
             '<clipPath id="%s-c"><use href="#%s"/></clipPath></defs>' % (uid, uid),
             '<g%s><use href="#%s" fill="%s"/>' % (o, uid, colours["shade"]),
             '<g clip-path="url(#%s-c)">' % uid,
             '<use href="#%s" fill="%s" transform="translate(%s %s)"/>' % (
                 uid, colours["main"], fmt(-shade), fmt(-shade))]
    if light:
        parts.append('<use href="#%s" fill="none" stroke="%s" stroke-width="%s" '
                     'transform="translate(%s %s)"/>' % (uid, colours["light"],
                                                         fmt(light_width), fmt(light),
                                                         fmt(light)))
    parts.append("</g></g>")
    if outline:
        parts.append('<use href="#%s" fill="none" stroke="%s" stroke-width="%s" '
                     'stroke-linejoin="round"/>' % (uid, P["outline"], fmt(outline)))
    doc.add("\n".join(parts))


def noodle(doc, points, width, colours):
    """A soft limb or cable along points: outline, colour, and a thin light line."""
    d = "M%s %s" % (fmt(points[0][0]), fmt(points[0][1]))
    if len(points) == 3:
        d += " Q%s %s %s %s" % tuple(fmt(v) for v in (*points[1], *points[2]))
    else:
        d += "".join(" L%s %s" % (fmt(x), fmt(y)) for x, y in points[1:])
    doc.add(path(d, "none", P["outline"], width + OUTLINE))
    doc.add(path(d, "none", colours["main"], width))
    doc.add(path(d, "none", colours["light"], max(width * 0.25, 0.8),
                 ' transform="translate(-0.6 -0.9)" opacity="0.8"'))


def line(doc, d, colour, width, extra=""):
    doc.add(path(d, "none", colour, width, extra))


def bulb(doc, cx, cy, r, on, kind=0):
    """A signal light: lit with a glow and a glint, or dark."""
    if on:
        doc.add(circle(cx, cy, r * 1.9, LIGHT_ON[kind], extra=' opacity="0.35"'))
    doc.add(circle(cx, cy, r, LIGHT_ON[kind] if on else LIGHT_OFF[kind], P["outline"], 1.6))
    if on:
        doc.add(circle(cx - r * 0.35, cy - r * 0.35, r * 0.35, "#ffffff"))


def rotate(point, pivot, degrees):
    a = math.radians(degrees)
    x, y = point[0] - pivot[0], point[1] - pivot[1]
    return (pivot[0] + x * math.cos(a) - y * math.sin(a),
            pivot[1] + x * math.sin(a) + y * math.cos(a))


def pilot(doc, cx, cy, scale=1.0, blink=False, look=-1.0):
    """The martian at the controls, seen through a dome: his head and shoulders."""
    s = scale
    toon(doc, ellipse_d(cx + 1 * s, cy + 9 * s, 9 * s, 6 * s), MARTIAN, shade=1.5, light=0,
         outline=2)
    line(doc, "M%s %s Q%s %s %s %s" % tuple(fmt(v) for v in (
        cx + 2 * s, cy - 6 * s, cx + 4 * s, cy - 13 * s, cx + 6 * s, cy - 15 * s)),
        P["outline"], 1.6)
    doc.add(circle(cx + 6 * s, cy - 15 * s, 2.2 * s, GOLD["main"], P["outline"], 1.4))
    toon(doc, ellipse_d(cx, cy, 10 * s, 8.5 * s), MARTIAN, shade=1.8, light=1.4,
         light_width=1.2, outline=2)
    for ex, r in ((cx - 4 * s, 3.6 * s), (cx + 3.5 * s, 3.2 * s)):
        if blink:
            line(doc, "M%s %s q%s %s %s 0" % (fmt(ex - r), fmt(cy - 1 * s), fmt(r), fmt(r * 0.6),
                                                fmt(2 * r)), P["outline"], 1.5)
        else:
            doc.add(circle(ex, cy - 1 * s, r, "#ffffff", P["outline"], 1.4))
            doc.add(circle(ex + look * r * 0.35, cy - 0.7 * s, r * 0.5, PUPIL))
    line(doc, "M%s %s q%s %s %s 0" % (fmt(cx - 5 * s), fmt(cy + 4 * s), fmt(2.5 * s),
                                        fmt(1.8 * s), fmt(5 * s)), P["outline"], 1.3)


def dome(doc, cx, base_y, rx, ry, inside=None):
    """A glass dome standing on base_y; inside(doc) draws what sits under the glass."""
    d = "M%s %s A%s %s 0 0 1 %s %s Z" % (fmt(cx - rx), fmt(base_y), fmt(rx), fmt(ry),
                                         fmt(cx + rx), fmt(base_y))
    uid = doc.uid()
    doc.add('<defs><clipPath id="%s"><path d="%s"/></clipPath></defs>' % (uid, d))
    doc.add(path(d, GLASS["shade"], extra=' opacity="0.55"'))
    if inside:
        doc.add('<g clip-path="url(#%s)">' % uid)
        inside(doc)
        doc.add("</g>")
    doc.add(path(d, GLASS["main"], extra=' opacity="0.35"'))
    # The glass catches the light on its upper left.
    doc.add(path("M%s %s A%s %s 0 0 1 %s %s" % (
        fmt(cx - rx * 0.72), fmt(base_y - ry * 0.35), fmt(rx * 0.78), fmt(ry * 0.78),
        fmt(cx - rx * 0.12), fmt(base_y - ry * 0.8)), "none", "#ffffff", max(rx * 0.09, 1.6),
        ' opacity="0.9"'))
    doc.add(path(d, "none", P["outline"], OUTLINE))


def teeth(points, size, down=True):
    """Path data of a row of triangular teeth along a line of points."""
    d = ""
    for (x1, y1), (x2, y2) in zip(points, points[1:]):
        mx, my = (x1 + x2) / 2, (y1 + y2) / 2 + (size if down else -size)
        d += "M%s %s L%s %s L%s %s Z " % tuple(fmt(v) for v in (x1, y1, mx, my, x2, y2))
    return d.strip()


def saw_blade(doc, cx, cy, r, turn, spin_marks=True):
    """A circular saw: a toothed steel disc turned by turn degrees, with its hub."""
    n = 12
    pts = []
    for i in range(n):
        a = math.radians(turn + i * 360.0 / n)
        b = math.radians(turn + (i + 0.62) * 360.0 / n)
        pts.append((cx + r * 0.78 * math.cos(a), cy + r * 0.78 * math.sin(a)))
        pts.append((cx + r * math.cos(b), cy + r * math.sin(b)))
    toon(doc, "M" + " L".join("%s %s" % (fmt(x), fmt(y)) for x, y in pts) + " Z", STEEL,
         shade=1.8, light=1.4, light_width=1.2, outline=2.2)
    if spin_marks:
        for k in range(3):
            a = math.radians(turn + k * 120)
            line(doc, "M%s %s L%s %s" % (fmt(cx + r * 0.25 * math.cos(a)),
                                         fmt(cy + r * 0.25 * math.sin(a)),
                                         fmt(cx + r * 0.6 * math.cos(a)),
                                         fmt(cy + r * 0.6 * math.sin(a))),
                 STEEL["shade"], 1.6)
    doc.add(circle(cx, cy, r * 0.2, DARK_STEEL["main"], P["outline"], 1.8))
