#!/usr/bin/env bash
# The game in a browser. Installs what the web build needs (emscripten, Chromium, fonttools for
# the page's fonts, libjpeg-turbo's tools for its pictures, the Debian source packages of the
# libraries), builds those libraries once into a cache folder outside the clone
# ($QUIVVLE_WEB_CACHE, else ~/.cache/quivvle-web; reused while their versions stay), builds the
# game into build-web/ and serves it on 127.0.0.1 (port $PORT, else 8080; with $QUIVVLE_BOARD,
# http://HOST:PORT of a quivvle-board, the board's API too, at the page's own origin).
#
#   bash scripts/web.sh           build and serve; prints the address to open
#   bash scripts/web.sh --build   build only
#   bash scripts/web.sh --test    build and run the browser test (headless Chromium);
#                                 screenshots go to $QUIVVLE_WEB_SHOTS, else a temporary folder
set -euo pipefail
cd "$(dirname "$0")/.."

mode="${1:-serve}"
case "$mode" in
  serve | --build | --test) ;;
  *) echo "usage: bash scripts/web.sh [--build | --test]" >&2; exit 2 ;;
esac

packages=(emscripten chromium dpkg-dev nodejs npm fonts-dejavu-core fonttools libjpeg-turbo-progs)
sudo_cmd=""
[ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
apt_get() { $sudo_cmd env DEBIAN_FRONTEND=noninteractive apt-get "$@"; }

missing=()
for p in "${packages[@]}"; do
  # Another package may provide the command (a newer node brings its own npm).
  case "$p" in nodejs) command -v node >/dev/null && continue ;; npm) command -v npm >/dev/null && continue ;; esac
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  apt_get update
  apt_get install -y --no-install-recommends "${missing[@]}"
fi

# Source packages come from the mirror already configured: a deb-src twin of its entries.
if ! apt-get source --print-uris libsdl2 >/dev/null 2>&1; then
  src_list=/etc/apt/sources.list.d/quivvle-deb-src
  if compgen -G "/etc/apt/sources.list.d/*.sources" >/dev/null; then
    cat /etc/apt/sources.list.d/*.sources | sed -e 's/^Types: deb$/Types: deb-src/' | $sudo_cmd tee "$src_list.sources" >/dev/null
  else
    grep -h '^deb ' /etc/apt/sources.list | sed -e 's/^deb /deb-src /' | $sudo_cmd tee "$src_list.list" >/dev/null
  fi
  apt_get update
fi

# Debian's emscripten runs its JavaScript parts with the node it finds; acorn is Debian's.
export NODE_PATH=/usr/share/nodejs
prefix=$(bash scripts/web/deps.sh)

# A build folder configured against other libraries (an older recipe or version) would keep
# linking those: its cache remembers where each package was found. It is configured afresh.
if [ "$(cat build-web/.libraries 2>/dev/null)" != "$prefix" ]; then
  rm -f build-web/CMakeCache.txt
fi
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" >/dev/null
echo "$prefix" > build-web/.libraries
cmake --build build-web -j"$(nproc)"
echo "web build: $(du -b build-web/quivvle.wasm | cut -f1) bytes of wasm, $(du -b build-web/quivvle.data | cut -f1) bytes of content, $(du -b build-web/quivvle.js | cut -f1) bytes of script"

case "$mode" in
  --build) ;;
  --test)
    # The local server, the picture and font steps and the packing step on their own first.
    node --test tests/web/serve.test.js tests/web/board-proxy.test.js tests/web/png.test.js tests/web/palette.test.js tests/web/jpeg.test.js \
      tests/web/stage.test.js tests/web/glyphs.test.js tests/web/pack.test.js
    # The test's driver, from npm at the locked version, kept in the cache beside the libraries.
    lock_key=$(sha256sum tests/web/package-lock.json | cut -c1-16)
    driver="${QUIVVLE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quivvle-web}/driver-$lock_key"
    if [ ! -f "$driver/.complete" ]; then
      rm -rf "$driver"
      mkdir -p "$driver"
      cp tests/web/package.json tests/web/package-lock.json "$driver/"
      (cd "$driver" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
      touch "$driver/.complete"
    fi
    NODE_PATH="$driver/node_modules" exec node tests/web/smoke.js build-web ${QUIVVLE_WEB_SHOTS:+"$QUIVVLE_WEB_SHOTS"}
    ;;
  serve) exec node web/serve.js build-web "${PORT:-8080}" ${QUIVVLE_BOARD:+--board "$QUIVVLE_BOARD"} ;;
esac
