#!/usr/bin/env python3
"""Builds the colouring pages in content/assets/pictures/.

Each page is described as shapes in painter's order (later ones cover earlier
ones). The fillable part of a shape is what stays visible of it, grown by a
few pixels so neighbouring parts meet under the outline with no gap; the
outline is the visible edge of every shape plus a few detail strokes.
Parts must not overlap beyond the outline: a filled part is lifted above the
others, so any overlap would show.

Needs the Debian package python3-shapely (run with /usr/bin/python3).
Usage: /usr/bin/python3 content/tools/make_pictures.py
"""

import math
import os

from shapely.affinity import rotate
from shapely.geometry import LineString, MultiLineString, Polygon, box
from shapely.ops import linemerge, unary_union

WIDTH, HEIGHT = 1024, 768
VIEW = box(0, 0, WIDTH, HEIGHT)
GROW = 3.0            # overlap of neighbouring parts, hidden under the outline
OUTLINE = 10          # stroke width of region edges
DETAIL = 8            # stroke width of details inside a region
INK = "#222222"
OUT_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "pictures")


# ---- geometry helpers -------------------------------------------------------

def ellipse(cx, cy, rx, ry, rot=0.0):
    n = max(32, int(2 * math.pi * max(rx, ry) / 4))
    c, s = math.cos(math.radians(rot)), math.sin(math.radians(rot))
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n
        x, y = rx * math.cos(a), ry * math.sin(a)
        pts.append((cx + x * c - y * s, cy + x * s + y * c))
    return Polygon(pts)


def circle(cx, cy, r):
    return ellipse(cx, cy, r, r)


def poly(*pts):
    return Polygon(pts)


def rrect(x, y, w, h, r):
    return box(x + r, y + r, x + w - r, y + h - r).buffer(r, resolution=16)


def rounded(geom, r):
    """Rounds the corners of a polygon (shrink, then grow back)."""
    return geom.buffer(-r, join_style=1).buffer(r, resolution=16)


def catmull(pts, closed=True, steps=14):
    """Points of a smooth Catmull-Rom curve through the given points."""
    n = len(pts)
    out = []
    last = n if closed else n - 1
    for i in range(last):
        p0 = pts[(i - 1) % n] if closed or i > 0 else pts[0]
        p1 = pts[i]
        p2 = pts[(i + 1) % n]
        p3 = pts[(i + 2) % n] if closed or i + 2 < n else pts[-1]
        for k in range(steps):
            t = k / steps
            t2, t3 = t * t, t * t * t
            out.append(tuple(
                0.5 * (2 * p1[j] + (-p0[j] + p2[j]) * t
                       + (2 * p0[j] - 5 * p1[j] + 4 * p2[j] - p3[j]) * t2
                       + (-p0[j] + 3 * p1[j] - 3 * p2[j] + p3[j]) * t3)
                for j in range(2)))
    if not closed:
        out.append(pts[-1])
    return out


def blob(*pts):
    return Polygon(catmull(list(pts))).buffer(0)


def curve(*pts):
    return LineString(catmull(list(pts), closed=False))


def line(*pts):
    return LineString(pts)


def arc(cx, cy, r, a0, a1, ry=None):
    ry = r if ry is None else ry
    n = max(8, int(abs(a1 - a0) / 6))
    return LineString([(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
                        cy + ry * math.sin(math.radians(a0 + (a1 - a0) * i / n)))
                       for i in range(n + 1)])


def ring(cx, cy, r):
    return circle(cx, cy, r).exterior


def cloud(x, y):
    return unary_union([circle(x - 55, y + 10, 40), circle(x, y - 15, 52),
                        circle(x + 55, y + 10, 40), rrect(x - 75, y + 12, 150, 38, 19)])


def frond(x, y, height, sway, width=30):
    """A tapering wavy leaf standing on (x, y), like seaweed or grass."""
    left, right = [], []
    steps = 8
    for i in range(steps + 1):
        t = i / steps
        cx = x + sway * math.sin(t * 2.4 * math.pi)
        cy = y - height * t
        w = width * (1 - 0.7 * t)
        left.append((cx - w, cy))
        right.append((cx + w, cy))
    tip = (x + sway * math.sin(2.4 * math.pi), y - height - 14)
    return Polygon(catmull(left, closed=False) + [tip]
                   + list(reversed(catmull(right, closed=False)))).buffer(0)


def sun_rays(cx, cy, r0, r1):
    rays = []
    for k in range(8):
        a = math.radians(22.5 + 45 * k)
        rays.append(line((cx + r0 * math.cos(a), cy + r0 * math.sin(a)),
                         (cx + r1 * math.cos(a), cy + r1 * math.sin(a))))
    return rays


def star_poly(cx, cy, r_out, r_in, points=5, rot=-90):
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + 180 * i / points)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return rounded(Polygon(pts), 6)


# ---- SVG output -------------------------------------------------------------

def fmt(v, decimals):
    s = f"{v:.{decimals}f}"
    if "." in s:
        s = s.rstrip("0").rstrip(".")
    return "0" if s == "-0" else s


def ring_d(coords, closed, decimals):
    pts = [f"{fmt(x, decimals)},{fmt(y, decimals)}" for x, y in coords]
    if closed and len(pts) > 1 and pts[0] == pts[-1]:
        pts = pts[:-1]
    return "M" + pts[0] + "L" + " ".join(pts[1:]) + ("Z" if closed else "")


def polygon_d(geom):
    polys = [geom] if geom.geom_type == "Polygon" else list(geom.geoms)
    parts = []
    for p in polys:
        parts.append(ring_d(p.exterior.coords, True, 0))
        for hole in p.interiors:
            parts.append(ring_d(hole.coords, True, 0))
    return "".join(parts)


def lines_of(geom):
    if geom.is_empty:
        return []
    if geom.geom_type in ("LineString", "LinearRing"):
        return [LineString(geom.coords)]
    if hasattr(geom, "geoms"):
        out = []
        for g in geom.geoms:
            out.extend(lines_of(g))
        return out
    return []


def lines_d(lines):
    merged = linemerge(MultiLineString(lines)) if lines else None
    out = []
    for ln in lines_of(merged) if merged is not None else []:
        ln = ln.simplify(0.35)
        coords = list(ln.coords)
        if len(coords) < 2:
            continue
        closed = len(coords) > 2 and coords[0] == coords[-1]
        out.append(ring_d(coords, closed, 1))
    return "".join(out)


def build(name, shapes, details=(), fine=(), spots=()):
    """shapes: (id, polygon) in painter's order; the first may be the background.
    details, fine: lines inside regions (features; whiskers, tufts and the like),
    drawn with the detail stroke;
    spots: solid ink dots (x, y, radius), drawn as a ring as wide as the radius."""
    ids = [i for i, _ in shapes]
    assert len(set(ids)) == len(ids), f"{name}: duplicate part id"
    assert 6 <= len(ids) <= 20, f"{name}: {len(ids)} parts"
    geoms = [g.intersection(VIEW) for _, g in shapes]
    border = VIEW.exterior.buffer(1.5)
    part_paths, edge_lines = [], []
    for i, (pid, g) in enumerate(zip(ids, geoms)):
        later = unary_union(geoms[i + 1:]) if i + 1 < len(geoms) else Polygon()
        visible = g.difference(later)
        visible = visible.buffer(-0.5).buffer(0.5)   # drop hairline slivers
        assert visible.area > 400, f"{name}: part {pid} is hidden"
        pieces = 1 if visible.geom_type == "Polygon" else len(visible.geoms)
        if pieces > 1:
            print(f"  note: {name}/{pid} has {pieces} pieces")
        grown = visible.buffer(GROW, resolution=4).simplify(0.8).intersection(VIEW)
        part_paths.append((pid, grown))
        edge = g.boundary.difference(later.buffer(0.01)).difference(border)
        edge_lines.extend(lines_of(edge))

    covered = unary_union([p for _, p in part_paths])
    gap = VIEW.difference(covered).area
    if gap >= 1.0:
        holes = VIEW.difference(covered)
        for h in ([holes] if holes.geom_type == "Polygon" else holes.geoms):
            print("   gap", [round(v) for v in h.bounds], round(h.area, 1))
    assert gap < 1.0, f"{name}: parts leave {gap:.1f} px² uncovered"

    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{WIDTH}" height="{HEIGHT}" '
           f'viewBox="0 0 {WIDTH} {HEIGHT}">',
           '<g id="Parts">']
    for pid, g in part_paths:
        out.append(f'<path id="{pid}" fill="#ffffff" fill-rule="evenodd" stroke="none" '
                   f'd="{polygon_d(g)}"/>')
    out.append('</g>')
    style = f'fill="none" stroke="{INK}" stroke-linecap="round" stroke-linejoin="round"'
    out.append(f'<g id="Outline" {style}>')
    out.append(f'<path {style} stroke-width="{OUTLINE}" d="{lines_d(edge_lines)}"/>')
    det = [ln for d in list(details) + list(fine) for ln in lines_of(d)]
    if det:
        out.append(f'<path {style} stroke-width="{DETAIL}" d="{lines_d(det)}"/>')
    for x, y, r in spots:
        h = r / 2
        out.append(f'<path {style} stroke-width="{fmt(r, 1)}" d="M{fmt(x - h, 1)},{fmt(y, 1)}'
                   f'a{fmt(h, 1)},{fmt(h, 1)} 0 1,0 {fmt(r, 1)},0a{fmt(h, 1)},{fmt(h, 1)} 0 1,0 '
                   f'{fmt(-r, 1)},0Z"/>')
    out.append('</g>')
    out.append('</svg>')
    text = "\n".join(out) + "\n"
    path = os.path.join(OUT_DIR, name + ".svg")
    with open(path, "w") as f:
        f.write(text)
    print(f"{name}.svg: {len(ids)} parts, {len(text)} bytes")
    assert len(text) < 20000, f"{name}: file too large"


# ---- the pages --------------------------------------------------------------

def house():
    ground = Polygon([(0, 590)] + catmull([(0, 590), (260, 560), (560, 585), (820, 555),
                                           (1024, 580)], closed=False)
                     + [(1024, 580), (1024, 768), (0, 768)]).buffer(0)
    tree_top = unary_union([circle(835, 360, 70), circle(790, 410, 55), circle(880, 410, 55),
                            circle(835, 440, 55)])
    shapes = [
        ("sky", VIEW),
        ("sun", circle(900, 115, 58)),
        ("cloud", cloud(230, 140)),
        # split under the path, so each side is one piece
        ("lawn-left", ground.intersection(box(0, 0, 470, HEIGHT))),
        ("lawn-right", ground.intersection(box(470, 0, WIDTH, HEIGHT))),
        ("path", poly((430, 600), (510, 600), (600, 768), (340, 768))),
        ("tree-trunk", rrect(815, 420, 40, 200, 8)),
        ("tree-top", tree_top),
        ("chimney", box(560, 210, 612, 330)),
        ("roof", rounded(poly((250, 395), (470, 195), (690, 395)), 10)),
        ("wall", box(290, 385, 650, 605)),
        ("door", rrect(425, 465, 90, 140, 14).union(box(425, 540, 515, 605))),
        ("window-left", rrect(320, 425, 80, 75, 8)),
        ("window-right", rrect(540, 425, 80, 75, 8)),
        ("roof-window", circle(470, 320, 30)),
    ]
    details = sun_rays(900, 115, 76, 100) + [
        line((360, 425), (360, 500)), line((320, 462), (400, 462)),
        line((580, 425), (580, 500)), line((540, 462), (620, 462)),
        line((440, 320), (500, 320)), line((470, 290), (470, 350)),
    ]
    fine = [curve((60, 700), (75, 680), (90, 700)), curve((150, 650), (165, 630), (180, 650)),
            curve((700, 690), (715, 670), (730, 690)), curve((930, 650), (945, 630), (960, 650))]
    build("house", shapes, details, fine, spots=[(497, 540, 9)])


def cat():
    ear_l = rounded(poly((362, 210), (380, 45), (495, 150)), 14)
    ear_r = rounded(poly((662, 210), (644, 45), (529, 150)), 14)
    inner_l = rounded(poly((390, 175), (398, 92), (458, 148)), 8)
    inner_r = rounded(poly((634, 175), (626, 92), (566, 148)), 8)
    tail = LineString(catmull([(640, 600), (760, 620), (830, 560), (820, 470), (870, 420)],
                              closed=False)).buffer(26, resolution=16)
    shapes = [
        ("background", VIEW),
        ("rug", ellipse(512, 680, 380, 60)),
        ("tail", tail),
        ("body", blob((512, 330), (620, 380), (670, 520), (640, 660), (512, 690),
                      (384, 660), (354, 520), (404, 380))),
        ("belly", ellipse(512, 540, 72, 110)),
        ("paw-left", ellipse(445, 665, 52, 32)),
        ("paw-right", ellipse(579, 665, 52, 32)),
        ("ear-left", ear_l),
        ("ear-right", ear_r),
        ("ear-inner-left", inner_l),
        ("ear-inner-right", inner_r),
        ("head", ellipse(512, 255, 165, 130)),
        ("eye-left", ellipse(450, 235, 30, 36)),
        ("eye-right", ellipse(574, 235, 30, 36)),
        ("nose", rounded(poly((490, 283), (534, 283), (512, 308)), 5)),
        ("ball", circle(170, 620, 70)),
    ]
    details = [
        curve((512, 308), (500, 328), (480, 330)), curve((512, 308), (524, 328), (544, 330)),
        line((445, 665), (445, 645)), line((579, 665), (579, 645)),
    ]
    fine = [line((300, 285), (420, 295)), line((305, 320), (420, 310)),
            line((724, 285), (604, 295)), line((719, 320), (604, 310)),
            curve((115, 590), (170, 560), (225, 595)), curve((110, 640), (170, 615), (230, 650)),
            curve((140, 675), (175, 600), (200, 555)),
            curve((240, 640), (290, 690), (340, 680))]
    build("cat", shapes, details, fine, spots=[(455, 242, 14), (579, 242, 14)])


def fish():
    body = blob((250, 380), (330, 260), (520, 215), (690, 290), (740, 380), (690, 470),
                (520, 545), (330, 500))
    sand = Polygon([(0, 680)] + catmull([(0, 680), (300, 660), (620, 690), (1024, 665)],
                                        closed=False) + [(1024, 665), (1024, 768), (0, 768)]).buffer(0)
    weed_l = frond(110, 720, 330, 28)
    weed_r = frond(930, 715, 280, -26)
    stripe_1 = body.intersection(poly((400, 150), (470, 150), (430, 600), (360, 600)))
    stripe_2 = body.intersection(poly((540, 150), (610, 150), (590, 600), (520, 600)))
    shapes = [
        ("water", VIEW),
        ("seaweed-left", weed_l),
        ("seaweed-right", weed_r),
        ("sand", sand),
        ("pebble", ellipse(730, 700, 60, 28)),
        ("tail", rounded(poly((290, 380), (150, 250), (185, 380), (150, 510)), 14)),
        ("fin-top", blob((420, 250), (470, 160), (560, 150), (600, 240))),
        ("fin-bottom", blob((450, 520), (470, 590), (540, 600), (560, 520))),
        ("body", body),
        ("stripe-left", stripe_1),
        ("stripe-right", stripe_2),
        ("fin-side", blob((470, 400), (540, 380), (560, 430), (500, 450))),
        ("eye", circle(650, 345, 30)),
        ("bubble-big", circle(820, 230, 38)),
        ("bubble-small", circle(870, 140, 24)),
        ("bubble-tiny", circle(830, 80, 14)),
    ]
    details = [curve((690, 412), (708, 425), (726, 414))]
    fine = [arc(820, 230, 24, 200, 250), arc(870, 140, 13, 200, 250)]
    build("fish", shapes, details, fine, spots=[(657, 347, 14)])


def flower():
    petals = []
    cx, cy = 512, 235
    for k in range(6):   # spaced so that petals meet only under the centre
        a = math.radians(-90 + 60 * k)
        petals.append((f"petal-{k + 1}",
                       ellipse(cx + 100 * math.cos(a), cy + 100 * math.sin(a), 68, 42,
                               rot=-90 + 60 * k)))
    stem = LineString(catmull([(512, 300), (505, 420), (520, 500), (512, 600)],
                              closed=False)).buffer(14, resolution=8)
    leaf_l = blob((506, 500), (440, 445), (355, 450), (420, 520))
    leaf_r = blob((516, 470), (585, 415), (670, 420), (600, 490))
    ground = box(0, 690, 1024, 768)
    shapes = [
        ("background", VIEW),
        ("table", ground),
        ("stem", stem),
        ("leaf-left", leaf_l),
        ("leaf-right", leaf_r),
    ] + petals + [
        ("centre", circle(cx, cy, 62)),
        ("pot", rounded(poly((395, 580), (629, 580), (600, 700), (424, 700)), 10)),
        ("pot-rim", rrect(375, 555, 274, 55, 14)),
        ("butterfly-wing-left", blob((845, 150), (790, 95), (760, 140), (790, 190))),
        ("butterfly-wing-right", blob((855, 150), (910, 95), (940, 140), (910, 190))),
        ("butterfly-body", ellipse(850, 148, 11, 42)),
    ]
    details = [curve((488, 252), (512, 270), (536, 252)),
               curve((845, 108), (838, 90), (822, 80)), curve((855, 108), (862, 90), (878, 80))]
    fine = [line((440, 462), (496, 496)), line((590, 445), (527, 470)),
            curve((170, 120), (200, 100), (230, 120)), curve((230, 120), (260, 100), (290, 120)),
            curve((110, 220), (135, 205), (160, 220)), curve((160, 220), (185, 205), (210, 220))]
    build("flower", shapes, details, fine, spots=[(492, 222, 10), (532, 222, 10)])


def car():
    body = rounded(poly((170, 420), (290, 400), (360, 400), (780, 400), (860, 430),
                        (870, 540), (160, 540)), 30)
    cabin = rounded(poly((300, 430), (370, 280), (640, 280), (740, 430)), 26)
    road = box(0, 600, 1024, 768)
    shapes = [
        ("sky", VIEW),
        ("sun", circle(150, 130, 62)),
        ("cloud", cloud(700, 120)),
        ("road", road),
        ("cabin", cabin),
        ("window-back", rounded(poly((340, 410), (390, 305), (500, 305), (500, 410)), 12)),
        ("window-front", rounded(poly((530, 410), (530, 305), (625, 305), (700, 410)), 12)),
        ("body", body),
        ("headlight", ellipse(840, 465, 24, 20)),
        ("taillight", rrect(160, 440, 36, 40, 10)),
        ("bumper", rrect(790, 512, 100, 36, 18)),
        ("wheel-back", circle(325, 545, 78)),
        ("wheel-front", circle(700, 545, 78)),
        ("hub-back", circle(325, 545, 32)),
        ("hub-front", circle(700, 545, 32)),
    ]
    details = sun_rays(150, 130, 82, 106) + [
        line((515, 430), (515, 530)), line((430, 460), (470, 460)), line((560, 460), (600, 460))]
    fine = [line((60, 680), (160, 680)), line((300, 680), (420, 680)), line((560, 680), (680, 680)),
            line((820, 680), (940, 680))]
    build("car", shapes, details, fine)


def rocket():
    body = blob((512, 110), (590, 220), (610, 380), (590, 540), (434, 540), (414, 380),
                (434, 220))
    nose = body.intersection(box(0, 0, 1024, 215))
    band = body.intersection(box(0, 470, 1024, 560))
    planet = circle(180, 620, 110)
    # the ring passes behind the planet along its upper half
    rings = ellipse(180, 620, 175, 42, rot=-15).difference(ellipse(180, 620, 135, 24, rot=-15))
    behind = rotate(box(0, 0, 1024, 620), -15, origin=(180, 620))
    shapes = [
        ("space", VIEW),
        ("planet", planet),
        ("planet-ring", rings.difference(planet.intersection(behind))),
        ("moon", circle(860, 160, 70)),
        ("star-1", star_poly(200, 150, 46, 20)),
        ("star-2", star_poly(820, 560, 40, 17)),
        ("star-3", star_poly(330, 330, 30, 13)),
        ("flame", blob((470, 540), (554, 540), (560, 620), (512, 720), (464, 620))),
        ("flame-inner", blob((490, 545), (534, 545), (535, 600), (512, 660), (489, 600))),
        ("fin-left", rounded(poly((440, 400), (350, 520), (360, 580), (450, 530)), 12)),
        ("fin-right", rounded(poly((584, 400), (674, 520), (664, 580), (574, 530)), 12)),
        ("body", body),
        ("nose", nose),
        ("band", band),
        ("window", circle(512, 320, 52)),
        ("window-glass", circle(512, 320, 32)),
        ("fin-middle", rrect(500, 440, 24, 115, 12)),
    ]
    details = [arc(512, 320, 20, 200, 260), ring(882, 140, 14), ring(835, 192, 9),
               ring(880, 198, 6)]
    fine = [line((700, 300), (720, 300)), line((710, 290), (710, 310)),
            line((100, 380), (120, 380)), line((110, 370), (110, 390)),
            line((950, 420), (970, 420)), line((960, 410), (960, 430))]
    build("rocket", shapes, details, fine)


if __name__ == "__main__":
    os.makedirs(OUT_DIR, exist_ok=True)
    house()
    cat()
    fish()
    flower()
    car()
    rocket()
