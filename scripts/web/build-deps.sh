#!/usr/bin/env bash
# Builds the libraries the game links, for the browser, once, into the shared cache (env.sh): SDL2 and its
# image, font and mixer libraries, FreeType and SQLite, all from Debian's own source packages (no
# emscripten port is fetched: nothing is downloaded from elsewhere).
set -euo pipefail
source "$(dirname "$0")/env.sh"
"$root/scripts/install-deps.sh" "$root/scripts/packages-web.txt"
prepare_em_cache
src="$cache/src"
mkdir -p "$src" "$prefix"

# Source packages need deb-src lines for the archive the machine already uses.
if ! grep -rqs "deb-src" /etc/apt/sources.list /etc/apt/sources.list.d/; then
  sudo_cmd=()
  [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
  if [[ -f /etc/apt/sources.list.d/debian.sources ]]; then
    sed -e 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
      "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/tarn-deb-src.sources >/dev/null
  else
    grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
      "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/tarn-deb-src.list >/dev/null
  fi
  "${sudo_cmd[@]}" apt-get update -qq
fi

# unpack PACKAGE: the unpacked source folder of a Debian source package, fetched once.
unpack() {
  local package=$1 folder
  folder=$(find "$src" -maxdepth 1 -type d -name "$package-[0-9]*" | head -n 1)
  if [[ -z "$folder" ]]; then
    (cd "$src" && apt-get source -qq --download-only "$package" >/dev/null 2>&1 &&
      dpkg-source -q -x "$(ls -t "$package"_*.dsc | head -n 1)" >/dev/null 2>&1)
    folder=$(find "$src" -maxdepth 1 -type d -name "$package-[0-9]*" | head -n 1)
  fi
  [[ -n "$folder" ]] || { echo "cannot unpack the source package $package" >&2; exit 1; }
  echo "$folder"
}

# cmake_build NAME SOURCE [options]: configures, builds and installs one library once per source
# version.
cmake_build() {
  local name=$1 source=$2
  shift 2
  local stamp="$prefix/.$(basename "$source").done"
  [[ -f "$stamp" ]] && return 0
  echo "building $name for the browser"
  rm -rf "$cache/deps/$name"
  emcmake cmake -S "$source" -B "$cache/deps/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$cache/deps/$name.log" 2>&1 ||
    { tail -n 30 "$cache/deps/$name.log" >&2; exit 1; }
  cmake --build "$cache/deps/$name" -j "$jobs" >>"$cache/deps/$name.log" 2>&1 &&
    cmake --install "$cache/deps/$name" >>"$cache/deps/$name.log" 2>&1 ||
    { tail -n 30 "$cache/deps/$name.log" >&2; exit 1; }
  touch "$stamp"
}
mkdir -p "$cache/deps"

cmake_build sdl2 "$(unpack libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF \
  -DSDL_THREADS=OFF
cmake_build freetype "$(unpack freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
# Pictures are SVG (its own rasteriser) and PNG (stb_image, no libpng); sounds WAV and Ogg Vorbis
# (stb_vorbis).
cmake_build sdl2_image "$(unpack libsdl2-image)" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF \
  -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_SVG=ON
cmake_build sdl2_ttf "$(unpack libsdl2-ttf)" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
cmake_build sdl2_mixer "$(unpack libsdl2-mixer)" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF \
  -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_WAVPACK=OFF

# SQLite's single-file source is made from its tree with Tcl, natively; then compiled for the
# browser. The game keeps no threads there, so SQLite is built without mutexes.
sqlite=$(unpack sqlite3)
if [[ ! -f "$prefix/.$(basename "$sqlite").done" ]]; then
  echo "building sqlite3 for the browser"
  mkdir -p "$cache/deps/sqlite3"
  (cd "$cache/deps/sqlite3" && [[ -f sqlite3.c ]] || { "$sqlite/configure" >/dev/null && make -j "$jobs" sqlite3.c >/dev/null; })
  mkdir -p "$prefix/include" "$prefix/lib"
  emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c "$cache/deps/sqlite3/sqlite3.c" -o "$cache/deps/sqlite3/sqlite3.o"
  emar rcs "$prefix/lib/libsqlite3.a" "$cache/deps/sqlite3/sqlite3.o"
  cp "$cache/deps/sqlite3/sqlite3.h" "$prefix/include/"
  touch "$prefix/.$(basename "$sqlite").done"
fi
echo "browser libraries ready in $prefix"
