#!/usr/bin/env python3
"""Writes the rotations of a 7 x 5 picture by 30 degrees, nearest and bilinear, evaluated from
the 8.8 fixed-point rules by themselves, for the image tests to compare the engine's with.

Output: for each of nearest and bilinear, the width and height as little-endian u32, then
width * height pixel words (0xAARRGGBB, little-endian)."""
import math
import struct
import sys

W, H = 7, 5


def source(x, y):
    a = 255 - 20 * x
    r = 30 * x
    g = 40 * y
    b = (x * y * 13) % 256
    return a << 24 | r << 16 | g << 8 | b


def blend(p, q, w):
    result = 0
    for shift in (0, 8, 16, 24):
        t = ((p >> shift) & 255) * w + ((q >> shift) & 255) * (255 - w) + 128
        result |= ((t + (t >> 8)) >> 8) << shift
    return result


def rotate(angle, smooth, background=0):
    theta = angle * math.pi / 180
    c, s = math.cos(theta), math.sin(theta)
    rw = math.ceil(W * abs(c) + H * abs(s)) % 65536
    rh = math.ceil(W * abs(s) + H * abs(c)) % 65536
    C, S = int(c * 256), int(s * 256)
    sx0 = W * 128 + (rh // 2) * S - (rw // 2) * C
    sy0 = H * 128 - (rh // 2) * C - (rw // 2) * S

    def at(x, y):
        if x < 0 or y < 0 or x >= W or y >= H:
            return 0
        return source(x, y)

    pixels = []
    for y in range(rh):
        for x in range(rw):
            sx = sx0 - y * S + x * C
            sy = sy0 + y * C + x * S
            if not smooth:
                if sx < 0 or sy < 0 or (sx >> 8) >= W or (sy >> 8) >= H:
                    pixels.append(background)
                else:
                    pixels.append(source(sx >> 8, sy >> 8))
                continue
            if sx < -256 or sy < -256 or (sx >> 8) >= W or (sy >> 8) >= H:
                pixels.append(background)
                continue
            x0, y0, fx, fy = sx >> 8, sy >> 8, sx & 255, sy & 255
            tl = at(x0, y0)
            tr = background if x0 + 1 == W else at(x0 + 1, y0)
            bl = background if y0 + 1 == H else at(x0, y0 + 1)
            br = background if x0 + 1 == W or y0 + 1 == H else at(x0 + 1, y0 + 1)
            left, right = blend(bl, tl, fy), blend(br, tr, fy)
            pixels.append(blend(right, left, fx))
    return rw, rh, pixels


with open(sys.argv[1], "wb") as out:
    for smooth in (False, True):
        rw, rh, pixels = rotate(30, smooth)
        out.write(struct.pack("<II", rw, rh))
        out.write(struct.pack("<%dI" % len(pixels), *pixels))
