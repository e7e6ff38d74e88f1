#!/usr/bin/env bash
# The CPU time the windowed game spends on its home screen at rest, as a share of one core: each
# game binary given (default: build/tarn-game) opens its 414 x 736 window on a virtual X display
# (Xvfb, started here unless TARN_IDLE_DISPLAY names one), settles, and then its process's CPU
# time (user + system, every thread) is sampled from /proc over the measured seconds.
#
#   bench/idle_home_cpu.sh [GAME...]      TARN_IDLE_SECONDS (10), TARN_IDLE_SETTLE (3)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${TARN_IDLE_SECONDS:-10}
settle=${TARN_IDLE_SETTLE:-3}
games=("$@")
[[ ${#games[@]} -gt 0 ]] || games=("$root/build/tarn-game")

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

display=${TARN_IDLE_DISPLAY:-}
if [[ -z "$display" ]]; then
    command -v Xvfb >/dev/null || { echo "Xvfb is missing (apt-get install xvfb)" >&2; exit 2; }
    for number in $(seq 90 120); do
        [[ -e /tmp/.X11-unix/X$number || -e /tmp/.X$number-lock ]] && continue
        Xvfb ":$number" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
        xvfb_pid=$!
        display=":$number"
        break
    done
    [[ -n "$display" ]] || { echo "no free X display number" >&2; exit 2; }
    for _ in $(seq 50); do
        [[ -e /tmp/.X11-unix/X${display#:} ]] && break
        sleep 0.1
    done
fi

ticks=$(getconf CLK_TCK)
# utime + stime of the whole process, in clock ticks (fields 14 and 15 of /proc/PID/stat).
cpu_ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"; }

for game in "${games[@]}"; do
    home="$work/home-$RANDOM"
    mkdir -p "$home"
    HOME="$home" XDG_DATA_HOME="$home/data" DISPLAY="$display" SDL_AUDIODRIVER=dummy \
        "$game" --scene Home --content "$root/content" --prefs "$home/prefs.sqlite" >"$home/out.txt" 2>&1 &
    pid=$!
    sleep "$settle"
    if ! kill -0 "$pid" 2>/dev/null; then
        echo "$game: ended before it was measured:" >&2
        cat "$home/out.txt" >&2
        exit 1
    fi
    before=$(cpu_ticks "$pid")
    start=$(date +%s.%N)
    sleep "$seconds"
    after=$(cpu_ticks "$pid")
    end=$(date +%s.%N)
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    awk -v game="$game" -v used=$((after - before)) -v ticks="$ticks" -v start="$start" -v end="$end" \
        'BEGIN { printf "%s: %.1f %% of one core on the idle home screen (%.2f s of CPU in %.2f s)\n",
                 game, 100 * used / ticks / (end - start), used / ticks, end - start }'
done
