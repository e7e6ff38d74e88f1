#!/usr/bin/env bash
# Builds the game for the browser into build-web/game (tarn-game.js, .wasm, .data and index.html),
# after the libraries it links (built once).
set -euo pipefail
source "$(dirname "$0")/env.sh"
"$root/scripts/web/build-deps.sh"
# The header-only JSON and command-line libraries are the build machine's packages, seen through
# a folder of their own so that no other system header reaches the browser build.
host="$web/host-include"
mkdir -p "$host"
for header in nlohmann CLI; do
  [[ -e "$host/$header" ]] || ln -s "/usr/include/$header" "$host/$header"
done
# Objects go through ccache, whose cache this machine's clones share: a clone builds what changed.
export CCACHE_BASEDIR="$root"
if [[ ! -f "$web/game/build.ninja" ]]; then
  emcmake cmake -S "$root" -B "$web/game" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARN_WEB_PREFIX="$prefix" \
    -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
    -DTARN_WEB_HOST_INCLUDE="$host" >/dev/null
fi
cmake --build "$web/game" -j "$jobs"
