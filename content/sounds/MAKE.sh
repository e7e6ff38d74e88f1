#!/usr/bin/env bash
# Regenerates every sound in this folder from synthesised tones.
# Needs sox with Vorbis support (Debian: sox libsox-fmt-all). The game only plays the results.
set -euo pipefail
OUT="$(cd "$(dirname "$0")" && pwd)"
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT
RATE=44100
S() { sox -R -V1 -n -r "$RATE" -c 1 -b 16 "$@"; }

# ---- effects ----
S "$OUT/click.wav" synth 0.06 pluck %15 fade q 0.001 0.06 0.04 highpass 300 gain -n -3

for n in 3 7 10 15; do S "$TMP/r$n.wav" synth 0.16 pluck %$n fade q 0.003 0.16 0.08; done
sox -R -V1 "$TMP/r3.wav" "$TMP/r7.wav" "$TMP/r10.wav" "$TMP/r15.wav" "$TMP/right_dry.wav" pad 0 0.25
sox -R -V1 "$TMP/right_dry.wav" "$OUT/right.wav" reverb 25 50 60 remix - gain -n -3

S "$OUT/wrong.wav" synth 0.5 square 330:150 lowpass 900 lowpass 900 tremolo 18 40 fade q 0.01 0.5 0.25 gain -n -8

fan() { S "$TMP/f$1.wav" synth "$2" sawtooth %"$1" sawtooth %"$(($1 + 12))" remix - lowpass 2200 fade q 0.01 "$2" "$3"; }
fan 3 0.14 0.05; fan 7 0.14 0.05; fan 10 0.14 0.05
S "$TMP/fc.wav" synth 0.9 sawtooth %15 sawtooth %19 sawtooth %22 sawtooth %3 remix - lowpass 2400 fade q 0.02 0.9 0.5
sox -R -V1 "$TMP/f3.wav" "$TMP/f7.wav" "$TMP/f10.wav" "$TMP/f10.wav" "$TMP/fc.wav" "$TMP/win_dry.wav" pad 0 0.4
sox -R -V1 "$TMP/win_dry.wav" "$OUT/win.wav" reverb 30 50 70 remix - gain -n -3

S "$OUT/popup.wav" synth 0.16 sine 280:900 fade q 0.005 0.16 0.08 gain -n -6

S "$TMP/s1.wav" synth 0.09 triangle %27 fade q 0.002 0.09 0.05
S "$TMP/s2.wav" synth 0.4 triangle %34 synth 0.4 sine amod 12 fade q 0.002 0.4 0.35
sox -R -V1 "$TMP/s1.wav" "$TMP/s2.wav" "$TMP/star_dry.wav" pad 0 0.3
sox -R -V1 "$TMP/star_dry.wav" "$OUT/star.wav" reverb 40 50 80 remix - gain -n -4

S "$OUT/whoosh.wav" synth 0.45 pinknoise band 1400 1200 highpass 300 fade q 0.2 0.45 0.25 phaser 0.8 0.74 3 0.4 0.5 -t gain -n -6

# Street, snow and clock: a ball bouncing, water poured, a shiver, a bonk on the head, a clock's tick.
S "$TMP/b1.wav" synth 0.12 sine 220:90 fade q 0.002 0.12 0.08
S "$TMP/b2.wav" synth 0.09 sine 200:90 fade q 0.002 0.09 0.06 gain -4
sox -R -V1 "$TMP/b1.wav" "$TMP/b2.wav" "$OUT/bounce.wav" gain -n -4
S "$OUT/splash.wav" synth 0.7 brownnoise band 900 700 fade q 0.01 0.7 0.5 tremolo 9 30 gain -n -6
S "$OUT/shiver.wav" synth 0.8 square 180 square 184 remix - lowpass 700 tremolo 24 90 fade q 0.05 0.8 0.3 gain -n -9
S "$OUT/bonk.wav" synth 0.25 triangle 520:160 fade q 0.001 0.25 0.2 gain -n -5
S "$OUT/tick.wav" synth 0.03 pluck %24 fade q 0.001 0.03 0.02 highpass 900 gain -n -8

# ---- music ----
# A score line is "NOTE:LENGTH ..." with NOTE in semitones from A4 (r = rest) and LENGTH in steps.
# Every line of a song lasts the same number of steps, so the mixed tracks loop seamlessly.
line() { # name step-seconds voice score...
    local name=$1 step=$2 voice=$3; shift 3
    local i=0 files=()
    for tok in "$@"; do
        local n=${tok%%:*} len=${tok##*:}
        local d; d=$(awk "BEGIN{printf \"%.6f\", $len*$step}")
        local f="$TMP/${name}_$i.wav"
        if [ "$n" = r ]; then S "$f" trim 0 "$d"
        else
            case $voice in
                pluck)  S "$f" synth "$d" pluck %"$n" lowpass 3500 fade q 0.004 "$d" 0.03 ;;
                bell)   S "$f" synth "$d" sine %"$n" sine %"$((n + 12))" remix 1v0.8,2v0.2 fade q 0.004 "$d" "$(awk "BEGIN{print $d*0.8}")" ;;
                bass)   S "$f" synth "$d" triangle %"$n" lowpass 600 fade q 0.01 "$d" 0.06 ;;
            esac
        fi
        files+=("$f"); i=$((i + 1))
    done
    sox -R -V1 "${files[@]}" "$TMP/$name.wav"
}
chords() { # name bar-seconds chord... (chord = three semitone offsets joined by commas)
    local name=$1 bar=$2; shift 2
    local i=0 files=()
    for c in "$@"; do
        IFS=, read -r a b e <<<"$c"
        S "$TMP/${name}_$i.wav" synth "$bar" sine %"$a" sine %"$b" sine %"$e" triangle %"$((a - 12))" remix - tremolo 4 15 fade q 0.03 "$bar" 0.05
        files+=("$TMP/${name}_$i.wav"); i=$((i + 1))
    done
    sox -R -V1 "${files[@]}" "$TMP/$name.wav"
}
beat() { # name step-seconds bars pattern (K kick, S snare, H hat, h soft hat, . rest)
    local name=$1 step=$2 bars=$3 pat=$4
    S "$TMP/K.wav" synth 0.14 sine 150:45 fade q 0.002 0.14 0.12 pad 0 "$(awk "BEGIN{print $step-0.14}")"
    S "$TMP/S.wav" synth 0.12 pinknoise band 1800 1500 fade q 0.001 0.12 0.11 gain -8 pad 0 "$(awk "BEGIN{print $step-0.12}")"
    S "$TMP/H.wav" synth 0.05 whitenoise highpass 7000 fade q 0.001 0.05 0.045 gain -10 pad 0 "$(awk "BEGIN{print $step-0.05}")"
    S "$TMP/h.wav" synth 0.04 whitenoise highpass 8000 fade q 0.001 0.04 0.035 gain -18 pad 0 "$(awk "BEGIN{print $step-0.04}")"
    S "$TMP/dot.wav" trim 0 "$step"
    local files=()
    for ((b = 0; b < bars; b++)); do
        for ((k = 0; k < ${#pat}; k++)); do
            local c=${pat:k:1}; [ "$c" = . ] && c=dot; files+=("$TMP/$c.wav")
        done
    done
    sox -R -V1 "${files[@]}" "$TMP/$name.wav"
}

# music_1: C major, 120 bpm, eighth-note steps, 16 bars (32 s): C G Am F
C=-9,-5,-2; G=-14,-10,-7; Am=-12,-9,-5; F=-16,-12,-9
chords m1c 2 $C $G $Am $F $C $G $Am $F $C $G $Am $F $C $G $Am $F
line m1b 0.25 bass \
  -33:4 -33:4 -26:4 -26:4 -24:4 -24:4 -28:4 -28:4  -33:4 -33:4 -26:4 -26:4 -24:4 -24:4 -28:4 -28:4 \
  -33:4 -33:4 -26:4 -26:4 -24:4 -24:4 -28:4 -28:4  -33:4 -33:4 -26:4 -26:4 -24:4 -24:4 -28:4 -28:4
line m1m 0.25 pluck \
  3:2 7:2 10:2 7:2  10:2 14:2 10:4   12:2 10:2 7:2 3:2  5:6 r:2 \
  3:2 7:2 10:2 15:2  14:4 10:4   12:2 15:2 12:2 10:2  8:4 7:4 \
  15:2 14:2 12:2 10:2  14:4 10:4   12:2 10:2 7:2 5:2  8:2 7:2 5:4 \
  3:2 5:2 7:2 10:2  7:2 5:2 2:4   3:2 r:2 0:2 3:2  5:4 r:4
beat m1d 0.25 16 KhHhShHh
sox -R -V1 -m -v 0.9 "$TMP/m1m.wav" -v 0.35 "$TMP/m1c.wav" -v 0.55 "$TMP/m1b.wav" -v 0.6 "$TMP/m1d.wav" -r 22050 -C 3 "$OUT/music_1.ogg" gain -n -4

# music_2: G major, 100 bpm, eighth-note steps, 12 bars (28.8 s): G Em C D
G2=-14,-10,-7; Em=-17,-14,-10; C2=-9,-5,-2; D=-7,-3,0
chords m2c 2.4 $G2 $Em $C2 $D $G2 $Em $C2 $D $G2 $Em $C2 $D
line m2b 0.3 bass \
  -26:3 -26:3 -19:2 -29:3 -29:3 -22:2 -33:3 -33:3 -26:2 -31:3 -31:3 -24:2 \
  -26:3 -26:3 -19:2 -29:3 -29:3 -22:2 -33:3 -33:3 -26:2 -31:3 -31:3 -24:2 \
  -26:3 -26:3 -19:2 -29:3 -29:3 -22:2 -33:3 -33:3 -26:2 -31:3 -31:3 -24:2
line m2m 0.3 bell \
  10:2 14:2 17:2 14:2  12:2 10:2 7:4   7:2 10:2 12:2 15:2  14:4 12:2 10:2 \
  10:2 14:2 17:2 22:2  19:4 17:4   15:2 17:2 19:2 15:2  14:6 r:2 \
  10:2 12:2 14:2 10:2  7:4 5:4   3:2 7:2 10:2 7:2  9:4 r:4
beat m2d 0.3 12 KhHhShHK
sox -R -V1 -m -v 0.9 "$TMP/m2m.wav" -v 0.35 "$TMP/m2c.wav" -v 0.55 "$TMP/m2b.wav" -v 0.55 "$TMP/m2d.wav" -r 22050 -C 3 "$OUT/music_2.ogg" gain -n -6

# music_home: F major, 84 bpm, eighth-note steps, 8 bars (22.8 s): F Dm Bb C, a quiet tune for the home screen
F3=-16,-12,-9; Dm=-19,-16,-12; Bb=-23,-19,-16; C3=-21,-17,-14
chords mhc 2.857 $F3 $Dm $Bb $C3 $F3 $Dm $Bb $C3
line mhb 0.357 bass \
  -28:4 -28:4 -31:4 -31:4 -35:4 -35:4 -33:4 -33:4 \
  -28:4 -28:4 -31:4 -31:4 -35:4 -35:4 -33:4 -33:4
line mhm 0.357 bell \
  3:2 7:2 10:4  8:2 7:2 5:4   2:2 5:2 7:2 10:2  7:6 r:2 \
  3:2 7:2 12:4  10:2 8:2 7:4   5:2 3:2 2:2 5:2  3:6 r:2
sox -R -V1 -m -v 0.9 "$TMP/mhm.wav" -v 0.4 "$TMP/mhc.wav" -v 0.5 "$TMP/mhb.wav" -r 22050 -C 3 "$OUT/music_home.ogg" gain -n -7

# ---- voices: the kid's giggles (a few "hee" syllables falling in pitch) ----
giggle() { # name syllable-seconds gap-seconds start-hz...
    local name=$1 len=$2 gap=$3; shift 3
    local i=0 files=()
    for hz in "$@"; do
        local end=$((hz * 4 / 5))
        S "$TMP/${name}_$i.wav" synth "$len" triangle "$hz:$end" synth "$len" sine amod 28 40 \
            band "$((hz * 2))" 900 fade q 0.01 "$len" "$(awk "BEGIN{print $len*0.6}")" pad 0 "$gap"
        files+=("$TMP/${name}_$i.wav"); i=$((i + 1))
    done
    sox -R -V1 "${files[@]}" "$TMP/${name}_dry.wav"
    sox -R -V1 "$TMP/${name}_dry.wav" "$OUT/$name.wav" reverb 20 50 40 remix - gain -n -4
}
giggle giggle_1 0.09 0.05 820 780 740 690
giggle giggle_2 0.07 0.04 980 900 980 860 800
giggle giggle_3 0.12 0.07 700 760 640
