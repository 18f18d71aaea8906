#!/usr/bin/python3
"""Writes the codec tests' pictures with real tools, and beside each the pixels an independent
decoder sees: <name>.ref holds "width height\n" and then red, green, blue, alpha bytes per pixel.

usage: make_codec_fixtures.py <output folder> <convert program>
"""
import io
import os
import struct
import subprocess
import sys
import zlib

from PIL import Image

out, convert = sys.argv[1], sys.argv[2]
os.makedirs(out, exist_ok=True)


def path(name):
    return os.path.join(out, name)


def run(*args, stdin=None):
    return subprocess.run(args, input=stdin, stdout=subprocess.PIPE, check=True).stdout


def shell(command):
    subprocess.run(command, shell=True, check=True, cwd=out)


def write(name, data):
    with open(path(name), "wb") as f:
        f.write(data)


def ref(name, image):
    image = image.convert("RGBA")
    write(name + ".ref", b"%d %d\n" % image.size + image.tobytes())


def ref_file(name):
    with Image.open(path(name)) as image:
        ref(name, image)


def ref_pnm(name, pnm):
    """A reference from a netpbm tool's output (PBM, PGM or PPM, any maximum)."""
    with Image.open(io.BytesIO(pnm)) as image:
        ref(name, image)


# PNG.
rose = "rose:"
for name, args in [
    ("png8.png", [rose, "PNG8:"]),
    ("png24.png", [rose, "PNG24:"]),
    ("png32.png", ["logo:", "-resize", "20%", "-transparent", "white", "PNG32:"]),
    ("png48.png", [rose, "-depth", "16", "PNG48:"]),
    ("png64.png", ["logo:", "-resize", "20%", "-transparent", "white", "PNG64:"]),
    ("interlaced.png", [rose, "-interlace", "PNG", "PNG24:"]),
    ("grey1.png", [rose, "-monochrome", "-depth", "1", "PNG:"]),
]:
    fmt = args.pop()
    run(convert, *args, fmt + path(name))
    ref_file(name)
write("rose.ppm", run(convert, rose, "ppm:-"))
shell("pnmtopng -transparent '#ffffff' rose.ppm > transparent.png")
ref_file("transparent.png")
shell("pnmtopng -size '2835 2835 1' rose.ppm > density72.png")
shell("pnmtopng -size '2835 2835 0' rose.ppm > aspect.png")
shell("pnmtopng -gamma 1.0 rose.ppm > gamma1.png")
ref_pnm("gamma1.png", open(path("rose.ppm"), "rb").read())


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png_header_only(width, height):
    ihdr = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", ihdr) +
            png_chunk(b"IDAT", zlib.compress(b"\0" * 64)) + png_chunk(b"IEND", b""))


write("huge.png", png_header_only(100000, 100000))
write("overlimit.png", png_header_only(30000, 30000))

# JPEG: the references are djpeg's own samples.
shell("cjpeg -quality 90 rose.ppm > baseline.jpg")
shell("cjpeg -grayscale rose.ppm > grey.jpg")
shell("cjpeg -progressive rose.ppm > progressive.jpg")
for name in ["baseline.jpg", "grey.jpg", "progressive.jpg"]:
    ref_pnm(name, run("djpeg", "-pnm", path(name)))
    with Image.open(path(name)) as image:
        ref(name + ".pil", image)
# Orientations: the stored picture is not square, so a turn shows in the size.
turns = {
    1: [], 2: [Image.Transpose.FLIP_LEFT_RIGHT], 3: [Image.Transpose.ROTATE_180],
    4: [Image.Transpose.FLIP_TOP_BOTTOM], 5: [Image.Transpose.TRANSPOSE],
    6: [Image.Transpose.ROTATE_270], 7: [Image.Transpose.TRANSVERSE],
    8: [Image.Transpose.ROTATE_90],
}
for n, steps in turns.items():
    name = "orientation%d.jpg" % n
    shell("cp baseline.jpg %s && exiftool -q -overwrite_original -Orientation=%d -n %s"
          % (name, n, name))
    with Image.open(io.BytesIO(run("djpeg", "-pnm", path(name)))) as image:
        for step in steps:
            image = image.transpose(step)
        ref(name, image)
shell("cp orientation6.jpg xmp_first.jpg && exiftool -q -overwrite_original "
      "-XMP-dc:Title=first xmp_first.jpg")
run(convert, rose, "-colorspace", "CMYK", "-quality", "95", path("cmyk.jpg"))
ref_pnm("cmyk.jpg", run("djpeg", "-pnm", path("cmyk.jpg")))


def jpeg_segments(data):
    """The segments before the scan, as (marker, payload) pairs, and the rest."""
    segments, at = [], 2
    while True:
        marker = data[at + 1]
        if marker == 0xDA:
            return segments, data[at:]
        length = struct.unpack(">H", data[at + 2:at + 4])[0]
        segments.append((marker, data[at + 4:at + 2 + length]))
        at += 2 + length


def jpeg_join(segments, rest):
    body = b"".join(b"\xff" + bytes([m]) + struct.pack(">H", len(p) + 2) + p
                    for m, p in segments)
    return b"\xff\xd8" + body + rest


cmyk = open(path("cmyk.jpg"), "rb").read()
segments, rest = jpeg_segments(cmyk)
write("cmyk_noadobe.jpg", jpeg_join([s for s in segments if s[0] != 0xEE], rest))
# Without the Adobe segment the samples are taken as they stand: 0 is no ink. Pillow always
# inverts CMYK samples as Adobe files store them, so its c is 255 minus the stored value.
with Image.open(path("cmyk_noadobe.jpg")) as image:
    samples = image.tobytes()
rgb = bytearray()
for i in range(0, len(samples), 4):
    c, m, y, k = samples[i:i + 4]
    rgb += bytes([c * k // 255, m * k // 255, y * k // 255])
ref("cmyk_noadobe.jpg", Image.frombytes("RGB", image.size, bytes(rgb)))
profile = open("/usr/share/color/icc/colord/sRGB.icc", "rb").read()
third = (len(profile) + 2) // 3
pieces = [profile[i * third:(i + 1) * third] for i in range(3)]
icc = [(0xE2, b"ICC_PROFILE\0" + bytes([i + 1, 3]) + pieces[i]) for i in range(3)]
base_segments, base_rest = jpeg_segments(open(path("baseline.jpg"), "rb").read())
write("icc_shuffled.jpg", jpeg_join(base_segments[:1] + [icc[2], icc[0], icc[1]] +
                                    base_segments[1:], base_rest))
write("icc_missing.jpg", jpeg_join(base_segments[:1] + [icc[0], icc[2]] + base_segments[1:],
                                   base_rest))
write("icc.bin", profile)
# exiftool puts EXIF first; the XMP segment goes before it here.
segments, rest = jpeg_segments(open(path("xmp_first.jpg"), "rb").read())
app1 = [s for s in segments if s[0] == 0xE1]
others = [s for s in segments if s[0] != 0xE1]
write("xmp_first.jpg", jpeg_join(others[:1] + app1[::-1] + others[1:], rest))
# 28 dots per centimetre in the JFIF segment.
segments, rest = jpeg_segments(open(path("baseline.jpg"), "rb").read())
jfif = b"JFIF\0\x01\x01\x02" + struct.pack(">HH", 28, 28) + b"\0\0"
write("dpcm28.jpg", jpeg_join([(0xE0, jfif)] + segments[1:], rest))

# GIF.
write("rose.gif", run(convert, rose, "gif:-"))
ref_file("rose.gif")
shell("%s -size 6x4 xc:white -fill red -draw 'point 1,1' -transparent white "
      "transparent.gif" % convert)
ref_file("transparent.gif")
shell("%s -delay 10 -dispose none -size 8x8 xc:red -page +2+2 -size 4x4 xc:blue "
      "-page +1+1 -size 2x2 xc:green -loop 0 animated.gif" % convert)
coalesced = run(convert, path("animated.gif"), "-coalesce", "rgba:-")
write("animated.coalesced", coalesced)
write("interlaced.gif", run(convert, rose, "-interlace", "GIF", "gif:-"))
ref_file("interlaced.gif")


def gifbuild(name, images, width=4, height=4):
    """A GIF from gifbuild's text: a 4-colour screen map (red, green, blue, white) and images
    of (left, top, rows, graphics control or None), where graphics control is (disposal,
    delay, transparent index)."""
    text = ["screen width %d" % width, "screen height %d" % height, "screen colors 4",
            "screen background 0", "pixel aspect byte 0", "", "screen map",
            "\tsort flag off", "\trgb 255 000 000 is 0", "\trgb 000 255 000 is 1",
            "\trgb 000 000 255 is 2", "\trgb 255 255 255 is 3", "end", ""]
    for number, (left, top, rows, control) in enumerate(images, 1):
        if control is not None:
            disposal, delay, transparent = control
            text += ["graphics control", "\tdisposal mode %d" % disposal,
                     "\tuser input flag off", "\tdelay %d" % delay,
                     "\ttransparent index %d" % transparent, "end", ""]
        text += ["image # %d" % number, "image left %d" % left, "image top %d" % top,
                 "image bits %d by %d" % (len(rows[0]), len(rows))] + rows + [""]
    write(name + ".txt", "\n".join(text).encode())
    shell("gifbuild %s.txt > %s" % (name, name))


full = ["0000", "0110", "0110", "0000"]
patch = ["23", "32"]
gifbuild("delay.gif", [(0, 0, full, (0, 7, -1))])
gifbuild("no_control.gif", [(0, 0, full, None)])
gifbuild("keep.gif", [(0, 0, full, (1, 0, -1)), (1, 1, patch, (0, 0, 3))])
gifbuild("background.gif", [(0, 0, full, (2, 0, -1)), (1, 1, patch, (0, 0, -1))])
gifbuild("previous.gif", [(0, 0, full, (1, 0, -1)), (0, 0, ["22", "22"], (3, 0, -1)),
                          (2, 2, patch, (0, 0, -1))])
gifbuild("transparent_after_none.gif", [(0, 0, full, (0, 0, -1)), (1, 1, patch, (0, 0, 3))])
gifbuild("outside.gif", [(0, 0, full, (1, 0, -1)), (3, 3, patch, (0, 0, -1))])
gifbuild("interlaced_rows.gif", [(0, 0, full, None)])

# BMP.
for name, args in [
    ("bmp2.bmp", [rose, "BMP2:"]),
    ("bmp3.bmp", [rose, "BMP3:"]),
    ("bmp4.bmp", ["logo:", "-resize", "20%", "-transparent", "white", "BMP:"]),
    ("rle8.bmp", ["logo:", "-resize", "20%", "-colors", "200", "-compress", "RLE", "BMP3:"]),
    ("pal8.bmp", ["logo:", "-resize", "20%", "-colors", "200", "-compress", "None", "BMP3:"]),
    ("pal4.bmp", [rose, "-colors", "16", "BMP3:"]),
    ("mono.bmp", [rose, "-monochrome", "BMP3:"]),
    ("rgb565.bmp", [rose, "-define", "bmp:subtype=RGB565", "BMP:"]),
    ("rgb555.bmp", [rose, "-define", "bmp:subtype=RGB555", "BMP:"]),
]:
    fmt = args.pop()
    run(convert, *args, fmt + path(name))
    ref_file(name)
shell("ppmtobmp rose.ppm > ppmtobmp.bmp 2>/dev/null")
ref_file("ppmtobmp.bmp")


def bmp(width, height, bits, pixels, palette=b"", compression=0, top_down=False,
        hot=(0, 0), masks=b"", header=40, gap=0):
    info = struct.pack("<IiiHHIIiiII", header, width, -height if top_down else height, 1, bits,
                       compression, len(pixels), 2835, 2835, len(palette) // 4, 0)
    info += masks
    info += b"\0" * (header - len(info))
    offset = 14 + len(info) + len(palette) + gap
    head = b"BM" + struct.pack("<IhhI", offset + len(pixels), hot[0], hot[1], offset)
    return head + info + palette + b"\0" * gap + pixels


def bgr_palette(colors):
    return b"".join(bytes([b, g, r, 0]) for r, g, b in colors)


quad = [(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 255)]
# RLE4 and RLE8 with a delta, as their tools seldom write them: bottom row first.
R, G, B, W, K = [255, 0, 0, 255], [0, 255, 0, 255], [0, 0, 255, 255], [255] * 4, [0, 0, 0, 255]
rle4 = bytes([2, 0x01, 0, 2, 1, 0, 1, 0x23, 0, 0, 0, 4, 0x12, 0x30, 0, 1])
write("rle4_delta.bmp", bmp(4, 2, 4, rle4, bgr_palette(quad), compression=2))
write("rle4_delta.ref", b"4 2\n" + bytes(G + B + W + R + R + G + K + B))
rle8 = bytes([2, 3, 0, 2, 1, 0, 1, 1, 0, 0, 0, 3, 1, 2, 0, 0, 0, 1])
write("rle8_delta.bmp", bmp(3, 2, 8, rle8, bgr_palette(quad), compression=1))
write("rle8_delta.ref", b"3 2\n" + bytes(G + B + R + W + W + K))
argb = bytes([30, 20, 10, 80, 60, 50, 40, 255])
write("alpha32.bmp", bmp(2, 1, 32, argb, compression=3, header=56,
                         masks=struct.pack("<IIII", 0xFF0000, 0xFF00, 0xFF, 0xFF000000)))
write("alpha32.ref", b"2 1\n" + bytes([10, 20, 30, 80, 40, 50, 60, 255]))
write("noalpha32.bmp", bmp(2, 1, 32, argb))
write("noalpha32.ref", b"2 1\n" + bytes([10, 20, 30, 255, 40, 50, 60, 255]))
top = bytes([0, 0, 255, 0, 255, 0, 0, 0])
write("topdown.bmp", bmp(1, 2, 24, top, top_down=True, hot=(3, 5)))
write("topdown.ref", b"1 2\n" + bytes([255, 0, 0, 255, 0, 0, 255, 255]))
write("gap.bmp", bmp(1, 1, 24, bytes([0, 255, 0, 0]), gap=10))
write("gap.ref", b"1 1\n" + bytes([0, 255, 0, 255]))

# XBM, XPM, NetPBM, XWD: the netpbm converters are the references.
for name in ["cntr_ptr", "star", "woman"]:
    shell("cp /usr/include/X11/bitmaps/%s %s.xbm" % (name, name))
    ref_pnm(name + ".xbm", run("xbmtopbm", path(name + ".xbm")))


def ref_xpm(name):
    """xpmtoppm reads neither "static const char" nor "None": give it the plain form."""
    text = open(path(name), "rb").read().replace(b"static const char", b"static char")
    write(name + ".plain", text)
    ref_pnm(name, run("xpmtoppm", path(name + ".plain")))


run(convert, rose, "-colors", "40", path("convert.xpm"))
ref_xpm("convert.xpm")
shell("%s rose: -colors 40 ppm:- | ppmtoxpm > ppmtoxpm.xpm 2>/dev/null" % convert)
ref_xpm("ppmtoxpm.xpm")
shell("%s rose: -resize 1100x4! -colors 300 wide.xpm" % convert)
ref_xpm("wide.xpm")
run(convert, "logo:", "-resize", "10%", "-transparent", "white", path("transparent.xpm"))
write("transparent.xpm.ref", b"64 48\n" +
      run(convert, path("transparent.xpm"), "-depth", "8", "rgba:-"))
shell("%s rose: -monochrome pbm:- > raw.pbm" % convert)
shell("pnmtopnm -plain raw.pbm > plain.pbm")
shell("%s rose: -colorspace gray pgm:- > raw.pgm" % convert)
shell("pnmtopnm -plain raw.pgm > plain.pgm")
shell("cp rose.ppm raw.ppm && pnmtopnm -plain raw.ppm > plain.ppm")
shell("pamdepth 1023 rose.ppm > max1023.ppm")
for name in ["raw.pbm", "plain.pbm", "raw.pgm", "plain.pgm", "raw.ppm", "plain.ppm",
             "max1023.ppm"]:
    ref_pnm(name, open(path(name), "rb").read())
# Two comment lines, CRLF line ends and a comment inside the number 1234.
write("comments.pgm", b"P2\r\n# one\r\n# two\r\n3 1\r\n65535\r\n0 12#inside\n34 65535\r\n")
write("comments.ref", b"3 1\n" + bytes([0, 0, 0, 255, 4, 4, 4, 255, 255, 255, 255, 255]))
shell("pnmtoxwd rose.ppm > pnmtoxwd.xwd")
run(convert, rose, path("convert.xwd"))
ref_pnm("pnmtoxwd.xwd", run("pamdepth", "255", stdin=run("xwdtopnm", path("pnmtoxwd.xwd"))))
# xwdtopnm reads ImageMagick's 24-bit pixels as 4 bytes each; the dump holds the rose as it is.
ref_pnm("convert.xwd", open(path("rose.ppm"), "rb").read())
