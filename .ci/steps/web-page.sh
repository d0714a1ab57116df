#!/usr/bin/env bash
# The browser page: the WebAssembly build with its page (build-web/zenk.html),
# then the page in Debian's Chromium and Firefox, headless, from file://,
# compared with the native programs of build/. Screenshots go to
# build-web/artefacts/.
set -euo pipefail
cd "$(dirname "$0")/../.."

source .ci/packages.sh
# A node from elsewhere brings its own npm, which Debian's package would clash with.
need_packages emscripten node-acorn nodejs chromium firefox-esr g++ npm:npm
# emscripten's optimiser finds Debian's acorn there.
export NODE_PATH=/usr/share/nodejs

echo "-- npm ci in web/"
(cd web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)

echo "-- native programs to compare against"
cmake -B build >/dev/null
cmake --build build -j2 --target zenk zenk-par >/dev/null

echo "-- build-web"
emcmake cmake -B build-web >/dev/null
cmake --build build-web -j2
[ -s build-web/zenk.html ] || { echo "web-page: no build-web/zenk.html" >&2; exit 1; }

echo "-- the page in Chromium and in Firefox"
ctest --test-dir build-web --output-on-failure -R "^web_page"
ls build-web/artefacts
