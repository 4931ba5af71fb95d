#!/usr/bin/env python3
"""Draws the splash picture, splash.png: a gold key over the name on a deep blue ground.

Only the standard library: shapes are distance fields (segments with round ends and a ring),
anti-aliased by coverage from the distance, and written as an 8-bit RGB PNG.
Run from anywhere: python3 draw_splash.py (writes splash.png next to this script).
"""
import math
import os
import struct
import zlib

WIDTH, HEIGHT = 540, 380

# Letters on a 4 by 6 grid, y downwards, as polylines.
GLYPHS = {
    "A": [[(0, 6), (2, 0), (4, 6)], [(0.7, 4), (3.3, 4)]],
    "D": [[(0, 0), (0, 6), (2.5, 6), (4, 4.5), (4, 1.5), (2.5, 0), (0, 0)]],
    "E": [[(4, 0), (0, 0), (0, 6), (4, 6)], [(0, 3), (3, 3)]],
    "K": [[(0, 0), (0, 6)], [(4, 0), (0, 4)], [(1.3, 2.9), (4, 6)]],
    "N": [[(0, 6), (0, 0), (4, 6), (4, 0)]],
    "O": [[(2 + 2 * math.sin(a * math.pi / 12), 3 - 3 * math.cos(a * math.pi / 12))
           for a in range(25)]],
    "P": [[(0, 6), (0, 0), (3, 0), (4, 1), (4, 2), (3, 3), (0, 3)]],
    "R": [[(0, 6), (0, 0), (3, 0), (4, 1), (4, 2), (3, 3), (0, 3)], [(2, 3), (4, 6)]],
    "S": [[(4, 0.8), (3, 0), (1, 0), (0, 1), (0, 2), (1, 3), (3, 3), (4, 4), (4, 5), (3, 6),
           (1, 6), (0, 5.2)]],
    "T": [[(0, 0), (4, 0)], [(2, 0), (2, 6)]],
    "V": [[(0, 0), (2, 6), (4, 0)]],
    "W": [[(0, 0), (1, 6), (2, 2.5), (3, 6), (4, 0)]],
}


class Layer:
    """Coverage from 0 to 1 per pixel."""

    def __init__(self):
        self.cover = [[0.0] * WIDTH for _ in range(HEIGHT)]

    def shape(self, box, distance):
        x0, y0, x1, y1 = (max(0, int(box[0])), max(0, int(box[1])),
                          min(WIDTH - 1, int(box[2]) + 1), min(HEIGHT - 1, int(box[3]) + 1))
        for y in range(y0, y1 + 1):
            row = self.cover[y]
            for x in range(x0, x1 + 1):
                c = min(1.0, max(0.0, 0.5 - distance(x + 0.5, y + 0.5)))
                if c > row[x]:
                    row[x] = c

    def segment(self, a, b, radius):
        ax, ay = a
        bx, by = b
        dx, dy = bx - ax, by - ay
        length2 = dx * dx + dy * dy or 1e-9

        def distance(x, y):
            t = min(1.0, max(0.0, ((x - ax) * dx + (y - ay) * dy) / length2))
            return math.hypot(x - ax - t * dx, y - ay - t * dy) - radius

        self.shape((min(ax, bx) - radius - 1, min(ay, by) - radius - 1,
                    max(ax, bx) + radius + 1, max(ay, by) + radius + 1), distance)

    def ring(self, centre, outer, inner):
        cx, cy = centre

        def distance(x, y):
            r = math.hypot(x - cx, y - cy)
            return max(r - outer, inner - r)

        self.shape((cx - outer - 1, cy - outer - 1, cx + outer + 1, cy + outer + 1), distance)

    def text(self, words, left, top, size, stroke):
        scale = size / 6
        x = left
        for letter in words:
            if letter != " ":
                for line in GLYPHS[letter]:
                    points = [(x + px * scale, top + py * scale) for px, py in line]
                    for a, b in zip(points, points[1:]):
                        self.segment(a, b, stroke / 2)
            x += 4 * scale + size * 0.45


def text_width(words, size):
    return len(words) * (4 * size / 6 + size * 0.45) - size * 0.45


def mix(a, b, t):
    return tuple(p + (q - p) * t for p, q in zip(a, b))


def main():
    key, name, tagline = Layer(), Layer(), Layer()
    # The key: a ring with a shaft and two teeth.
    key.ring((178, 128), 50, 27)
    key.segment((228, 128), (372, 128), 9)
    key.segment((330, 128), (330, 160), 8)
    key.segment((356, 128), (356, 150), 8)
    size = 54
    name.text("TRAVOKEN", (WIDTH - text_width("TRAVOKEN", size)) / 2, 222, size, 9)
    small = 16
    tagline.text("PASSWORD KEEPER", (WIDTH - text_width("PASSWORD KEEPER", small)) / 2, 306,
                 small, 2.6)

    top, bottom = (14, 42, 64), (28, 92, 110)
    gold_light, gold_dark = (246, 208, 112), (196, 142, 44)
    white, pale = (244, 247, 249), (168, 206, 214)
    rows = []
    for y in range(HEIGHT):
        row = bytearray(b"\x00")
        ground = mix(top, bottom, y / (HEIGHT - 1))
        gold = mix(gold_light, gold_dark, min(1.0, max(0.0, (y - 70) / 110)))
        for x in range(WIDTH):
            # A soft band of light across the ground, from lower left to upper right.
            band = max(0.0, 1 - abs((x + 1.4 * y) - 560) / 260) * 0.12
            colour = mix(ground, (255, 255, 255), band)
            colour = mix(colour, gold, key.cover[y][x])
            colour = mix(colour, white, name.cover[y][x])
            colour = mix(colour, pale, tagline.cover[y][x])
            row += bytes(int(round(c)) for c in colour)
        rows.append(bytes(row))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    png = (b"\x89PNG\r\n\x1a\n" +
           chunk(b"IHDR", struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0)) +
           chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "splash.png"), "wb") as f:
        f.write(png)


if __name__ == "__main__":
    main()
