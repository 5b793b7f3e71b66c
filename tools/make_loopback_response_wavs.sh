#!/bin/sh
# The response WAV files of the virtual sound card's tests, made by programs other than Tavelo:
# sox writes each sample format from one list of raw floats; Python's own `wave` module writes
# a 16-bit file and Python's struct a float file laid out as scipy.io.wavfile writes it (format
# 3, 18-byte format chunk, "fact" chunk). Every value is a power of two, so each format holds it
# exactly. Run once from the repository root (needs Debian's sox and python3); the files are
# committed under tests/data/engine/.
#
#   mono:   0.125 at sample 10, 0.5 at sample 137, -0.25 at sample 300, 512 samples
#   stereo: left as mono; right 0.75 at sample 20, -0.125 at sample 64
set -e
OUT=tests/data/engine
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

python3 - "$TMP" "$OUT" <<'PY'
import struct, sys, wave
tmp, out = sys.argv[1], sys.argv[2]
n = 512
left = [0.0] * n
left[10], left[137], left[300] = 0.125, 0.5, -0.25
right = [0.0] * n
right[20], right[64] = 0.75, -0.125
with open(tmp + "/mono.f32", "wb") as f:
    f.write(struct.pack("<%df" % n, *left))
with open(tmp + "/stereo.f32", "wb") as f:
    f.write(b"".join(struct.pack("<ff", a, b) for a, b in zip(left, right)))
with wave.open(out + "/loopback_response_s16_pywave.wav", "wb") as w:
    w.setnchannels(1)
    w.setsampwidth(2)
    w.setframerate(48000)
    w.writeframes(struct.pack("<%dh" % n, *(int(v * 32768) for v in left)))
data = struct.pack("<%df" % n, *left)
fmt = struct.pack("<HHIIHHH", 3, 1, 48000, 48000 * 4, 4, 32, 0)
body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"fact" + struct.pack("<II", 4, n) \
    + b"data" + struct.pack("<I", len(data)) + data
with open(out + "/loopback_response_f32_scipy.wav", "wb") as f:
    f.write(b"RIFF" + struct.pack("<I", len(body)) + body)
PY

RAW="-t raw -r 48000 -e floating-point -b 32 -L"
sox $RAW -c 1 "$TMP/mono.f32" -e floating-point -b 32 "$OUT/loopback_response_f32_sox.wav"
sox -D $RAW -c 1 "$TMP/mono.f32" -e signed-integer -b 16 "$OUT/loopback_response_s16_sox.wav"
sox -D $RAW -c 1 "$TMP/mono.f32" -e signed-integer -b 24 "$OUT/loopback_response_s24_sox.wav"
sox -D $RAW -c 1 "$TMP/mono.f32" -e signed-integer -b 32 "$OUT/loopback_response_s32_sox.wav"
sox -D $RAW -c 2 "$TMP/stereo.f32" -e signed-integer -b 16 "$OUT/loopback_response_stereo_s16_sox.wav"
