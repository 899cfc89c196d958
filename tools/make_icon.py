#!/usr/bin/env python3
"""The desktop icon, cut from the program's own screen.

usage: make_icon.py VELLARO OUT_DIR

Runs VELLARO on the worked example (14 MHz, 50 to 200 ohms, Q 5) with the text display and a
screenshot, cuts the 96 x 96 pixels around the pi network's coil and its two shunt capacitors
out of the blue panel, and writes them as OUT_DIR/96x96/vellaro.png and, each pixel doubled,
OUT_DIR/192x192/vellaro.png; for the 48 x 48 size, where halving would drop the one-pixel wires,
it cuts the smaller square of the coil, its label and C11 (OUT_DIR/48x48/vellaro.png): the
screen's own pixels and palette, no resampling.
"""
import os
import struct
import subprocess
import sys
import tempfile
import zlib

WORKED_EXAMPLE = b"14\n50\n200\n5\n\n"
# The square around L11, C11 and C12 with their labels, inside the panel (194..634, 45..244).
LEFT, TOP, SIDE = 286, 52, 96
# The square of L11 with its label, the R1 node and C11 (the top wire 12 rows down).
SMALL_LEFT, SMALL_TOP, SMALL_SIDE = LEFT, TOP + 14, 48


def chunks(data):
    offset = 8
    while offset < len(data):
        length, kind = struct.unpack(">I4s", data[offset:offset + 8])
        yield kind, data[offset + 8:offset + 8 + length]
        offset += 12 + length


def unfilter(kind, line, previous, bytes_per_pixel=1):
    out = bytearray(line)
    for i in range(len(out)):
        left = out[i - bytes_per_pixel] if i >= bytes_per_pixel else 0
        up = previous[i]
        corner = previous[i - bytes_per_pixel] if i >= bytes_per_pixel else 0
        if kind == 1:
            predicted = left
        elif kind == 2:
            predicted = up
        elif kind == 3:
            predicted = (left + up) // 2
        elif kind == 4:
            p = left + up - corner
            pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
            predicted = left if pa <= pb and pa <= pc else up if pb <= pc else corner
        else:
            predicted = 0
        out[i] = (out[i] + predicted) & 0xFF
    return out


def read_indexed_png(path):
    """Rows of colour indices and the palette of an indexed PNG of 1, 2, 4 or 8 bits."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    pixels = b""
    palette = None
    for kind, body in chunks(data):
        if kind == b"IHDR":
            width, height, depth, colour_type, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if colour_type != 3 or interlace != 0:
                raise ValueError(f"{path}: not a plain indexed PNG")
        elif kind == b"PLTE":
            palette = body
        elif kind == b"IDAT":
            pixels += body
    raw = zlib.decompress(pixels)
    stride = (width * depth + 7) // 8
    per_byte = 8 // depth
    rows = []
    previous = bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        line = unfilter(raw[start], raw[start + 1:start + 1 + stride], previous)
        previous = line
        row = []
        for x in range(width):
            shift = 8 - depth * (x % per_byte + 1)
            row.append((line[x // per_byte] >> shift) & ((1 << depth) - 1))
        rows.append(row)
    return rows, palette


def chunk(kind, body):
    return (struct.pack(">I", len(body)) + kind + body +
            struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))


def write_indexed_png(path, rows, palette):
    height, width = len(rows), len(rows[0])
    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    data = (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 0)) +
            chunk(b"PLTE", palette) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path + ".part", "wb") as out:
        out.write(data)
    os.replace(path + ".part", path)


def screenshot(vellaro, folder):
    path = os.path.join(folder, "screen.png")
    subprocess.run([vellaro, "--display=text", "--screenshot=" + path], input=WORKED_EXAMPLE,
                   stdout=subprocess.DEVNULL, check=True)
    return path


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip().splitlines()[2])
    vellaro, out_dir = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as folder:
        rows, palette = read_indexed_png(screenshot(vellaro, folder))
    square = [row[LEFT:LEFT + SIDE] for row in rows[TOP:TOP + SIDE]]
    small = [row[SMALL_LEFT:SMALL_LEFT + SMALL_SIDE]
             for row in rows[SMALL_TOP:SMALL_TOP + SMALL_SIDE]]
    write_indexed_png(os.path.join(out_dir, "48x48", "vellaro.png"), small, palette)
    write_indexed_png(os.path.join(out_dir, "96x96", "vellaro.png"), square, palette)
    doubled = [[v for v in row for _ in (0, 1)] for row in square for _ in (0, 1)]
    write_indexed_png(os.path.join(out_dir, "192x192", "vellaro.png"), doubled, palette)


if __name__ == "__main__":
    main()
