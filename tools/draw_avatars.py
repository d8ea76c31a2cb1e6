#!/usr/bin/env python3
"""Draws the four bot avatars of the page: 180 x 180 RGB PNG tiles, one per service.

Each tile is a diagonal colour gradient with a white glyph of its own, anti-aliased through
signed distance fields (a pixel's coverage is its distance to the shape's edge, clamped to one
pixel). The page crops the tiles to circles, so every glyph stays well inside the inscribed
circle. Standard library only (zlib + struct); the output is deterministic.

    python3 tools/draw_avatars.py [output folder]    (default: web/avatars beside this tool)
"""

import math
import os
import struct
import sys
import zlib

SIZE = 180
WHITE = (255, 255, 255)


# ---------- signed distance primitives (negative inside) ----------

def circle(px, py, cx, cy, r):
    return math.hypot(px - cx, py - cy) - r


def segment(px, py, ax, ay, bx, by, half_width):
    """A stroke with round caps from a to b."""
    dx, dy = bx - ax, by - ay
    t = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)
    t = max(0.0, min(1.0, t))
    return math.hypot(px - ax - t * dx, py - ay - t * dy) - half_width


def arc(px, py, cx, cy, radius, start, sweep, half_width):
    """A stroke with round caps along a circle from angle `start` over `sweep` (radians, y down)."""
    ang = math.atan2(py - cy, px - cx)
    rel = (ang - start) % (2 * math.pi)
    if rel <= sweep:
        return abs(math.hypot(px - cx, py - cy) - radius) - half_width
    ends = (start, start + sweep)
    return min(math.hypot(px - cx - radius * math.cos(a), py - cy - radius * math.sin(a))
               for a in ends) - half_width


def arc_through(px, py, a, m, b, half_width):
    """A stroke along the circular arc from a through m to b."""
    (ax, ay), (mx, my), (bx, by) = a, m, b
    d = 2 * (ax * (my - by) + mx * (by - ay) + bx * (ay - my))
    ux = ((ax * ax + ay * ay) * (my - by) + (mx * mx + my * my) * (by - ay) +
          (bx * bx + by * by) * (ay - my)) / d
    uy = ((ax * ax + ay * ay) * (bx - mx) + (mx * mx + my * my) * (ax - bx) +
          (bx * bx + by * by) * (mx - ax)) / d
    radius = math.hypot(ax - ux, ay - uy)
    ta = math.atan2(ay - uy, ax - ux)
    tm = (math.atan2(my - uy, mx - ux) - ta) % (2 * math.pi)
    tb = (math.atan2(by - uy, bx - ux) - ta) % (2 * math.pi)
    if tm <= tb:
        return arc(px, py, ux, uy, radius, ta, tb, half_width)
    return arc(px, py, ux, uy, radius, ta + tb, 2 * math.pi - tb, half_width)


def hexagon(px, py, cx, cy, circumradius):
    """A regular hexagon with a vertex at the top."""
    x, y = abs(px - cx), abs(py - cy)
    apothem = circumradius * math.sqrt(3) / 2
    # Edges of a pointy-top hexagon: the vertical side and the slanted side.
    return max(x - apothem, (x / 2 + y * math.sqrt(3) / 2) - apothem)


def ring(d, half_width):
    """The outline of a shape given by its distance."""
    return abs(d) - half_width


# ---------- glyphs: distance of a pixel to the white shape ----------

def gemini_glyph(x, y):
    """The twins sign: two bowed bars joined by two pillars."""
    return min(
        arc_through(x, y, (54, 52), (90, 63), (126, 52), 7.5),
        arc_through(x, y, (54, 128), (90, 117), (126, 128), 7.5),
        segment(x, y, 73, 60, 73, 120, 7.5),
        segment(x, y, 107, 60, 107, 120, 7.5),
    )


def claude_glyph(x, y):
    """A bold open C with a dot in its mouth."""
    gap = math.radians(48)
    return min(arc(x, y, 86, 90, 40, gap, 2 * math.pi - 2 * gap, 10.5), circle(x, y, 124, 90, 8.5))


def gpt_glyph(x, y):
    """A hexagonal network: outline, hub and three spokes."""
    spokes = min(segment(x, y, 90, 90, 90 + 46 * math.cos(a), 90 + 46 * math.sin(a), 5.0)
                 for a in (math.radians(-90), math.radians(30), math.radians(150)))
    return min(ring(hexagon(x, y, 90, 90, 48), 7.5), circle(x, y, 90, 90, 12.5), spokes)


GROK_LENS = (67.3, 37.3)  # circle radius and centre offset of the eye's almond


def grok_glyph(x, y):
    """An open eye: almond outline around a pupil."""
    r, a = GROK_LENS
    lens = max(circle(x, y, 90, 90 + a, r), circle(x, y, 90, 90 - a, r))
    return min(ring(lens, 6.0), circle(x, y, 90, 90, 13.0))


def grok_iris(x, y):
    return ring(circle(x, y, 90, 90, 21.0), 3.5)


# ---------- tiles ----------

TILES = {
    'gemini': {'from': (86, 132, 244), 'to': (137, 92, 214), 'glyph': gemini_glyph},
    'claude': {'from': (232, 140, 100), 'to': (184, 80, 46), 'glyph': claude_glyph},
    'gpt': {'from': (28, 190, 150), 'to': (9, 112, 88), 'glyph': gpt_glyph},
    'grok': {'from': (58, 63, 72), 'to': (12, 13, 16), 'glyph': grok_glyph,
             'accent': ((255, 160, 70), grok_iris)},
}


def coverage(d):
    return max(0.0, min(1.0, 0.5 - d))


def mix(a, b, t):
    return tuple(p + (q - p) * t for p, q in zip(a, b))


def shade(spec, x, y):
    """The colour of one pixel, whose centre is (x, y)."""
    t = (x + y) / (2 * SIZE)
    colour = mix(spec['from'], spec['to'], t)
    glyph = spec['glyph']
    # A soft drop shadow lifts the glyph off the ground.
    shadow = glyph(x, y - 3)
    colour = mix(colour, (0, 0, 0), 0.22 * max(0.0, min(1.0, (4 - shadow) / 9)))
    colour = mix(colour, WHITE, coverage(glyph(x, y)))
    if 'accent' in spec:
        accent, shape = spec['accent']
        colour = mix(colour, accent, coverage(shape(x, y)))
    return tuple(max(0, min(255, round(c))) for c in colour)


def render(spec):
    rows = []
    for j in range(SIZE):
        row = bytearray([0])  # filter type 0 (None) for every scan line
        for i in range(SIZE):
            row.extend(shade(spec, i + 0.5, j + 0.5))
        rows.append(bytes(row))
    return b''.join(rows)


# ---------- PNG ----------

def chunk(kind, data):
    body = kind + data
    return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xFFFFFFFF)


def png(raw):
    header = struct.pack('>IIBBBBB', SIZE, SIZE, 8, 2, 0, 0, 0)  # 8-bit RGB, no alpha
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) +
            chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    out = argv[1] if len(argv) > 1 else os.path.join(here, '..', 'web', 'avatars')
    os.makedirs(out, exist_ok=True)
    for name, spec in TILES.items():
        path = os.path.join(out, name + '.png')
        with open(path, 'wb') as f:
            f.write(png(render(spec)))
        print(path)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
