#!/usr/bin/env bash
# Builds the libraries the browser build links (SDL2 and its image, font and sound libraries,
# FreeType, Ogg Vorbis, Box2D, and the header-only GLM and JSON) from Debian's source packages with
# emscripten, into a cache folder outside the clone. The folder's name carries the versions of
# emscripten, of each source package and of this recipe, so a later run with the same versions
# reuses it and any change builds a fresh one. Prints the folder on stdout.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
cache_root="${QUIVVLE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quivvle-web}"
sources=(libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer libogg libvorbis box2d freetype glm nlohmann-json3)

log() { echo "web deps: $*" >&2; }

# The .dsc names apt would fetch carry each package's exact version.
dsc_names=""
for s in "${sources[@]}"; do
  name=$(apt-get source --print-uris "$s" 2>/dev/null | grep -o "'[^']*\.dsc'" | head -1 | tr -d "'" || true)
  [ -n "$name" ] || { log "no source package $s (is the deb-src line in place and apt-get update run?)"; exit 1; }
  dsc_names+="${name##*/} "
done
key=$( { emcc --version | sed -n 1p; echo "$dsc_names"; cat "$0"; } | sha256sum | cut -c1-16)
prefix="$cache_root/deps-$key"
if [ -f "$prefix/.complete" ]; then
  log "reusing $prefix"
  echo "$prefix"
  exit 0
fi

log "building into $prefix (${dsc_names% })"
# Installed in place (pkg-config files hold their folder); .complete, written last, marks it usable.
rm -rf "$prefix"
mkdir -p "$prefix"
work=$(mktemp -d "$cache_root/work.XXXXXX")
trap 'rm -rf "$work"' EXIT
jobs="${QUIVVLE_WEB_JOBS:-$(nproc)}"

(cd "$work" && apt-get source --download-only "${sources[@]}" >"$work/fetch.log" 2>&1 &&
  for d in *.dsc; do dpkg-source --no-check -x "$d" >>"$work/fetch.log" 2>&1; done) ||
  { cat "$work/fetch.log" >&2; log "fetching the source packages failed"; exit 1; }

src_of() { find "$work" -maxdepth 1 -type d -name "$1-[0-9]*" | head -1; }

# Configure checks that run a test program run it in node; emcmake's own choice of node flags
# is refused by current node.
emulator=("-DCMAKE_CROSSCOMPILING_EMULATOR=$(command -v node);--no-experimental-fetch")

# One library: configure with emscripten's CMake wrapper into the shared prefix, build, install.
build() {
  local name="$1" dir; shift
  dir=$(src_of "$name")
  log "$name"
  if ! { emcmake cmake -S "$dir" -B "$work/build-$name" -DCMAKE_BUILD_TYPE=Release \
           -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
           -DBUILD_SHARED_LIBS=OFF "$@" "${emulator[@]}" &&
         cmake --build "$work/build-$name" -j"$jobs" &&
         cmake --install "$work/build-$name"; } >"$work/$name.log" 2>&1; then
    tail -40 "$work/$name.log" >&2
    log "$name failed (the last lines of its log are above)"
    exit 1
  fi
}

build libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
build freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
# Only the kinds of file the page's content holds (PNG, and JPEG for its opaque pictures), and
# only the Ogg sounds: every other decoder is code a phone downloads and never runs.
build libsdl2-image -DSDL2IMAGE_VENDORED=ON -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
  -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
  -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF \
  -DSDL2IMAGE_XV=OFF
build libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF
build libsdl2-mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC_LIBFLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_VORBIS=STB
build libogg -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF
build libvorbis -DBUILD_TESTING=OFF
build box2d -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
build glm -DGLM_TEST_ENABLE=OFF
build nlohmann-json3 -DJSON_BuildTests=OFF

touch "$prefix/.complete"
log "done"
echo "$prefix"
