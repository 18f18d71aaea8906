"""Writes the audio clip import's fixtures into the folder given, each with what the clip must
hold: NAME and NAME.expect (format channels width rate) and NAME.pcm (the samples' bytes).
Python's own sunau, aifc and wave modules write and read the files; sox writes one more."""
import warnings

warnings.simplefilter("ignore", DeprecationWarning)
import aifc  # noqa: E402
import math  # noqa: E402
import struct  # noqa: E402
import subprocess  # noqa: E402
import sunau  # noqa: E402
import sys  # noqa: E402
import wave  # noqa: E402

folder = sys.argv[1]
values = [0, 1000, -1000, 32767, -32768, 12345, -54, 7]


def expect(name, fields, pcm):
    with open(f"{folder}/{name}.expect", "w") as out:
        out.write(" ".join(str(f) for f in fields) + "\n")
    with open(f"{folder}/{name}.pcm", "wb") as out:
        out.write(pcm)


def after_header(name, offset):
    with open(f"{folder}/{name}", "rb") as f:
        return f.read()[offset:]


big = b"".join(struct.pack(">h", v) for v in values)
little = b"".join(struct.pack("<h", v) for v in values)

# A 16-bit big-endian AU and a mu-law one; the samples lie after the header as stored.
with sunau.open(f"{folder}/be16.au", "wb") as au:
    au.setnchannels(1)
    au.setsampwidth(2)
    au.setframerate(8000)
    au.setcomptype("NONE", "")
    au.writeframes(big)
header = struct.unpack(">I", after_header("be16.au", 4)[:4])[0]
expect("be16.au", (0, 1, 2, 8000), after_header("be16.au", header))
with sunau.open(f"{folder}/ulaw.au", "wb") as au:
    au.setnchannels(1)
    au.setsampwidth(2)
    au.setframerate(8000)
    au.setcomptype("ULAW", "")
    au.writeframes(big)
header = struct.unpack(">I", after_header("ulaw.au", 4)[:4])[0]
expect("ulaw.au", (1, 1, 1, 8000), after_header("ulaw.au", header))

# AIFF at rates whose 80-bit forms differ.
for rate in (8000, 11025, 22050, 44100):
    name = f"stereo{rate}.aiff"
    with aifc.open(f"{folder}/{name}", "wb") as a:
        a.aiff()
        a.setnchannels(2)
        a.setsampwidth(2)
        a.setframerate(rate)
        a.writeframes(big)
    with aifc.open(f"{folder}/{name}", "rb") as a:
        expect(name, (0, 2, 2, rate), a.readframes(a.getnframes()))

# A WAV with a LIST chunk before its data.
with wave.open(f"{folder}/plain.wav", "wb") as w:
    w.setnchannels(1)
    w.setsampwidth(2)
    w.setframerate(8000)
    w.writeframes(little)
with open(f"{folder}/plain.wav", "rb") as f:
    plain = f.read()
at = plain.index(b"data")
info = b"INFOISFT" + struct.pack("<I", 4) + b"test"
listed = plain[:at] + b"LIST" + struct.pack("<I", len(info)) + info + plain[at:]
listed = listed[:4] + struct.pack("<I", len(listed) - 8) + listed[8:]
with open(f"{folder}/list.wav", "wb") as f:
    f.write(listed)
expect("list.wav", (2, 1, 2, 8000), little)

# 96 kHz stereo: every two frames become one, each channel averaged (truncated toward zero).
frames = [(values[i % len(values)], values[(i * 3) % len(values)]) for i in range(16)]
with wave.open(f"{folder}/hi.wav", "wb") as w:
    w.setnchannels(2)
    w.setsampwidth(2)
    w.setframerate(96000)
    w.writeframes(b"".join(struct.pack("<hh", l, r) for l, r in frames))
joined = b""
for i in range(0, len(frames), 2):
    for c in range(2):
        joined += struct.pack("<h", math.trunc((frames[i][c] + frames[i + 1][c]) / 2))
expect("hi.wav", (2, 2, 2, 48000), joined)

# An 8-bit WAV from sox: unsigned samples, read back by Python's wave.
subprocess.run(["sox", "-n", "-r", "11025", "-b", "8", "-c", "1", f"{folder}/sox8.wav",
                "synth", "0.01", "sine", "440"], check=True)
with wave.open(f"{folder}/sox8.wav", "rb") as w:
    expect("sox8.wav", (2, 1, 1, 11025), w.readframes(w.getnframes()))

# Bytes of no known kind.
with open(f"{folder}/raw.bin", "wb") as f:
    f.write(bytes(range(200, 256)))
expect("raw.bin", (0, 1, 1, 11000), bytes(range(200, 256)))
