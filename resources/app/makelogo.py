#!/usr/bin/env python3
"""Draws the program logo: a white current loop crossed by a signal wave on a blue tile.

Writes logo.png (1024 px) and logo.ico (16 to 256 px, PNG-compressed 32-bit images) next to
this script. Standard library only; edges are smoothed from signed distances.
"""
import math
import os
import struct
import zlib

BLUE = (15, 108, 189)
DEEP = (0, 61, 128)


def clamp(v):
    return 0.0 if v < 0.0 else 1.0 if v > 1.0 else v


def rounded_box(px, py, half, radius):
    qx = abs(px) - half + radius
    qy = abs(py) - half + radius
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - radius


def render(size):
    rows = []
    scale = 2.0 / size  # pixel width in unit coordinates (-1 .. 1)
    for j in range(size):
        row = bytearray([0])
        y = (j + 0.5) * scale - 1.0
        for i in range(size):
            x = (i + 0.5) * scale - 1.0
            tile = clamp(0.5 - rounded_box(x, y, 0.94, 0.26) / scale)
            if tile <= 0.0:
                row += b"\0\0\0\0"
                continue
            # Darker towards the lower right, for a little depth.
            t = clamp((x + y + 2.0) / 4.0)
            r = BLUE[0] + (DEEP[0] - BLUE[0]) * t
            g = BLUE[1] + (DEEP[1] - BLUE[1]) * t
            b = BLUE[2] + (DEEP[2] - BLUE[2]) * t
            ring = abs(math.hypot(x, y) - 0.52) - 0.075
            wave_y = 0.2 * math.sin(x * 5.2)
            slope = 0.2 * 5.2 * math.cos(x * 5.2)
            wave = abs(y - wave_y) / math.sqrt(1.0 + slope * slope) - 0.06
            if abs(x) > 0.72:
                wave = max(wave, (abs(x) - 0.72))
            white = clamp(0.5 - min(ring, wave) / scale)
            r += (255 - r) * white
            g += (255 - g) * white
            b += (255 - b) * white
            row += bytes((int(r + 0.5), int(g + 0.5), int(b + 0.5), int(tile * 255 + 0.5)))
        rows.append(bytes(row))
    return b"".join(rows)


def png(size):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(render(size), 9))
            + chunk(b"IEND", b""))


def ico(sizes):
    images = [png(s) for s in sizes]
    out = struct.pack("<HHH", 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for s, data in zip(sizes, images):
        out += struct.pack("<BBBBHHII", s % 256, s % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return out + b"".join(images)


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "logo.png"), "wb") as f:
        f.write(png(1024))
    with open(os.path.join(here, "logo.ico"), "wb") as f:
        f.write(ico([16, 24, 32, 48, 64, 96, 128, 192, 256]))
