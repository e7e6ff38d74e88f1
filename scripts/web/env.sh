# Sourced by the browser build's scripts: where things go and how emscripten is run.
# Debian's emscripten keeps its library cache read-only under /usr/share; a copy in build-web/ is
# writable, so the libraries it builds on first use (libc++ with exceptions, SDL's GL glue) can be
# added to it.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
web="$root/build-web"
# The libraries built from Debian's sources do not change with the game: they are kept for every
# clone of this machine (TARN_WEB_CACHE), as ccache keeps objects, and built again only for new
# source versions.
cache="${TARN_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tarn/web}"
prefix="$cache/prefix"
export EM_CACHE="$cache/em-cache"
export EM_FROZEN_CACHE=""  # empty is false; "0" would count as true
# The linker's JavaScript passes need acorn and its friends from Debian's node modules, which a
# node installed from elsewhere does not see.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
jobs=${TARN_JOBS:-$(nproc)}

prepare_em_cache() {
  if [[ ! -d "$EM_CACHE" ]]; then
    local system_cache
    system_cache=$(sed -n "s/^CACHE *= *'\(.*\)'.*/\1/p" /usr/share/emscripten/.emscripten)
    [[ -n "$system_cache" ]] || system_cache=/usr/share/emscripten/cache
    mkdir -p "$cache"
    rm -rf "$EM_CACHE.tmp"
    cp -a "$system_cache" "$EM_CACHE.tmp"
    mv "$EM_CACHE.tmp" "$EM_CACHE"
  fi
}
