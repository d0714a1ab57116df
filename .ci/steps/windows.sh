#!/usr/bin/env bash
# The Windows programs: cross-built with MinGW-w64, their tests run under
# Wine, compared byte for byte with the Linux programs, and packed as a ZIP.
# Runs from the project root after the normal build in build/.
set -euo pipefail
cd "$(dirname "$0")/../.."

fail() { echo "windows: $*" >&2; exit 1; }

need=()
for p in g++-mingw-w64-x86-64-posix wine64 wine googletest groff-base unzip; do
  dpkg -s "$p" >/dev/null 2>&1 || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${need[@]}" >/dev/null
fi

# Wine keeps its own messages to itself, and sets up a prefix of its own
# here rather than in the home folder.
export WINEDEBUG=-all
export WINEPREFIX=${WINEPREFIX:-$PWD/build-win/wine}
mkdir -p "$WINEPREFIX"
wine cmd /c exit >/dev/null 2>&1 </dev/null || fail "wine does not start"

echo "-- cross build"
toolchain=cmake/toolchains/mingw-w64-x86_64.cmake
out=$(cmake -B build-win --toolchain "$toolchain" 2>&1) || { echo "$out"; fail "cmake failed"; }
cmake --build build-win -j2 --target all zenk_tests >/dev/null
for f in zenk.exe zenk-par.exe SCC.INI TERMHELP.SCC; do
  [ -e "build-win/$f" ] || fail "missing after the build: build-win/$f"
done
imports=$(x86_64-w64-mingw32-objdump -p build-win/zenk.exe build-win/zenk-par.exe | grep 'DLL Name' | sort -u)
if grep -qiv 'KERNEL32\|msvcrt\|ADVAPI32\|SHELL32\|USER32' <<<"$imports"; then
  fail "the programs need DLLs beyond Windows' own:"$'\n'"$imports"
fi

echo "-- tests under Wine"
if ! ctest --test-dir build-win --output-on-failure -j2 >build-win/ctest.log 2>&1; then
  grep -v ' Passed ' build-win/ctest.log
  fail "tests failed under Wine"
fi
grep 'tests passed' build-win/ctest.log || true
sed -n '/did not run:/,$p' build-win/ctest.log

echo "-- without tests"
out=$(cmake -B build-win-notests --toolchain "$toolchain" -DZENK_TESTS=OFF 2>&1) \
  || { echo "$out"; fail "cmake failed without tests"; }
cmake --build build-win-notests -j2 --target zenk zenk-par >/dev/null
[ -e build-win-notests/zenk.exe ] && [ -e build-win-notests/zenk-par.exe ] \
  || fail "no programs from the build without tests"

echo "-- Linux against Windows"
cmake --build build -j2 --target zenk zenk-par zenk-bench >/dev/null
tests/windows_compare.sh build build-win

echo "-- ZIP"
version=$(sed -n 's/^project(zenk VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
zip=build-win/zenk-$version-win64.zip
rm -f "$zip"
(cd build-win && cpack -G ZIP >/dev/null) || fail "cpack failed"
[ -f "$zip" ] || fail "no $zip"
top=zenk-$version-win64
listing=$(unzip -Z1 "$zip" | grep -v '/$' | sort)
expected=$(printf '%s\n' "$top/README.md" "$top/examples/SCC.INI" "$top/examples/TERMHELP.SCC" \
  "$top/zenk-par.exe" "$top/zenk-par.txt" "$top/zenk.exe" "$top/zenk.txt" | sort)
[ "$listing" = "$expected" ] || fail "the ZIP holds"$'\n'"$listing"$'\n'"expected"$'\n'"$expected"
unzip -p "$zip" "$top/zenk.txt" | grep -q 'SCC.INI' || fail "zenk.txt is not the manual page"
echo "-- Windows checks passed"
