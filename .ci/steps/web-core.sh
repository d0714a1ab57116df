#!/usr/bin/env bash
# The core of the browser page: zenk and zenk-par compiled with emscripten
# into build-web/zenk-core.js, then run in node on the same inputs as the
# native programs of build/, every byte compared (web/core/core.test.mjs).
# Runs from the project root after the normal build in build/.
set -euo pipefail
cd "$(dirname "$0")/../.."

source .ci/packages.sh
# Configuring build-web takes in the page's build too, which needs npm; a
# node from elsewhere brings its own npm, which Debian's package would clash with.
need_packages emscripten node-acorn nodejs npm:npm
# emscripten's optimiser finds acorn here.
export NODE_PATH=/usr/share/nodejs

echo "-- native programs to compare with"
cmake -B build >/dev/null
cmake --build build -j2 --target zenk zenk-par >/dev/null

echo "-- the core with emscripten"
out=$(emcmake cmake -B build-web 2>&1) || { echo "$out"; exit 1; }
cmake --build build-web -j2 --target zenk_core_js
core=build-web/zenk-core.js
bytes=$(stat -c %s "$core")
gzipped=$(gzip -9c "$core" | wc -c)
echo "zenk-core.js: $bytes bytes, $gzipped gzip-compressed"
# The whole page may take 2 MB (700 kB compressed); the core leaves room for
# the editor beside it. A build with debugging information is many times this.
if [ "$bytes" -gt 1000000 ] || [ "$gzipped" -gt 400000 ]; then
  echo "web-core: zenk-core.js is too large for the page" >&2
  exit 1
fi

echo "-- the core in node against the native programs"
ctest --test-dir build-web --output-on-failure -R '^web_core'
