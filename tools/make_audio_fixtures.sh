#!/usr/bin/env bash
# Makes the sample files of the audio conversion tests (tests/fixtures/audio)
# with sox: short sines at the card's two rates (42,819 and 44,100 Hz), mono
# and stereo, 8, 16 and 24 bits, plus sox's own conversion of each to the
# other rate as 16-bit stereo, which the tests measure our converter against.
# Mono files hold a 1 kHz sine; stereo files 1 kHz left and 1.5 kHz right.
# Run from anywhere; needs sox.
set -euo pipefail
out="$(cd "$(dirname "$0")/.." && pwd)/tests/fixtures/audio"
mkdir -p "$out"
seconds=0.05

sine() { # rate channels bits file
  local synth=(sine 1000)
  [ "$2" = 2 ] && synth=(sine 1000 sine 1500)
  sox -D -n -r "$1" -c "$2" -b "$3" -e signed-integer -t wavpcm "$4" synth "$seconds" "${synth[@]}" gain -6
}

for rate in 42819 44100; do
  other=44100; [ "$rate" = 44100 ] && other=42819
  for ch in 1 2; do
    name=mono; [ "$ch" = 2 ] && name=stereo
    for bits in 8 16 24; do
      f="$out/sine_${rate}_${name}_${bits}.wav"
      if [ "$bits" = 8 ]; then
        sox -D -n -r "$rate" -c "$ch" -b 8 -e unsigned-integer -t wavpcm "$f" synth "$seconds" \
          $( [ "$ch" = 2 ] && echo sine 1000 sine 1500 || echo sine 1000 ) gain -6
      else
        sine "$rate" "$ch" "$bits" "$f"
      fi
      sox -D "$f" -b 16 -e signed-integer -c 2 -t wavpcm "$out/sox_${rate}_${name}_${bits}_to_${other}.wav" rate "$other"
    done
  done
done

# The card copy's longest chain: 8-bit mono at 22,050 Hz.
sox -D -n -r 22050 -c 1 -b 8 -e unsigned-integer -t wavpcm "$out/sine_22050_mono_8.wav" synth "$seconds" sine 1000 gain -6
