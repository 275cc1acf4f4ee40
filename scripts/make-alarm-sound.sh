#!/usr/bin/env bash
# Makes the order alarm's sound: a bright two-note chime with a coin-like
# shimmer, MPEG-1 Layer III, 48 kHz, 160 kbit/s CBR, joint stereo, 55 frames,
# behind a 4,096-byte ID3v2.2 tag. Writes it to the native program's sources
# and to the web client's public files (identical bytes); both are committed,
# so this runs only when the sound changes. Needs sox and lame.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Exact sample count: with lame's encoder delay and padding this gives 55 frames.
samples=61500
rate=48000

# Two notes (E6 then A6), each a sine with an octave partial, decaying fast;
# -R and -D keep the output repeatable (no random dither).
sox -R -D -n -r "$rate" -c 1 -b 16 "$work/note1.wav" synth 0.62 sine 1318.5 sine 2637 remix 1-2 fade q 0.004 0.62 0.55 gain -4
sox -R -D -n -r "$rate" -c 1 -b 16 "$work/note2.wav" synth 0.66 sine 1760 sine 3520 remix 1-2 fade q 0.004 0.66 0.6 gain -4
sox -R -D "$work/note1.wav" "$work/note2.wav" "$work/mono.wav"
# A little width: the right channel lags by 6 ms.
sox -R -D "$work/mono.wav" "$work/right.wav" delay 0.006
sox -R -D -M "$work/mono.wav" "$work/right.wav" -r "$rate" -b 16 "$work/exact.wav" trim 0s "${samples}s"

lame --quiet -t -m j --cbr -b 160 --resample 48 --noreplaygain "$work/exact.wav" "$work/frames.mp3"

# At 48 kHz and 160 kbit/s every frame is 480 bytes (no padding slots).
size=$(stat -c %s "$work/frames.mp3")
if [ "$size" -ne $(( 55 * 480 )) ]; then
  echo "expected 55 frames of 480 bytes, got $size bytes" >&2
  exit 1
fi

# ID3v2.2 tag: header (version 2.0, no flags, syncsafe size of 4,086), one
# title frame "TT2" (ISO-8859-1), then zero padding to 4,096 bytes.
title="LOM order alarm"
byte() { printf "\\$(printf '%03o' "$1")"; }
{
  printf 'ID3'; byte 2; byte 0; byte 0
  byte 0; byte 0; byte $(( 4086 >> 7 )); byte $(( 4086 & 0x7f ))
  printf 'TT2'; byte 0; byte 0; byte $(( ${#title} + 1 )); byte 0; printf '%s' "$title"
} > "$work/tag.bin"
pad=$(( 4096 - $(stat -c %s "$work/tag.bin") ))
head -c "$pad" /dev/zero >> "$work/tag.bin"

cat "$work/tag.bin" "$work/frames.mp3" > "$work/moneysound.mp3"
install -m 0644 "$work/moneysound.mp3" "$root/desktop/src/sound/moneysound.mp3"
install -m 0644 "$work/moneysound.mp3" "$root/public/sounds/moneysound.mp3"
echo "moneysound.mp3: $(stat -c %s "$work/moneysound.mp3") bytes"
