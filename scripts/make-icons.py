#!/usr/bin/env python3
"""Draws the program's icon and writes every file of desktop/icons/.

The icon is drawn here from shapes (a blue rounded square with a white "L" and
an orange dot), so the files are reproducible byte for byte:

    python3 scripts/make-icons.py            # writes desktop/icons/
    python3 scripts/make-icons.py --check    # fails when the committed files differ
"""
import argparse
import pathlib
import struct
import sys
import zlib

ICON_DIR = pathlib.Path(__file__).resolve().parent.parent / "desktop" / "icons"

# The Windows icon group takes these sizes, in this order.
ICO_SIZES = [32, 16, 24, 48, 64, 256]
# Apple icon types holding PNG data, with their pixel sizes.
ICNS_TYPES = [(b"icp4", 16), (b"icp5", 32), (b"icp6", 64), (b"ic07", 128), (b"ic08", 256), (b"ic09", 512)]

TOP = (0x2A, 0x7B, 0xE4)
BOTTOM = (0x0B, 0x3D, 0x91)
GLYPH = (0xFF, 0xFF, 0xFF)
ACCENT = (0xFF, 0x9F, 0x1C)


def inside_rounded_square(x, y, radius):
    """Whether the point (unit square coordinates) lies in the rounded square."""
    cx = min(max(x, radius), 1 - radius)
    cy = min(max(y, radius), 1 - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius


def inside_glyph(x, y):
    stem = 0.26 <= x <= 0.42 and 0.20 <= y <= 0.80
    foot = 0.26 <= x <= 0.74 and 0.64 <= y <= 0.80
    return stem or foot


def inside_accent(x, y):
    return (x - 0.66) ** 2 + (y - 0.34) ** 2 <= 0.085 ** 2


def sample(x, y):
    """Premultiplied-free RGBA of one sample point, or None outside the icon."""
    if not inside_rounded_square(x, y, 0.22):
        return None
    if inside_glyph(x, y):
        return GLYPH
    if inside_accent(x, y):
        return ACCENT
    return tuple(round(t + (b - t) * y) for t, b in zip(TOP, BOTTOM))


def render(size):
    """RGBA bytes of the icon at this size, antialiased by supersampling."""
    grid = 4 if size <= 128 else 2
    pixels = bytearray()
    for py in range(size):
        for px in range(size):
            r = g = b = covered = 0
            for sy in range(grid):
                for sx in range(grid):
                    colour = sample((px + (sx + 0.5) / grid) / size, (py + (sy + 0.5) / grid) / size)
                    if colour is not None:
                        r += colour[0]
                        g += colour[1]
                        b += colour[2]
                        covered += 1
            if covered:
                pixels += bytes((round(r / covered), round(g / covered), round(b / covered),
                                 round(255 * covered / (grid * grid))))
            else:
                pixels += b"\0\0\0\0"
    return bytes(pixels)


def png(size, rgba):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    stride = size * 4
    raw = b"".join(b"\0" + rgba[y * stride:(y + 1) * stride] for y in range(size))
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA, no interlace
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def ico(images):
    """An ICO file whose images are PNG streams, in the given order."""
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = len(header) + 16 * len(images)
    entries, data = b"", b""
    for size, stream in images:
        side = 0 if size >= 256 else size  # 0 stands for 256
        entries += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(stream), offset + len(data))
        data += stream
    return header + entries + data


def icns(images):
    body = b"".join(kind + struct.pack(">I", 8 + len(stream)) + stream for kind, stream in images)
    return b"icns" + struct.pack(">I", 8 + len(body)) + body


def build():
    sizes = sorted(set(ICO_SIZES) | {size for _, size in ICNS_TYPES} | {128})
    streams = {size: png(size, render(size)) for size in sizes}
    return {
        "32x32.png": streams[32],
        "128x128.png": streams[128],
        "128x128@2x.png": streams[256],
        "icon.ico": ico([(size, streams[size]) for size in ICO_SIZES]),
        "icon.icns": icns([(kind, streams[size]) for kind, size in ICNS_TYPES]),
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="compare with the committed files, write nothing")
    parser.add_argument("--out", type=pathlib.Path, default=ICON_DIR, help="folder to write (default desktop/icons)")
    args = parser.parse_args()

    files = build()
    if args.check:
        stale = [name for name, data in files.items()
                 if not (args.out / name).exists() or (args.out / name).read_bytes() != data]
        if stale:
            print("icons out of date: " + ", ".join(stale), file=sys.stderr)
            return 1
        return 0
    args.out.mkdir(parents=True, exist_ok=True)
    for name, data in files.items():
        (args.out / name).write_bytes(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
