#!/usr/bin/env python3
"""Draws the textures of the season effects: falling leaves in four colours
and a snow flake, as small RGBA PNG files.

    make_season_textures.py OUTPUT_DIR
"""
import math
import os
import struct
import sys
import zlib

SIZE = 64


def write_png(path, width, height, pixels):
    """pixels: rows of (r, g, b, a) tuples, 0..255."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(png)
    os.replace(tmp, path)


def clamp(v):
    return max(0, min(255, int(round(v))))


def leaf(colour, vein):
    """A pointed oval leaf along the diagonal with a darker midrib and a stalk."""
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            # Leaf coordinates: u along the leaf (-1 stalk end .. 1 tip), v across.
            px = (x + 0.5) / SIZE * 2 - 1
            py = (y + 0.5) / SIZE * 2 - 1
            u = (px + py) / math.sqrt(2)
            v = (px - py) / math.sqrt(2)
            half_width = 0.42 * math.sqrt(max(0.0, 1 - u * u)) * (1 - 0.25 * u)
            inside = abs(v) < half_width and abs(u) < 0.95
            stalk = -1.25 < u < -0.8 and abs(v) < 0.03
            if inside:
                shade = 0.85 + 0.15 * (v / max(half_width, 1e-3))
                r, g, b = (c * shade for c in colour)
                if abs(v) < 0.025 or (abs(abs(v) - (u + 1) * 0.18) < 0.02 and abs(v) < half_width * 0.8):
                    r, g, b = vein
                edge = min(1.0, (half_width - abs(v)) / 0.04)
                row.append((clamp(r), clamp(g), clamp(b), clamp(255 * edge)))
            elif stalk:
                row.append((clamp(vein[0]), clamp(vein[1]), clamp(vein[2]), 255))
            else:
                row.append((clamp(colour[0]), clamp(colour[1]), clamp(colour[2]), 0))
        rows.append(row)
    return rows


def snow_flake():
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            d = math.hypot((x + 0.5) / SIZE * 2 - 1, (y + 0.5) / SIZE * 2 - 1)
            a = max(0.0, 1 - d) ** 0.6
            row.append((255, 255, 255, clamp(255 * min(1.0, a * 1.6))))
        rows.append(row)
    return rows


def main():
    if len(sys.argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    leaves = {
        "leaf_green.png": ((96, 160, 48), (60, 100, 30)),
        "leaf_yellow.png": ((222, 184, 48), (150, 110, 30)),
        "leaf_orange.png": ((214, 110, 36), (140, 70, 25)),
        "leaf_red.png": ((170, 44, 30), (110, 30, 20)),
    }
    for name, (colour, vein) in leaves.items():
        write_png(os.path.join(out, name), SIZE, SIZE, leaf(colour, vein))
    write_png(os.path.join(out, "snow.png"), SIZE, SIZE, snow_flake())
    return 0


if __name__ == "__main__":
    sys.exit(main())
