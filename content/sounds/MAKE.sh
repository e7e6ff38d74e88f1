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

# water hitting water: a noise burst that falls in pitch, with a few drips after it
S "$TMP/sp1.wav" synth 0.5 brownnoise synth 0.5 pinknoise mix lowpass 3000 fade q 0.005 0.5 0.42 gain -n -3
S "$TMP/sp2.wav" synth 0.06 sine 900:1500 fade q 0.002 0.06 0.04 pad 0.05 0.04
sox -R -V1 "$TMP/sp1.wav" "$TMP/sp2.wav" "$TMP/sp2.wav" "$OUT/sploosh.wav" reverb 20 50 40 remix - gain -n -6

# a bee: a low sawtooth that wobbles in pitch and loudness
S "$OUT/buzz.wav" synth 0.9 sawtooth 190 synth 0.9 sine fmod 7 tremolo 23 40 lowpass 1800 fade q 0.05 0.9 0.2 gain -n -10

# a bonk that bounces: a sine dropping fast, with a springy wobble
S "$OUT/boing.wav" synth 0.45 sine 420:140 synth 0.45 sine fmod 18 fade q 0.003 0.45 0.3 gain -n -6

# a cat's meow: a nasal tone that rises and falls, through a vowel-like band
S "$TMP/mw.wav" synth 0.55 sawtooth 420:760 fade q 0.04 0.55 0.3 band 1100 700 gain -n -2
S "$TMP/mw2.wav" synth 0.2 sawtooth 760:380 fade q 0.0 0.2 0.18 band 1000 700 gain -n -4
sox -R -V1 "$TMP/mw.wav" "$TMP/mw2.wav" "$OUT/meow.wav" tremolo 6 20 gain -n -6

# water_splash: water thrown or falling in
S "$OUT/water_splash.wav" synth 0.6 whitenoise band 900 700 lowpass 3000 fade p 0.005 0.6 0.45 tremolo 9 50 gain -n -6
# bus_honk: a friendly bus horn, two notes together
S "$OUT/bus_honk.wav" synth 0.5 square 349 square 440 remix - lowpass 1400 fade q 0.02 0.5 0.1 gain -n -8
# metal_clang: metal on a hard street
S "$OUT/metal_clang.wav" synth 0.7 sine 1250 sine 1790 sine 2630 remix - fade p 0.001 0.7 0.65 gain -n -8
# spring_boing: a spring, for bounces that go nowhere
S "$OUT/spring_boing.wav" synth 0.55 sine 180:520 synth 0.55 sine amod 16 fade q 0.005 0.55 0.3 gain -n -6
# balloon_pop: a balloon that bursts
S "$OUT/balloon_pop.wav" synth 0.12 pinknoise lowpass 2500 fade p 0.001 0.12 0.1 gain -n -3
# munch: two quick bites
S "$TMP/bite.wav" synth 0.09 brownnoise band 600 500 fade p 0.002 0.09 0.07 pad 0 0.1
sox -R -V1 "$TMP/bite.wav" "$TMP/bite.wav" "$OUT/munch.wav" gain -n -4

# alarm_ring: an alarm clock's bell, rattling
S "$OUT/alarm_ring.wav" synth 0.9 square 1320 square 1760 remix - lowpass 4000 tremolo 22 90 fade q 0.005 0.9 0.15 gain -n -12

# Street, snow and clock: a ball bouncing, water poured, a shiver, a bonk on the head, a clock's tick.
S "$TMP/b1.wav" synth 0.12 sine 220:90 fade q 0.002 0.12 0.08
S "$TMP/b2.wav" synth 0.09 sine 200:90 fade q 0.002 0.09 0.06 gain -4
sox -R -V1 "$TMP/b1.wav" "$TMP/b2.wav" "$OUT/bounce.wav" gain -n -4
S "$OUT/splash.wav" synth 0.7 brownnoise band 900 700 fade q 0.01 0.7 0.5 tremolo 9 30 gain -n -6
S "$OUT/shiver.wav" synth 0.8 square 180 square 184 remix - lowpass 700 tremolo 24 90 fade q 0.05 0.8 0.3 gain -n -9
S "$OUT/bonk.wav" synth 0.25 triangle 520:160 fade q 0.001 0.25 0.2 gain -n -5
S "$OUT/tick.wav" synth 0.03 pluck %24 fade q 0.001 0.03 0.02 highpass 900 gain -n -8
# situation effects
S "$OUT/thud.wav" synth 0.22 sine 520:140 fade q 0.002 0.22 0.16 gain -n -5
S "$OUT/snap.wav" synth 0.08 whitenoise highpass 2500 fade q 0.001 0.08 0.06 gain -n -6
S "$OUT/ding.wav" synth 0.9 sine %19 sine %31 remix 1v0.7,2v0.3 fade q 0.002 0.9 0.8 gain -n -6
S "$OUT/slide.wav" synth 0.7 sine 600:1400 tremolo 9 30 fade q 0.05 0.7 0.3 gain -n -10
S "$OUT/sizzle.wav" synth 0.8 whitenoise highpass 3000 tremolo 23 60 fade q 0.05 0.8 0.4 gain -n -12
S "$OUT/bloop.wav" synth 0.25 sine 200:700 fade q 0.005 0.25 0.12 gain -n -6
S "$OUT/whine.wav" synth 0.9 sawtooth 220 sawtooth 226 remix - lowpass 1400 tremolo 6 40 fade q 0.08 0.9 0.2 gain -n -12
S "$OUT/brr.wav" synth 0.5 square 110 tremolo 28 90 lowpass 700 fade q 0.02 0.5 0.2 gain -n -10
S "$TMP/sp1.wav" synth 0.35 pinknoise band 900 700 fade q 0.005 0.35 0.3
S "$TMP/sp2.wav" synth 0.12 sine 900:300 fade q 0.002 0.12 0.1 gain -6
sox -R -V1 -m "$TMP/sp1.wav" "$TMP/sp2.wav" "$OUT/splosh.wav" gain -n -6
S "$TMP/tw1.wav" synth 0.09 sine 2600:3600 fade q 0.005 0.09 0.04
S "$TMP/tw2.wav" synth 0.12 sine 2400:3900 fade q 0.005 0.12 0.06
sox -R -V1 "$TMP/tw1.wav" "$TMP/tw2.wav" "$OUT/tweet.wav" pad 0 0.05 gain -n -8
S "$OUT/rip.wav" synth 0.3 brownnoise highpass 1200 tremolo 40 80 fade q 0.01 0.3 0.1 gain -n -6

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
