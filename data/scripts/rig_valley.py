"""Drawing helpers of the valley's animals and the enemies' shared effects (gen_animals.py,
gen_effects.py), on top of the shared rig.

A picture is built as a Pic: shapes in the house style (toon, from gen_props) and plain marks,
all under one transform for the whole figure, so a creature that tumbles in its death turns as
one piece while each shape keeps its light on the upper left. The generators also write their
animation sets (.ani): each lists (set file, comment, animations) and gets its text from
ani_text.
"""
import math
import os

from rig import OUTLINE, PALETTE as P, circle, fmt, path, svg
from gen_props import line, smooth, toon, write  # noqa: F401  (re-exported for the generators)


def tone(main, shade, light):
    return {"main": main, "shade": shade, "light": light}


def join(*transforms):
    return " ".join(t for t in transforms if t)


class Pic:
    """One frame: width x height pixels, every part drawn under transform."""

    def __init__(self, width, height, transform=""):
        self.width = width
        self.height = height
        self.transform = transform
        self.parts = []
        self.count = 0

    def shape(self, d, colours, local="", **style):
        """A closed shape with shade, highlight and outline (see gen_props.toon)."""
        self.count += 1
        uid = "p%d" % self.count
        self.parts.append(toon(uid, d, colours, join(self.transform, local), **style))
        return uid

    def clipped(self, uid, text, local=""):
        """Marks kept inside the shape uid (stripes, spots)."""
        t = join(self.transform, local)
        inner = '<g transform="%s">%s</g>' % (t, text) if t else text
        self.parts.append('<g clip-path="url(#%s-clip)">%s</g>' % (uid, inner))

    def raw(self, text, local="", opacity=1.0):
        """Plain SVG marks under the figure's transform (and a local one)."""
        t = join(self.transform, local)
        attrs = (' transform="%s"' % t if t else "") + (
            ' opacity="%s"' % fmt(opacity) if opacity < 1 else "")
        self.parts.append("<g%s>%s</g>" % (attrs, text) if attrs else text)

    def text(self):
        return svg(self.width, self.height, "\n".join(self.parts))


def ellipse(cx, cy, rx, ry):
    """Path data of an ellipse (as a path, so toon can shade it)."""
    return "M%s %s a%s %s 0 1 0 %s 0 a%s %s 0 1 0 %s 0 Z" % (
        fmt(cx - rx), fmt(cy), fmt(rx), fmt(ry), fmt(2 * rx), fmt(rx), fmt(ry), fmt(-2 * rx))


def blob(cx, cy, radii, turn=0.0):
    """A smooth closed shape round (cx, cy) through points at the given radii, evenly spaced
    angles starting at turn (radians, 0 pointing right)."""
    n = len(radii)
    angles = [turn + 2 * math.pi * i / n for i in range(n)]
    pts = [(cx + r * math.cos(a), cy + r * math.sin(a)) for a, r in zip(angles, radii)]
    return smooth(pts)


def eye(cx, cy, rx, ry, look=(0.0, 0.0), lid=0.0, width=2.0, pupil=0.5, lid_colour="#e8d9b0"):
    """A cartoon eye: white, outline, a pupil looking by look (-1..1 each way) with its light
    spot, and an upper lid closed by lid (0 open, 1 shut)."""
    parts = []
    if lid >= 0.95:
        # Shut: a curved line where the eye was.
        parts.append(line("M%s %s Q%s %s %s %s" % tuple(fmt(v) for v in (
            cx - rx, cy, cx, cy + ry * 0.6, cx + rx, cy)), P["outline"], width))
        return "".join(parts)
    parts.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#ffffff" stroke="%s" '
                 'stroke-width="%s"/>' % (fmt(cx), fmt(cy), fmt(rx), fmt(ry), P["outline"],
                                          fmt(width)))
    pr = min(rx, ry) * pupil
    px = cx + look[0] * (rx - pr - 0.6)
    py = cy + look[1] * (ry - pr - 0.6)
    parts.append(circle(px, py, pr, P["outline"]))
    parts.append(circle(px - pr * 0.35, py - pr * 0.35, pr * 0.35, "#ffffff"))
    if lid > 0:
        # The lid comes down from the top, in the skin's shade, cut off along a flat line.
        top = cy - ry
        edge = top + 2 * ry * lid
        # The clip's id comes from the eye's place, so two eyes of a frame never share one.
        uid = "lid%s_%s" % tuple(fmt(v).replace(".", "_").replace("-", "m") for v in (cx, cy))
        parts.append('<clipPath id="%s"><ellipse cx="%s" cy="%s" rx="%s" ry="%s"/></clipPath>'
                     % (uid, fmt(cx), fmt(cy), fmt(rx), fmt(ry)))
        parts.append('<rect x="%s" y="%s" width="%s" height="%s" fill="%s" '
                     'clip-path="url(#%s)"/>' % (fmt(cx - rx), fmt(top), fmt(2 * rx),
                                                 fmt(edge - top), lid_colour, uid))
        parts.append(line("M%s %s H%s" % (fmt(cx - rx * 0.95), fmt(edge), fmt(cx + rx * 0.95)),
                          P["outline"], width * 0.8))
        parts.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="none" stroke="%s" '
                     'stroke-width="%s"/>' % (fmt(cx), fmt(cy), fmt(rx), fmt(ry), P["outline"],
                                              fmt(width)))
    return "".join(parts)


def brow(x1, y1, x2, y2, width=2.5):
    """A cross little brow from (x1, y1) to (x2, y2)."""
    return line("M%s %s L%s %s" % (fmt(x1), fmt(y1), fmt(x2), fmt(y2)), P["outline"], width)


def dizzy(cx, cy, r, turn, width=1.8):
    """A dizzy swirl in place of an eye (the death tumbles)."""
    pts = []
    for j in range(13):
        t = j / 12.0
        a = turn + t * 3.4 * math.pi
        rr = r * (0.15 + 0.85 * t)
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return ('<circle cx="%s" cy="%s" r="%s" fill="#ffffff" stroke="%s" stroke-width="%s"/>' % (
        fmt(cx), fmt(cy), fmt(r + 0.8), P["outline"], fmt(width)) +
        line("M" + " L".join("%s %s" % (fmt(x), fmt(y)) for x, y in pts), P["outline"],
             width * 0.8))


def poly(points):
    return "M" + " L".join("%s %s" % (fmt(x), fmt(y)) for x, y in points)


# --- Animation sets ---------------------------------------------------------------------------

def ani_text(comment, animations):
    """The text of an animation set: comment lines, then each (name, loops, frames) with its
    frames as (picture name below data/ with slashes, seconds)."""
    lines = ["# " + c if c else "#" for c in comment.split("\n")]
    lines.append("Animaciones {")
    for name, loops, frames in animations:
        lines.append("    %s%s {" % (name, " Loop" if loops else ""))
        for picture, seconds in frames:
            game = picture.replace("/", "\\").replace(".svg", ".png")
            lines.append('        ("%s", %s)' % (game, fmt(seconds)))
        lines.append("    }")
    lines.append("}")
    return "\n".join(lines) + "\n"


def run(doc, frames, sets, argv, listing_name):
    """The generators' command line: OUT_DIR writes the frames (after checking that the
    listing and the committed animation sets are current), --outputs prints the listing,
    --ani writes the animation sets into the data folder."""
    import sys
    here = os.path.dirname(os.path.abspath(__file__))
    data = os.path.dirname(here)
    outputs = "\n".join(["# " + doc.strip().split("\n")[0]] + [p for p, _ in frames]) + "\n"
    texts = [(ani, ani_text(comment, animations)) for ani, comment, animations in sets]
    drawn = {p for p, _ in frames}
    played = {picture for _, _, animations in sets for _, _, fr in animations for picture, _ in fr}
    if drawn != played:
        sys.stderr.write("%s: frames drawn but not played, or played but not drawn: %s\n" % (
            listing_name, " ".join(sorted(drawn ^ played))))
        return 1
    if argv == ["--outputs"]:
        sys.stdout.write(outputs)
        return 0
    if argv == ["--ani"]:
        for ani, text in texts:
            write(data, ani, text)
        return 0
    if len(argv) != 1 or argv[0].startswith("-"):
        sys.stderr.write(doc)
        return 2
    with open(os.path.join(here, listing_name + ".outputs"), encoding="utf-8") as f:
        if f.read() != outputs:
            sys.stderr.write("%s.outputs is out of date: write it with --outputs\n" % listing_name)
            return 1
    for ani, text in texts:
        with open(os.path.join(data, ani), encoding="utf-8") as f:
            if f.read() != text:
                sys.stderr.write("%s is out of date: write it with --ani\n" % ani)
                return 1
    for relative, text in frames:
        write(argv[0], relative, text)
    return 0


__all__ = ["OUTLINE", "P", "Pic", "blob", "brow", "circle", "dizzy", "ellipse", "eye", "fmt",
           "join", "line", "path", "poly", "run", "smooth", "tone", "toon"]
