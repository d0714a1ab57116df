#!/usr/bin/env bash
# The core of the browser page: zenk and zenk-par compiled with emscripten
# into build-web/zenk-core.js, then run in node on the same inputs as the
# native programs of build/, every byte compared (web/core/core.test.mjs).
# Runs from the project root after the normal build in build/.
set -euo pipefail
cd "$(dirname "$0")/../.."

need=()
for p in emscripten node-acorn nodejs; do
  dpkg -s "$p" >/dev/null 2>&1 || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${need[@]}" >/dev/null
fi
# emscripten's optimiser finds acorn here.
export NODE_PATH=/usr/share/nodejs

echo "-- native programs to compare with"
cmake -B build >/dev/null
cmake --build build -j2 --target zenk zenk-par >/dev/null

echo "-- the core with emscripten"
out=$(emcmake cmake -B build-web 2>&1) || { echo "$out"; exit 1; }
cmake --build build-web -j2 --target zenk_core_js
core=build-web/zenk-core.js
echo "zenk-core.js: $(stat -c %s "$core") bytes, $(gzip -9c "$core" | wc -c) gzip-compressed"

echo "-- the core in node against the native programs"
ctest --test-dir build-web --output-on-failure -R '^web_core'
