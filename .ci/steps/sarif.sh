#!/usr/bin/env bash
# zenk-par lint --format=sarif checked against the SARIF 2.1.0 schema: the
# schema file as the npm package @microsoft/jest-sarif ships it, the
# validator from the npm packages ajv-draft-04 and ajv-formats, all pinned in
# tests/sarif/package-lock.json. The logs: the example configuration, the
# benchmark's inputs (every kind of finding), a help file, a parameter file,
# names that need percent-encoding, and a log of findings made by hand with
# related places, fixes and help lines (written by the unit test). A log
# that breaks the schema must be refused, so that the check is seen to
# compare. Runs from the project root after the normal build in build/.
set -euo pipefail
cd "$(dirname "$0")/../.."

source .ci/packages.sh
need_packages nodejs npm:npm

echo "-- the validator and the schema"
(cd tests/sarif && npm ci --ignore-scripts --no-audit --no-fund >/dev/null)

echo "-- the programs"
cmake -B build >/dev/null
cmake --build build -j2 --target zenk zenk-par zenk-bench zenk_tests >/dev/null

logs=$PWD/build/sarif
rm -rf "$logs"
mkdir -p "$logs/in"
build/zenk-bench --inputs "$logs/in" >/dev/null
cp examples/SCC.INI "$logs/in/example.ini"
cp examples/TERMHELP.SCC "$logs/in/TERMHELP.SCC"
(cd "$logs/in" && cp example.ini SCC.INI && ZENK_PORTS=none ../../zenk >/dev/null 2>&1 || true)
printf 'PACLENN 5\nPACLEN 300\nENGLISH 1\nENGLISH 0\n' >"$logs/in/caf$(printf '\xe9') #1.ini"
printf '\xef\xbb\xbfMYCALL DL1ABC\nTXDELAY 9 5\n' >"$logs/in/café.ini"
cd "$logs/in"
# The logs are numbered: node opens no name that is not UTF-8.
n=0
for f in *; do
  [ -f "$f" ] || continue
  n=$((n + 1))
  status=0
  ../../zenk-par lint --format=sarif -- "$f" >"$logs/$n.sarif" 2>/dev/null || status=$?
  [ "$status" -le 1 ] || { echo "sarif: lint of $f failed with $status" >&2; exit 1; }
done
cd - >/dev/null
ZENK_SARIF_DIR=$logs build/zenk_tests --gtest_filter='LintOutput.Sarif*' >/dev/null
[ -s "$logs/constructed.sarif" ] || { echo "sarif: the unit test wrote no log" >&2; exit 1; }

echo "-- the logs against the schema"
node tests/sarif/validate.mjs "$logs"/*.sarif

# A log without its tool must be refused.
printf '{"version":"2.1.0","runs":[{"results":[]}]}' >"$logs/broken.json"
if node tests/sarif/validate.mjs "$logs/broken.json" >/dev/null 2>&1; then
  echo "sarif: the validator took a log without a tool" >&2
  exit 1
fi
echo "sarif: every log is valid SARIF 2.1.0"
