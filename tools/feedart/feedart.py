#!/usr/bin/env python3
"""Paints the pictures of the more-games feed shipped with the game: one
320 x 240 RGB PNG per listed game, into content/feed/ (or the folder given
as the first argument). Each is a small landscape of flat shapes with
smoothed edges: sky, ground, a sun or moon and a few props.

Python 3 standard library only. Deterministic: every run writes the same
bytes, so regenerating leaves the committed files unchanged unless this
script changed.

    python3 tools/feedart/feedart.py [output-folder]
"""

import math
import os
import struct
import sys
import zlib

WIDTH = 320
HEIGHT = 240


# ---------------------------------------------------------------- canvas

class Canvas:
    def __init__(self):
        self.px = [[(0.0, 0.0, 0.0)] * WIDTH for _ in range(HEIGHT)]

    def blend(self, x, y, colour, coverage):
        if coverage <= 0.0 or not (0 <= x < WIDTH and 0 <= y < HEIGHT):
            return
        c = min(coverage, 1.0)
        r, g, b = self.px[y][x]
        self.px[y][x] = (r + (colour[0] - r) * c, g + (colour[1] - g) * c,
                         b + (colour[2] - b) * c)

    def vertical_gradient(self, top, bottom, y0=0, y1=HEIGHT):
        for y in range(y0, y1):
            t = (y - y0) / max(1, y1 - y0 - 1)
            colour = tuple(top[i] + (bottom[i] - top[i]) * t for i in range(3))
            for x in range(WIDTH):
                self.px[y][x] = colour

    def shape(self, box, distance, colour):
        """Paints pixels of box (x0, y0, x1, y1) by signed distance (negative inside)."""
        x0, y0, x1, y1 = (int(math.floor(v)) for v in box)
        for y in range(max(0, y0 - 1), min(HEIGHT, y1 + 2)):
            for x in range(max(0, x0 - 1), min(WIDTH, x1 + 2)):
                d = distance(x + 0.5, y + 0.5)
                self.blend(x, y, colour, 0.5 - d)

    def disc(self, cx, cy, r, colour):
        self.shape((cx - r, cy - r, cx + r, cy + r),
                   lambda x, y: math.hypot(x - cx, y - cy) - r, colour)

    def box(self, x0, y0, x1, y1, colour):
        def d(x, y):
            return max(x0 - x, x - x1, y0 - y, y - y1)
        self.shape((x0, y0, x1, y1), d, colour)

    def polygon(self, points, colour):
        """A convex polygon, points in clockwise screen order."""
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        edges = []
        n = len(points)
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            length = math.hypot(bx - ax, by - ay)
            edges.append((ax, ay, (by - ay) / length, -(bx - ax) / length))

        def d(x, y):
            return max((x - ax) * nx + (y - ay) * ny for ax, ay, nx, ny in edges)
        self.shape((min(xs), min(ys), max(xs), max(ys)), d, colour)

    def hills(self, base, amplitude, wavelength, phase, colour):
        """Ground below a sine horizon."""
        for x in range(WIDTH):
            h = base + amplitude * math.sin(x / wavelength * 2.0 * math.pi + phase)
            for y in range(int(h) - 1, HEIGHT):
                self.blend(x, y, colour, y + 0.5 - h + 0.5)

    def png(self):
        rows = bytearray()
        for row in self.px:
            rows.append(0)
            for r, g, b in row:
                rows.extend(int(max(0.0, min(1.0, v)) * 255.0 + 0.5) for v in (r, g, b))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
        header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


# ---------------------------------------------------------------- pictures

def desert_convoy():
    c = Canvas()
    c.vertical_gradient((0.98, 0.62, 0.30), (0.99, 0.86, 0.55))
    c.disc(240, 70, 30, (1.0, 0.95, 0.75))
    c.hills(150, 10, 260, 0.4, (0.86, 0.64, 0.36))
    c.hills(180, 8, 180, 2.0, (0.76, 0.52, 0.28))
    for i, x in enumerate((40, 120, 200)):
        c.box(x, 168, x + 56, 190, (0.30, 0.34, 0.24))
        c.box(x + 40, 158, x + 56, 172, (0.26, 0.30, 0.20))
        for wx in (x + 10, x + 46):
            c.disc(wx, 192, 7, (0.12, 0.12, 0.12))
    return c


def snow_patrol():
    c = Canvas()
    c.vertical_gradient((0.45, 0.62, 0.85), (0.82, 0.90, 0.98))
    c.polygon([(20, 170), (110, 50), (200, 170)], (0.55, 0.62, 0.72))
    c.polygon([(84, 85), (110, 50), (136, 85)], (0.97, 0.98, 1.0))
    c.polygon([(150, 170), (240, 70), (330, 170)], (0.48, 0.55, 0.66))
    c.polygon([(216, 97), (240, 70), (264, 97)], (0.97, 0.98, 1.0))
    c.hills(175, 6, 220, 1.0, (0.93, 0.95, 0.98))
    for x in (50, 90, 260):
        c.polygon([(x - 14, 200), (x, 160), (x + 14, 200)], (0.16, 0.36, 0.24))
        c.box(x - 3, 200, x + 3, 210, (0.30, 0.22, 0.14))
    return c


def night_harbour():
    c = Canvas()
    c.vertical_gradient((0.04, 0.06, 0.16), (0.12, 0.16, 0.32), 0, 160)
    c.disc(60, 50, 20, (0.95, 0.95, 0.85))
    c.disc(70, 45, 18, (0.05, 0.07, 0.17))
    for i, (x, h) in enumerate(((150, 60), (180, 90), (215, 70), (250, 110), (285, 50))):
        c.box(x, 160 - h, x + 28, 160, (0.10, 0.12, 0.20))
        for wy in range(160 - h + 8, 156, 14):
            c.box(x + 6, wy, x + 11, wy + 5, (0.98, 0.82, 0.40))
    c.vertical_gradient((0.06, 0.12, 0.24), (0.02, 0.05, 0.12), 160, HEIGHT)
    c.polygon([(60, 190), (150, 190), (135, 206), (75, 206)], (0.55, 0.58, 0.62))
    c.box(95, 176, 118, 190, (0.70, 0.72, 0.75))
    return c


def jungle_raid():
    c = Canvas()
    c.vertical_gradient((0.55, 0.80, 0.70), (0.85, 0.95, 0.80))
    c.disc(70, 60, 26, (1.0, 0.98, 0.85))
    c.hills(140, 14, 200, 0.0, (0.20, 0.45, 0.25))
    c.hills(175, 10, 140, 1.3, (0.14, 0.34, 0.18))
    for x in (40, 130, 230, 290):
        c.box(x - 4, 120, x + 4, 200, (0.36, 0.24, 0.14))
        c.disc(x, 116, 24, (0.10, 0.40, 0.16))
        c.disc(x - 16, 126, 16, (0.12, 0.46, 0.18))
        c.disc(x + 16, 126, 16, (0.12, 0.46, 0.18))
    c.polygon([(160, 60), (230, 52), (236, 62), (166, 70)], (0.30, 0.32, 0.30))
    c.box(190, 46, 196, 56, (0.30, 0.32, 0.30))
    return c


PICTURES = [
    ("desert_convoy.png", desert_convoy),
    ("snow_patrol.png", snow_patrol),
    ("night_harbour.png", night_harbour),
    ("jungle_raid.png", jungle_raid),
]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "content", "feed")
    os.makedirs(out, exist_ok=True)
    for name, paint in PICTURES:
        with open(os.path.join(out, name), "wb") as f:
            f.write(paint().png())
        print("wrote", os.path.join(out, name))


if __name__ == "__main__":
    main()
