#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a bounded time from
# its committed seed corpus; any finding fails the step.
set -euo pipefail
seconds=${ZENK_FUZZ_SECONDS:-60}
CXX=clang++ cmake -B build-fuzz -DZENK_FUZZ=ON -DZENK_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for target in build-fuzz/fuzz_*; do
  name=$(basename "$target")
  seeds=fuzz/corpus/${name#fuzz_}
  mkdir -p "$work/$name"
  echo "-- $name for ${seconds}s"
  (cd "$work" && "$OLDPWD/$target" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
     -rss_limit_mb=2048 -print_final_stats=1 "$work/$name" "$OLDPWD/$seeds" 2>&1 | tail -n 12)
done
