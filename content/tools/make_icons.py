#!/usr/bin/env python3
"""Builds the UI icons in content/assets/icons/.

Icons are flat, 128x128, with a dark rounded outline. The five drawing tools
also get a "-tint" mask: the part of the icon that shows the chosen colour,
in white, inset by half an outline so that the outline stays visible when the
tinted mask is drawn over the base icon.

Needs the Debian package python3-shapely (run with /usr/bin/python3).
Usage: /usr/bin/python3 content/tools/make_icons.py
"""

import math
import os
import sys

from shapely.affinity import rotate, scale, translate
from shapely.geometry import LineString, Polygon, box
from shapely.ops import unary_union

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_pictures import catmull  # noqa: E402  (shared smooth-curve helper)

OUT_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "icons")

INK = "#2d3142"
WHITE = "#ffffff"
LIGHT = "#e9eef5"
STEEL = "#9fb3c8"
METAL = "#c7d0db"
RED = "#ef476f"
YELLOW = "#ffd166"
GREEN = "#06d6a0"
BLUE = "#26a7de"
PURPLE = "#8e6cef"
WOOD = "#e0a86b"
PINK = "#ff9fb8"
LINE = 6          # outline width
INSET = 2.6       # how far a tint mask stays inside its outline


# ---- geometry ---------------------------------------------------------------

def ellipse(cx, cy, rx, ry):
    n = 72
    return Polygon([(cx + rx * math.cos(2 * math.pi * i / n), cy + ry * math.sin(2 * math.pi * i / n))
                    for i in range(n)])


def rrect(x, y, w, h, r):
    return box(x + r, y + r, x + w - r, y + h - r).buffer(r, resolution=12)


def rounded(geom, r):
    return geom.buffer(-r, join_style=1).buffer(r, resolution=12)


def turn(geom, deg):
    return rotate(geom, deg, origin=(64, 64))


def fmt(v):
    s = f"{v:.1f}".rstrip("0").rstrip(".")
    return "0" if s == "-0" else s


def d_of(geom):
    geom = geom.simplify(0.12)
    polys = [geom] if geom.geom_type == "Polygon" else list(geom.geoms)
    out = []
    for p in polys:
        for ring in [p.exterior] + list(p.interiors):
            pts = [f"{fmt(x)},{fmt(y)}" for x, y in ring.coords[:-1]]
            out.append("M" + pts[0] + "L" + " ".join(pts[1:]) + "Z")
    return "".join(out)


def shape(geom, fill, stroke=INK, width=LINE):
    s = f' stroke="{stroke}" stroke-width="{width}" stroke-linejoin="round"' if stroke else ""
    return f'<path fill="{fill}"{s} d="{d_of(geom)}"/>'


def stroke_path(d, colour, width, extra=""):
    return (f'<path fill="none" stroke="{colour}" stroke-width="{width}" stroke-linecap="round" '
            f'stroke-linejoin="round"{extra} d="{d}"/>')


def outlined(d, colour, width=12):
    """A thick line in colour with an ink edge (ink drawn first, wider)."""
    return stroke_path(d, INK, width + 2 * LINE) + stroke_path(d, colour, width)


def tint_of(*regions, minus=()):
    """White mask of the regions, each inset, with ink details cut out."""
    geom = unary_union([r.buffer(-INSET, join_style=1) for r in regions])
    for m in minus:
        geom = geom.difference(m.buffer(INSET + LINE / 2))
    return shape(geom, WHITE, stroke=None)


def write(name, *elements, size=128):
    text = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" '
            f'viewBox="0 0 {size} {size}">\n' + "\n".join(elements) + "\n</svg>\n")
    with open(os.path.join(OUT_DIR, name), "w") as f:
        f.write(text)
    print(f"{name}: {len(text)} bytes")


# ---- drawing tools (base + tint) ----------------------------------------------

def bucket():
    body = rounded(Polygon([(24, 54), (104, 54), (94, 116), (34, 116)]), 6)
    paint = unary_union([ellipse(64, 54, 40, 12),
                         rrect(72, 50, 15, 50, 7.5)])
    write("icon-fill-bucket.svg",
          stroke_path("M28,56C26,12 102,12 100,56", INK, LINE),
          shape(body, STEEL),
          stroke_path("M42,70L47,104", WHITE, 5, ' stroke-opacity="0.55"'),
          shape(paint, WHITE))
    write("icon-fill-bucket-tint.svg", tint_of(paint))


def fill_brush():
    handle = turn(rrect(58, 8, 14, 52, 7), 30)
    ferrule = turn(rrect(44, 56, 42, 20, 5), 30)
    head = turn(unary_union([rrect(40, 72, 50, 30, 8), ellipse(65, 100, 25, 20)]), 30)
    write("icon-fill-brush.svg",
          shape(handle, WOOD), shape(head, WHITE), shape(ferrule, METAL),
          stroke_path(d_of_line(turn(LineString([(52, 62), (78, 62)]), 30)), WHITE, 4,
                      ' stroke-opacity="0.6"'))
    write("icon-fill-brush-tint.svg", tint_of(head, minus=[ferrule.exterior]))


def d_of_line(ls):
    pts = [f"{fmt(x)},{fmt(y)}" for x, y in ls.coords]
    return "M" + pts[0] + "L" + " ".join(pts[1:])


def crayon():
    # laid out pointing left, then turned so the tip points down-left
    body = turn(rrect(38, 48, 74, 32, 6), -45)
    tip = turn(rounded(Polygon([(42, 50), (24, 60), (14, 64), (24, 68), (42, 78)]), 3), -45)
    label = turn(box(58, 48, 92, 80), -45)
    stripes = [turn(LineString([(66, 54), (66, 74)]), -45), turn(LineString([(84, 54), (84, 74)]), -45)]
    write("icon-crayon.svg",
          shape(tip, WHITE), shape(body, WHITE), shape(label, LIGHT),
          *[stroke_path(d_of_line(s), INK, 4) for s in stripes])
    write("icon-crayon-tint.svg", tint_of(tip, body, minus=[label]))


def pencil():
    body = turn(box(44, 48, 100, 80), -45)
    facet = turn(LineString([(44, 64), (100, 64)]), -45)
    wood = turn(Polygon([(44, 48), (20, 64), (44, 80)]), -45)
    lead = turn(Polygon([(29, 58), (14, 64), (29, 70)]), -45)
    ferrule = turn(box(100, 48, 108, 80), -45)
    eraser = turn(rrect(102, 48, 14, 32, 6), -45)
    write("icon-pencil.svg",
          shape(eraser, PINK), shape(wood, WOOD), shape(lead, WHITE),
          shape(body, WHITE), shape(ferrule, METAL),
          stroke_path(d_of_line(facet), INK, 4))
    write("icon-pencil-tint.svg", tint_of(body, minus=[facet]),
          tint_of(lead))


def paintbrush():
    def big(g):
        return scale(turn(g, -45), 1.18, 1.18, origin=(64, 64))
    handle = big(unary_union([rrect(70, 56, 46, 16, 8), rrect(60, 58, 20, 12, 3)]))
    ferrule = big(rrect(50, 54, 16, 20, 3))
    tip = big(Polygon(catmull([(54, 53), (40, 54), (14, 64), (40, 74), (54, 75)])).buffer(0))
    write("icon-paintbrush.svg",
          shape(handle, RED), shape(tip, WHITE), shape(ferrule, METAL))
    write("icon-paintbrush-tint.svg", tint_of(tip, minus=[ferrule.exterior]))


# ---- other tool and UI icons --------------------------------------------------

def stamp():
    knob = ellipse(64, 30, 20, 18)
    neck = rrect(54, 40, 20, 30, 6)
    block = rrect(22, 66, 84, 26, 10)
    rubber = rrect(28, 90, 72, 14, 4)
    write("icon-stamp.svg",
          shape(neck, WOOD), shape(knob, RED), shape(rubber, INK), shape(block, BLUE),
          stroke_path("M34,74L58,74", WHITE, 5, ' stroke-opacity="0.6"'),
          stroke_path("M40,116L88,116", PURPLE, 8))


def hand():
    fingers = [rrect(29, 34, 16, 52, 8), rrect(47, 18, 16, 66, 8),
               rrect(65, 16, 16, 68, 8), rrect(83, 26, 16, 58, 8)]
    thumb = rotate(rrect(14, 62, 16, 44, 8), -38, origin=(22, 96))
    palm = rrect(29, 64, 70, 52, 22)
    glove = unary_union(fingers + [thumb, palm]).buffer(0)
    creases = LineString([(47, 64), (47, 78)]), LineString([(65, 62), (65, 78)]), \
        LineString([(83, 64), (83, 78)])
    x0, y0, x1, y1 = glove.bounds
    k = 108 / max(x1 - x0, y1 - y0)

    def fit(g):
        return translate(scale(g, k, k, origin=(x0, y0)), 64 - k * (x1 - x0) / 2 - x0,
                         64 - k * (y1 - y0) / 2 - y0)
    write("icon-hand.svg", shape(fit(glove), YELLOW),
          *[stroke_path(d_of_line(fit(c)), INK, 4) for c in creases])


def undo_redo():
    d = "M42,46C64,30 100,38 102,68C104,96 78,108 56,100"
    head = "M54,22L40,46L66,56"
    write("icon-undo.svg",
          stroke_path(d, INK, 26), stroke_path(head, INK, 26),
          stroke_path(d, BLUE, 14), stroke_path(head, BLUE, 14))
    mirror = ' transform="matrix(-1 0 0 1 128 0)"'
    write("icon-redo.svg",
          f'<g{mirror}>', stroke_path(d, INK, 26), stroke_path(head, INK, 26),
          stroke_path(d, BLUE, 14), stroke_path(head, BLUE, 14), '</g>')


def next_previous():
    arrow = rounded(Polygon([(18, 50), (66, 50), (66, 24), (112, 64), (66, 104), (66, 78),
                             (18, 78)]), 5)
    write("icon-next.svg", shape(arrow, GREEN))
    mirrored = Polygon([(128 - x, y) for x, y in arrow.exterior.coords])
    write("icon-previous.svg", shape(mirrored, GREEN))


def trash():
    can = rounded(Polygon([(28, 40), (100, 40), (92, 116), (36, 116)]), 6)
    lid = rrect(20, 28, 88, 14, 6)
    knob = rrect(50, 14, 28, 18, 6)
    write("icon-trash.svg",
          shape(knob, METAL), shape(can, RED), shape(lid, METAL),
          stroke_path("M48,56L51,100M64,56L64,100M80,56L77,100", INK, 5))


def magnifier(name, inner):
    write(name,
          stroke_path("M82,82L110,110", INK, 26), stroke_path("M82,82L110,110", PURPLE, 14),
          f'<circle cx="54" cy="54" r="36" fill="#bfe9fb" stroke="{INK}" stroke-width="{LINE}"/>',
          stroke_path("M32,48A24,24 0 0 1 46,30", WHITE, 6),
          *inner)


def zoom():
    magnifier("icon-zoom-in.svg", [stroke_path("M38,54L70,54M54,38L54,70", INK, 9)])
    magnifier("icon-zoom-out.svg", [stroke_path("M38,54L70,54", INK, 9)])
    magnifier("icon-zoom-reset.svg", [stroke_path(
        "M38,48L38,38L48,38M60,38L70,38L70,48M70,60L70,70L60,70M48,70L38,70L38,60", INK, 6)])


def print_icon():
    write("icon-print.svg",
          shape(rrect(34, 14, 60, 40, 4), WHITE),
          shape(rrect(14, 44, 100, 50, 12), METAL),
          f'<circle cx="96" cy="60" r="5" fill="{GREEN}"/>',
          shape(Polygon([(34, 78), (94, 78), (94, 118), (34, 118)]), WHITE),
          stroke_path("M44,90L84,90", RED, 6), stroke_path("M44,104L72,104", BLUE, 6))


def home():
    write("icon-home.svg",
          shape(box(80, 22, 96, 52), RED),
          shape(rrect(26, 58, 76, 56, 6), YELLOW),
          shape(rounded(Polygon([(12, 66), (64, 18), (116, 66)]), 5), RED),
          shape(rrect(52, 78, 24, 36, 6).union(box(52, 96, 76, 114)), BLUE))


def check_cross():
    d = "M26,66L52,92L104,36"
    write("icon-check.svg", stroke_path(d, INK, 30), stroke_path(d, GREEN, 18))
    d = "M32,32L96,96M96,32L32,96"
    write("icon-cross.svg", stroke_path(d, INK, 30), stroke_path(d, RED, 18))


# ---- tintable UI shapes ---------------------------------------------------------

def splash():
    # a soft, slightly uneven dab of paint
    radii = [58, 52, 55, 50, 57, 51, 54]
    pts = []
    for i, r in enumerate(radii):
        a = 2 * math.pi * i / len(radii) - math.pi / 2
        pts.append((64 + r * math.cos(a), 64 + r * math.sin(a)))
    return Polygon(catmull(pts, steps=10)).buffer(0)


def tintables():
    write("thickness-dot.svg", '<circle cx="64" cy="64" r="60" fill="#ffffff"/>')
    blob = splash()
    write("colour-swatch.svg", shape(blob, WHITE, stroke=None))
    write("colour-swatch-rim.svg",
          f'<path fill="none" stroke="#000000" stroke-opacity="0.22" stroke-width="6" '
          f'stroke-linejoin="round" d="{d_of(blob.buffer(-3))}"/>')
    write("button-round.svg", '<circle cx="64" cy="64" r="62" fill="#ffffff"/>')
    write("panel.svg", '<rect x="0" y="0" width="128" height="128" rx="32" ry="32" fill="#ffffff"/>')
    write("cursor-dot.svg",
          '<circle cx="32" cy="32" r="20" fill="none" stroke="#ffffff" stroke-width="12"/>',
          f'<circle cx="32" cy="32" r="20" fill="none" stroke="{INK}" stroke-width="6"/>',
          size=64)
    pts = []
    for i in range(10):
        r = 60 if i % 2 == 0 else 27
        a = math.radians(-90 + 36 * i)
        pts.append((64 + r * math.cos(a), 68 + r * math.sin(a)))
    write("star.svg", shape(rounded(Polygon(pts), 5), WHITE, stroke=None))


if __name__ == "__main__":
    os.makedirs(OUT_DIR, exist_ok=True)
    bucket()
    fill_brush()
    crayon()
    pencil()
    paintbrush()
    stamp()
    hand()
    undo_redo()
    next_previous()
    trash()
    zoom()
    print_icon()
    home()
    check_cross()
    tintables()
