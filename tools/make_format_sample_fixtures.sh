#!/usr/bin/env bash
# Makes the sample files of tests/fixtures/tonefile whose sample size a tone
# cannot hold, beside the 8- and 24-bit WAV files already there: 24-bit and
# 8-bit AIFF and 32-bit WAV (integer and float), 441 mono frames at 44,100 Hz
# (the 8-bit AIFF 440, so its sound chunk is even and needs no pad byte).
# Run from anywhere; needs sox.
set -euo pipefail
out="$(cd "$(dirname "$0")/.." && pwd)/tests/fixtures/tonefile"
mkdir -p "$out"
synth() { # bits encoding type file [length]
  sox -D -n -r 44100 -c 1 -b "$1" -e "$2" -t "$3" "$4" synth "${5:-0.01}" sine 440 gain -6
}
synth 24 signed-integer aiff "$out/mono24_44k.aif"
synth 8 signed-integer aiff "$out/mono8_44k.aif" 440s
synth 32 signed-integer wavpcm "$out/mono32_44k.wav"
synth 32 floating-point wav "$out/mono32f_44k.wav"
