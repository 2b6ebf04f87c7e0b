#!/usr/bin/env bash
# Makes tests/fixtures/tonefile/mono16_96k.wav: a plain 16-bit mono WAV at
# 96,000 Hz, a rate above the 65,535 Hz a tone's sampling-rate item can
# hold, so every reader of sample files refuses it and says why.
# Run from anywhere; needs sox.
set -euo pipefail
out="$(cd "$(dirname "$0")/.." && pwd)/tests/fixtures/tonefile"
mkdir -p "$out"
sox -D -n -r 96000 -c 1 -b 16 -e signed-integer -t wavpcm "$out/mono16_96k.wav" synth 0.005 sine 440 gain -6
