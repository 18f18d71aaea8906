#!/usr/bin/env python3
"""Reads an installer's ".project" section as an outside reader would: the little-endian length
that counts itself, raw deflate, then big-endian section headers padded to 4 bytes.

    capsule_sections.py SECTION            one line per section: type, length, MD5 of its data;
                                           a checksum section shows "ok" or "wrong"
    capsule_sections.py SECTION --wrong-checksum OUT
                                           the same capsule with its checksum changed, as a
                                           section again
"""
import hashlib
import struct
import sys
import zlib


def sections(data):
    at = 0
    while at < len(data):
        word, = struct.unpack(">I", data[at:at + 4])
        kind, length, header = word >> 24 & 0x7F, word & 0xFFFFFF, 4
        if word & 0x80000000:
            extra, = struct.unpack(">I", data[at + 4:at + 8])
            kind += extra >> 1 & 0x7FFFFF80
            length |= (extra << 24) & 0xFFFFFFFF
            header = 8
        yield at, kind, data[at + header:at + header + length]
        at += (header + length + 3) // 4 * 4


def main():
    section = open(sys.argv[1], "rb").read()
    length, = struct.unpack("<I", section[:4])
    capsule = zlib.decompressobj(-15).decompress(section[4:length])
    if len(sys.argv) == 2:
        for at, kind, body in sections(capsule):
            note = hashlib.md5(body).hexdigest()
            if kind == 2:
                note = "ok" if hashlib.md5(capsule[:at]).digest() == body else "wrong"
            print(kind, len(body), note)
        return
    damaged = bytearray(capsule)
    for at, kind, body in sections(capsule):
        if kind == 2:
            damaged[at + 4] ^= 0xFF
    packer = zlib.compressobj(9, zlib.DEFLATED, -15)
    packed = packer.compress(bytes(damaged)) + packer.flush() + bytes(5)
    packed += bytes(-len(packed) % 4)
    open(sys.argv[3], "wb").write(struct.pack("<I", len(packed) + 4) + packed)


main()
