# Turns a patch that bsdiff wrote (the BSDIFF40 header, three bzip2 blocks, 64-bit
# sign-magnitude integers) into the installer's own container: four big-endian 32-bit integers
# (control length in bytes, diff length, extra length, new size), then the control integers as
# big-endian 32-bit values, the diff block and the extra block, all uncompressed.
import bz2
import struct
import sys


def offtin(buf):
    value = int.from_bytes(buf[:8], "little")
    if value & (1 << 63):
        value = -(value & ~(1 << 63))
    return value


def main(source, target):
    data = open(source, "rb").read()
    if data[:8] != b"BSDIFF40":
        sys.exit("not a BSDIFF40 patch")
    control_length = offtin(data[8:16])
    diff_length = offtin(data[16:24])
    new_size = offtin(data[24:32])
    at = 32
    control = bz2.decompress(data[at:at + control_length])
    at += control_length
    diff = bz2.decompress(data[at:at + diff_length])
    at += diff_length
    extra = bz2.decompress(data[at:])
    integers = [offtin(control[i:i + 8]) for i in range(0, len(control), 8)]
    with open(target, "wb") as out:
        out.write(struct.pack(">iiii", 4 * len(integers), len(diff), len(extra), new_size))
        out.write(b"".join(struct.pack(">i", value) for value in integers))
        out.write(diff)
        out.write(extra)


main(sys.argv[1], sys.argv[2])
