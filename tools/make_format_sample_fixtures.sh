#!/usr/bin/env bash
# Makes the sample files of tests/fixtures/tonefile whose format a tone
# cannot hold, or holds in another layout, beside the 8- and 24-bit WAV
# files already there; 441 mono frames at 44,100 Hz unless said otherwise:
#   mono24_44k.aif, mono8_44k.aif   24- and 8-bit AIFF (the 8-bit sound chunk
#                                   is odd, so a pad byte follows it)
#   mono32_44k.wav                  32-bit integer WAV
#   mono32f_44k.wav, mono64f_44k.wav  32- and 64-bit floating-point WAV
#   mono8u_44k.wav                  8-bit mu-law WAV (format 7)
#   mono24x_44k.wav                 24-bit WAV in the WAVE_FORMAT_EXTENSIBLE
#                                   layout, as sox writes more than 16 bits
#   four16x_44k.wav                 16-bit, 4 channels, extensible layout
#   stereo16x_44k.wav               stereo16_44k.wav rewritten in the
#                                   extensible layout (sub-format PCM):
#                                   the same samples
#   stereo32fx_44k.wav              32-bit floating-point stereo in the
#                                   extensible layout (sub-format float)
#   mono8list_44k.wav               8-bit WAV of 441 frames (an odd data
#                                   chunk, a pad byte) and a "LIST" chunk
#                                   after it, as editors append one
#   mono16_44k.aifc                 16-bit AIFF-C, uncompressed ("NONE")
#   notasample.wav                  a text file named as a WAV file
# Run from anywhere; needs sox and python3.
set -euo pipefail
out="$(cd "$(dirname "$0")/.." && pwd)/tests/fixtures/tonefile"
mkdir -p "$out"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
synth() { # bits encoding type file [channels]
  sox -D -n -r 44100 -c "${5:-1}" -b "$1" -e "$2" -t "$3" "$4" synth 0.01 sine 440 gain -6
}
synth 24 signed-integer aiff "$out/mono24_44k.aif"
synth 8 signed-integer aiff "$out/mono8_44k.aif"
synth 32 signed-integer wavpcm "$out/mono32_44k.wav"
synth 32 floating-point wav "$out/mono32f_44k.wav"
synth 64 floating-point wav "$out/mono64f_44k.wav"
synth 8 u-law wav "$out/mono8u_44k.wav"
synth 24 signed-integer wav "$out/mono24x_44k.wav"
synth 16 signed-integer wav "$out/four16x_44k.wav" 4
synth 32 floating-point wav "$tmp/stereo32f.wav" 2
synth 8 unsigned-integer wavpcm "$tmp/mono8.wav"
synth 16 signed-integer aifc "$out/mono16_44k.aifc"
printf 'Notes for the session: take the C sample again.\n' > "$out/notasample.wav"

python3 - "$tmp" "$out" <<'PY'
import struct, sys
tmp, out = sys.argv[1], sys.argv[2]
GUID_TAIL = bytes.fromhex('000000001000800000AA00389B71')

def chunks(b):
    at, found = 12, []
    while at + 8 <= len(b):
        cid, size = bytes(b[at:at + 4]), struct.unpack('<I', b[at + 4:at + 8])[0]
        found.append((cid, bytes(b[at + 8:at + 8 + size])))
        at += 8 + size + (size & 1)
    return found

def riff(found):
    body = b''.join(c + struct.pack('<I', len(d)) + d + (b'\0' if len(d) & 1 else b'')
                    for c, d in found)
    return b'RIFF' + struct.pack('<I', 4 + len(body)) + b'WAVE' + body

def extensible(src, dst):
    found = chunks(open(src, 'rb').read())
    fmt = dict(found)[b'fmt ']
    tag, channels, rate, byte_rate, align, bits = struct.unpack('<HHIIHH', fmt[:16])
    mask = {1: 0x4, 2: 0x3}[channels]
    ext = struct.pack('<HHI', 22, bits, mask) + struct.pack('<H', tag) + GUID_TAIL
    new = struct.pack('<HHIIHH', 0xFFFE, channels, rate, byte_rate, align, bits) + ext
    open(dst, 'wb').write(riff([(c, new if c == b'fmt ' else d) for c, d in found]))

extensible(f'{out}/stereo16_44k.wav', f'{out}/stereo16x_44k.wav')
extensible(f'{tmp}/stereo32f.wav', f'{out}/stereo32fx_44k.wav')

found = chunks(open(f'{tmp}/mono8.wav', 'rb').read())
info = b'INFO' + b'ISFT' + struct.pack('<I', 6) + b'tools\0'
open(f'{out}/mono8list_44k.wav', 'wb').write(riff(found + [(b'LIST', info)]))
PY
