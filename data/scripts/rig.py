"""The shared rig of generated pictures: the palette, the outline and the SVG helpers.

Every generator draws with these, so its frames match the hand-written SVGs (see
data/README.md for the art direction: warm dark outline, flat fill with one shade and one
highlight, light from the top left).
"""

PALETTE = {
    "outline": "#3a1d0e",
    "cream": "#fff3d6",
    "sun": "#ffd23a",
    "orange": "#ff8a1e",
    "red": "#e8452c",
    "red_shade": "#b02a1a",
    "green": "#5cb83a",
    "green_shade": "#3d8a26",
    "green_light": "#9be36a",
    "martian": "#8ef03c",
    "martian_shade": "#4fae1e",
    "sky": "#5ab4f0",
    "wood": "#b9773c",
    "wood_shade": "#8a5227",
    "wood_light": "#e0a060",
    "stone": "#9a948a",
    "stone_shade": "#6e6a63",
    "stone_light": "#c9c4b8",
    "night": "#26507a",
    "night_dark": "#1e4266",
    "night_light": "#31628f",
    "night_glow": "#3f76a8",
}

OUTLINE = 3  # pixels at sprite scale


def svg(width, height, body):
    """A whole SVG document of width x height pixels around body."""
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" '
            'viewBox="0 0 %d %d">\n%s\n</svg>\n' % (width, height, width, height, body))


def fmt(value):
    """A number as short, stable text (the SVG sources are compared between builds)."""
    text = "%.2f" % value
    return text.rstrip("0").rstrip(".") if "." in text else text


def circle(cx, cy, r, fill, stroke=None, width=OUTLINE, extra=""):
    s = ' stroke="%s" stroke-width="%s"' % (stroke, fmt(width)) if stroke else ""
    return '<circle cx="%s" cy="%s" r="%s" fill="%s"%s%s/>' % (
        fmt(cx), fmt(cy), fmt(r), fill, s, extra)


def path(d, fill, stroke=None, width=OUTLINE, extra=""):
    s = (' stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"'
         % (stroke, fmt(width))) if stroke else ""
    return '<path d="%s" fill="%s"%s%s/>' % (d, fill, s, extra)


def polygon(points):
    """Path data of a closed polygon through points."""
    return "M" + " L".join("%s %s" % (fmt(x), fmt(y)) for x, y in points) + " Z"


def pie(cx, cy, r, start, end):
    """Path data of a pie slice from angle start to end (radians, 0 up, clockwise)."""
    import math
    if end - start >= 2 * math.pi - 1e-6:
        return "M%s %s m-%s 0 a%s %s 0 1 0 %s 0 a%s %s 0 1 0 -%s 0 Z" % (
            fmt(cx), fmt(cy), fmt(r), fmt(r), fmt(r), fmt(2 * r), fmt(r), fmt(r), fmt(2 * r))
    x1 = cx + r * math.sin(start)
    y1 = cy - r * math.cos(start)
    x2 = cx + r * math.sin(end)
    y2 = cy - r * math.cos(end)
    large = 1 if end - start > math.pi else 0
    return "M%s %s L%s %s A%s %s 0 %d 1 %s %s Z" % (
        fmt(cx), fmt(cy), fmt(x1), fmt(y1), fmt(r), fmt(r), large, fmt(x2), fmt(y2))


def smooth(points):
    """Path data of a smooth closed curve through points (Catmull-Rom as cubic Beziers)."""
    n = len(points)
    d = "M%s %s" % (fmt(points[0][0]), fmt(points[0][1]))
    for i in range(n):
        p0, p1, p2, p3 = (points[(i + k) % n] for k in (-1, 0, 1, 2))
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += " C%s %s %s %s %s %s" % tuple(fmt(v) for v in (*c1, *c2, *p2))
    return d + " Z"
