#!/usr/bin/python3
"""Writes what a window shows as a binary PPM, read back from the X server with XGetImage.

usage: window_capture.py WINDOW_ID OUT.ppm   (DISPLAY names the X server)
Exit status 1 when the window is gone or not viewable.
"""
import sys

from Xlib import X, display, error


def main():
    screen = display.Display()
    try:
        window = screen.create_resource_object("window", int(sys.argv[1]))
        geometry = window.get_geometry()
        width, height = geometry.width, geometry.height
        image = window.get_image(0, 0, width, height, X.ZPixmap, 0xFFFFFFFF)
    except error.XError as fault:
        sys.exit(f"cannot capture window {sys.argv[1]}: {fault}")
    if image.depth != 24 or len(image.data) != width * height * 4:
        sys.exit(f"unexpected image: depth {image.depth}, {len(image.data)} bytes")
    pixels = image.data  # B, G, R, pad for each pixel
    rgb = bytearray(width * height * 3)
    rgb[0::3] = pixels[2::4]
    rgb[1::3] = pixels[1::4]
    rgb[2::3] = pixels[0::4]
    with open(sys.argv[2], "wb") as out:
        out.write(b"P6\n%d %d\n255\n" % (width, height))
        out.write(rgb)


if __name__ == "__main__":
    main()
