#!/usr/bin/env bash
# Regenerates the game's sound effects under assets/Sounds/ with sox (mono OGG, 22.05 kHz).
# The generated files are committed; run this only to change them. Needs sox and libsox-fmt-base
# (scripts/install-deps.sh). Noise is repeatable (-R): a rerun only changes the OGG stream serials.
set -euo pipefail

out="$(cd "$(dirname "$0")/.." && pwd)/assets/Sounds"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

rate=22050
fmt=(-r "$rate" -c 1 -b 16)
ogg=(-C 3)  # vorbis quality 3: small, clean enough for effects
syn() { sox -R -n "${fmt[@]}" "$@"; }  # -R: repeatable noise

# jet_loop: the burner's roar, seamless when looped. Filtered noise with a slow flutter; the last
# 0.1 s cross-fades into the noise just before the start, so the loop point has no click.
syn "$work/roar.wav" synth 1.1 brownnoise synth 1.1 pinknoise mix \
  lowpass 1400 highpass 60 tremolo 9 18 gain -n -4
sox "$work/roar.wav" "$work/body.wav" trim 0.1 0.9
sox "$work/roar.wav" "$work/out.wav" trim 1.0 0.1 fade t 0 0.1 0.1
sox "$work/roar.wav" "$work/in.wav" trim 0 0.1 fade t 0.1
sox -m -v 1 "$work/out.wav" -v 1 "$work/in.wav" "$work/seam.wav"
sox "$work/body.wav" "$work/seam.wav" "${ogg[@]}" "$out/jet_loop.ogg"

# jet_start: ignition, a hiss burst over a rising thump.
syn "$work/hiss.wav" synth 0.7 pinknoise highpass 400 lowpass 5000 fade q 0.005 0.7 0.6
syn "$work/thump.wav" synth 0.7 sine 55-160 fade q 0.01 0.7 0.55
sox -m "$work/hiss.wav" "$work/thump.wav" "$work/ignition.wav" gain -n -3
sox "$work/ignition.wav" "${ogg[@]}" "$out/jet_start.ogg"

# rocket_loop: the rocket's motor, deeper and rougher than the jetpack's, seamless when looped the
# same way (the last 0.1 s cross-fades into the start).
syn "$work/rroar.wav" synth 1.3 brownnoise synth 1.3 square mix 38 \
  gain -10 lowpass 900 highpass 40 tremolo 23 30 gain -n -3
sox "$work/rroar.wav" "$work/rbody.wav" trim 0.1 1.1
sox "$work/rroar.wav" "$work/rout.wav" trim 1.2 0.1 fade t 0 0.1 0.1
sox "$work/rroar.wav" "$work/rin.wav" trim 0 0.1 fade t 0.1
sox -m -v 1 "$work/rout.wav" -v 1 "$work/rin.wav" "$work/rseam.wav"
sox "$work/rbody.wav" "$work/rseam.wav" "${ogg[@]}" "$out/rocket_loop.ogg"

# rocket_start: ignition, a rising whoosh over a low boom.
syn "$work/whoosh.wav" synth 0.9 pinknoise sinc 300-3000 fade q 0.01 0.9 0.7
syn "$work/boom.wav" synth 0.9 sine 90-35 fade q 0.005 0.9 0.8
sox -m "$work/whoosh.wav" "$work/boom.wav" "$work/rignition.wav" gain -n -3
sox "$work/rignition.wav" "${ogg[@]}" "$out/rocket_start.ogg"

# coin: two bright tones, the second ringing out.
syn "$work/c1.wav" synth 0.07 sine 988 fade 0.002 0.07 0.01
syn "$work/c2.wav" synth 0.35 sine 1319 synth 0.35 sine mix 2638 fade 0.002 0.35 0.32
sox "$work/c1.wav" "$work/c2.wav" "${ogg[@]}" "$out/coin.ogg" gain -n -4

# Goal: a rising plucked arpeggio (C5 E5 G5) and a held C6 with a little room.
notes=()
for n in 3 7 10; do
  syn "$work/n$n.wav" synth 0.14 pluck %$n fade 0 0.14 0.03
  notes+=("$work/n$n.wav")
done
syn "$work/n15.wav" synth 0.9 pluck %15 synth 0.9 pluck mix %3 fade 0 0.9 0.6
sox "${notes[@]}" "$work/n15.wav" "$work/jingle.wav" reverb 30 50 40 gain -n -3
sox "$work/jingle.wav" "${ogg[@]}" "$out/Goal.ogg"

for f in "$out"/*.ogg; do
  printf '%-12s %6s bytes  %ss\n' "$(basename "$f")" "$(stat -c %s "$f")" "$(soxi -D "$f")"
done
