#!/usr/bin/env bash
# Makes the malformed WAV and AIFF files of the sample-reader tests
# (tests/fixtures/malformed).  sox writes each file whole and right; the
# header is then changed in one place, so every file breaks exactly one rule:
#   block6.wav         2 channels of 16 bits in 6-byte blocks, byte rate = rate x 6
#                      (sox's 3-channel file whose channel count says 2), 4,410 frames
#   block2.wav         2 channels of 16 bits in 2-byte blocks, byte rate = rate x 2
#                      (sox's mono file whose channel count says 2)
#   byterate.wav       stereo 16 bits whose byte rate says rate x 2 (blocks are 4 bytes)
#   emptydata.wav      stereo 16 bits with an empty data chunk
#   cutdata.wav        stereo 16 bits, the file ends halfway through its data chunk
#   cut96k.wav         mono 16 bits at 96,000 Hz (a rate no tone holds), the file
#                      ends halfway through its data chunk, its RIFF size says so
#                      but its data chunk does not: its header is not read whole
#   emptydata.aiff     stereo 16 bits, "COMM" says 0 frames, "SSND" holds none
#   cutdata.aiff       stereo 16 bits, the file ends halfway through "SSND"
#   shortdata.aiff     stereo 16 bits, "SSND" holds half the frames "COMM" declares
#   nodata.aiff        stereo 16 bits without a "SSND" chunk
# Run from anywhere; needs sox and python3.
set -euo pipefail
out="$(cd "$(dirname "$0")/.." && pwd)/tests/fixtures/malformed"
mkdir -p "$out"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

synth() { # channels seconds type file
  sox -D -n -r 44100 -c "$1" -b 16 -e signed-integer -t "$3" "$4" synth "$2" sine 440 gain -6
}
# Plain PCM WAV files ("wavpcm"): sox would write more than two channels as
# WAVE_FORMAT_EXTENSIBLE.
synth 3 0.1 wavpcm "$tmp/three.wav"
synth 1 0.01 wavpcm "$tmp/mono.wav"
synth 2 0.01 wavpcm "$tmp/stereo.wav"
synth 2 0.01 aiff "$tmp/stereo.aiff"
sox -D -n -r 96000 -c 1 -b 16 -e signed-integer -t wavpcm "$tmp/mono96k.wav" synth 0.01 sine 440 gain -6

python3 - "$tmp" "$out" <<'PY'
import struct, sys
tmp, out = sys.argv[1], sys.argv[2]

def chunks(b, start, endian):
    at, found = start, {}
    while at + 8 <= len(b):
        cid = bytes(b[at:at + 4])
        size = struct.unpack(endian + 'I', b[at + 4:at + 8])[0]
        found[cid] = (at, size)
        at += 8 + size + (size & 1)
    return found

def wav(name):
    b = bytearray(open(f'{tmp}/{name}', 'rb').read())
    return b, chunks(b, 12, '<')

def fmt_at(c):
    return c[b'fmt '][0] + 8

def save(name, b):
    open(f'{out}/{name}', 'wb').write(bytes(b))

# Channel count changed, block size and byte rate kept.
for src, dst in (('three.wav', 'block6.wav'), ('mono.wav', 'block2.wav')):
    b, c = wav(src)
    struct.pack_into('<H', b, fmt_at(c) + 2, 2)
    save(dst, b)

b, c = wav('stereo.wav')
struct.pack_into('<I', b, fmt_at(c) + 8, 44100 * 2)
save('byterate.wav', b)

b, c = wav('stereo.wav')
at, size = c[b'data']
b = b[:at + 8] + b[at + 8 + size:]
struct.pack_into('<I', b, at + 4, 0)
struct.pack_into('<I', b, 4, len(b) - 8)
save('emptydata.wav', b)

b, c = wav('stereo.wav')
at, size = c[b'data']
save('cutdata.wav', b[:at + 8 + size // 2])

b, c = wav('mono96k.wav')
at, size = c[b'data']
b = b[:at + 8 + size // 2]
struct.pack_into('<I', b, 4, len(b) - 8)
save('cut96k.wav', b)

a = bytearray(open(f'{tmp}/stereo.aiff', 'rb').read())
c = chunks(a, 12, '>')
comm, ssnd = c[b'COMM'][0], c[b'SSND']
frames = struct.unpack('>I', a[comm + 10:comm + 14])[0]

e = bytearray(a)
struct.pack_into('>I', e, comm + 10, 0)
e = e[:ssnd[0] + 16] + e[ssnd[0] + 8 + ssnd[1]:]
struct.pack_into('>I', e, ssnd[0] + 4, 8)
struct.pack_into('>I', e, 4, len(e) - 8)
save('emptydata.aiff', e)

save('cutdata.aiff', a[:ssnd[0] + 16 + (ssnd[1] - 8) // 2])

s = bytearray(a)
half = (frames // 2) * 4
s = s[:ssnd[0] + 16 + half] + s[ssnd[0] + 8 + ssnd[1]:]
struct.pack_into('>I', s, ssnd[0] + 4, 8 + half)
struct.pack_into('>I', s, 4, len(s) - 8)
save('shortdata.aiff', s)

n = a[:ssnd[0]] + a[ssnd[0] + 8 + ssnd[1]:]
struct.pack_into('>I', n, 4, len(n) - 8)
save('nodata.aiff', n)
PY
