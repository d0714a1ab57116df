#!/usr/bin/env bash
# The Windows programs: cross-built with MinGW-w64, their tests run under
# Wine, tried as an operator would (device names, paths, attributes), their
# version resources read back, compared byte for byte with the Linux
# programs, and packed as a ZIP that a second build from a tarball in
# another folder, at another time, must give byte for byte again.
# Runs from the project root after the normal build in build/.
set -euo pipefail
cd "$(dirname "$0")/../.."

fail() { echo "windows: $*" >&2; exit 1; }
# The ZIPs take their time from debian/changelog, as a build from a tarball
# without SOURCE_DATE_EPOCH does.
unset SOURCE_DATE_EPOCH

source .ci/packages.sh
need_packages g++-mingw-w64-x86-64-posix wine64 wine googletest groff-base unzip python3:python3 \
  dpkg-dev:dpkg-parsechangelog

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

echo "-- as an operator runs them"
# Each check in a folder of its own on drive C: of the Wine prefix, where a
# name that begins with \ lies at the root of that drive.
drive_c=$WINEPREFIX/drive_c
trial() {
  rm -rf "$drive_c/zenk-trial"
  mkdir -p "$drive_c/zenk-trial/home" "$drive_c/zenk-trial/sub" "$drive_c/zenk-trial/start"
  cp build-win/zenk.exe examples/SCC.INI "$drive_c/zenk-trial/home/"
}
# Output to a device name compiles and leaves no file (CON would put the
# binary block on the console, so it is left out).
for name in NUL nul.par Nul; do
  trial
  (cd "$drive_c/zenk-trial/home" && ZENK_PORTS=none wine ./zenk.exe "-o$name" >../out.txt 2>&1 </dev/null) \
    || { cat "$drive_c/zenk-trial/out.txt"; fail "zenk -o$name failed"; }
  left=$(cd "$drive_c/zenk-trial/home" && ls)
  [ "$left" = $'SCC.INI\nzenk.exe' ] || fail "zenk -o$name left: $left"
done
# A name with a leading \ keeps its separators, from any current folder.
trial
(cd "$drive_c/zenk-trial/start" && ZENK_PORTS=none wine ../home/zenk.exe '-o\zenk-trial\sub\X.PAR' \
   >../out.txt 2>&1 </dev/null) || { cat "$drive_c/zenk-trial/out.txt"; fail "zenk -o\\...\\X.PAR failed"; }
size=$(stat -c %s "$drive_c/zenk-trial/sub/X.PAR" 2>/dev/null) || fail "no X.PAR in \\zenk-trial\\sub"
[ "$size" = 5688 ] || fail "X.PAR has $size bytes"
# Hidden and system attributes set with attrib survive a compile (Wine's
# attrib takes one attribute a call).
trial
(cd "$drive_c/zenk-trial/home" && ZENK_PORTS=none wine ./zenk.exe >/dev/null 2>&1 </dev/null &&
   wine cmd /c attrib +h SCC.PAR >/dev/null 2>&1 </dev/null &&
   wine cmd /c attrib +s SCC.PAR >/dev/null 2>&1 </dev/null &&
   ZENK_PORTS=none wine ./zenk.exe >/dev/null 2>&1 </dev/null) || fail "compiles over SCC.PAR failed"
attributes=$(cd "$drive_c/zenk-trial/home" && wine cmd /c attrib SCC.PAR 2>/dev/null </dev/null)
letters=$(cut -c1-10 <<<"$attributes" | tr -dc 'A-Z' | fold -w1 | sort | tr -d '\n')
[ "$letters" = AHS ] || fail "after a compile attrib shows: $attributes"
rm -rf "$drive_c/zenk-trial"

echo "-- zenk-par.exe lsp, driven by the scripted client"
# The same session as on Linux, every frame through Windows' standard
# handles; the files lie on Wine's drive Z:, the whole Unix tree.
python3 tests/lsp/session_test.py "wine build-win/zenk-par.exe" "wine build-win/zenk.exe" \
  || fail "zenk-par.exe lsp failed its session"

echo "-- version resources"
version=$(sed -n 's/^project(zenk VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
for program in zenk zenk-par; do
  texts=$(strings -el "build-win/$program.exe")
  for want in FileVersion ProductVersion "$version" FileDescription LegalCopyright \
              "$program.exe" "zenk developers"; do
    grep -qF -- "$want" <<<"$texts" || fail "$program.exe: no $want in its version resource"
  done
  strings "build-win/$program.exe" | grep -c 'longPathAware' >/dev/null || fail "$program.exe: no manifest"
done

echo "-- Linux against Windows"
cmake --build build -j2 --target zenk zenk-par zenk-bench >/dev/null
# Without a program to compare, the comparison must fail, never pass.
missing=$(mktemp -d)
if tests/windows_compare.sh "$missing" build-win >/dev/null 2>&1; then
  fail "windows_compare.sh passed without the Linux programs"
fi
rmdir "$missing"
tests/windows_compare.sh build build-win

echo "-- ZIP"
zip=build-win/zenk-$version-win64.zip
rm -f "$zip"
(cd build-win && cpack -G ZIP >/dev/null) || fail "cpack failed"
[ -f "$zip" ] || fail "no $zip"
top=zenk-$version-win64
# The programs, the operator's documents, a text of every manual page
# (zenk.1 as zenk.txt) and the examples.
listing=$(unzip -Z1 "$zip" | grep -v '/$' | sort)
texts=()
for page in man/*.[1-9]; do
  name=$(basename "$page")
  texts+=("$top/${name%.*}.txt")
done
expected=$(printf '%s\n' "$top/README.txt" "$top/LICENSE.txt" "$top/examples/SCC.INI" \
  "$top/examples/TERMHELP.SCC" "$top/zenk-par.exe" "$top/zenk.exe" "${texts[@]}" | sort)
[ "$listing" = "$expected" ] || fail "the ZIP holds"$'\n'"$listing"$'\n'"expected"$'\n'"$expected"
unzip -p "$zip" "$top/zenk.txt" | grep -q 'SCC.INI' || fail "zenk.txt is not the manual page"
# Text for Windows editors: every line ends in CR LF.
for f in README.txt LICENSE.txt examples/SCC.INI zenk.txt; do
  unzip -p "$zip" "$top/$f" | grep -cv $'\r$' >/dev/null && fail "$f has lines without CR LF"
done
# The manual speaks of Windows, not of Linux.
for linux_fact in /usr/share/doc 'ln -s' /dev/null; do
  unzip -p "$zip" "$top/zenk.txt" | grep -cF -- "$linux_fact" >/dev/null && fail "zenk.txt still says $linux_fact"
done
unzip -p "$zip" "$top/README.txt" | grep -c 'cd /d' >/dev/null || fail "README.txt does not say cd /d"
# The programs' headers hold the package's time (bytes 136 to 139 of these
# programs: the PE header's time stamp), set before the strip wrote them.
changelog_time=$(dpkg-parsechangelog -STimestamp)
for program in zenk zenk-par; do
  unzip -p "$zip" "$top/$program.exe" >"build-win/$program.packed.exe"
  date=$(TZ=UTC x86_64-w64-mingw32-objdump -p "build-win/$program.packed.exe" | sed -n 's/^Time\/Date[[:space:]]*//p')
  rm -f "build-win/$program.packed.exe"
  [ "$(date -u -d "$date" +%s)" = "$changelog_time" ] ||
    fail "$program.exe in the ZIP has the time stamp $date, not that of debian/changelog"
done

echo "-- the same ZIP from a tarball in another folder, built without tests"
# The sources as a release tarball has them (git archive: no .git), minutes
# after the first ZIP. (git stash create gives the working tree's changes as
# a commit, or nothing when there are none.)
other=$(mktemp -d)/"zenk source"
mkdir -p "$other"
snapshot=$(git stash create)
git archive --format=tar "${snapshot:-HEAD}" | tar -x -C "$other"
out=$(cmake -S "$other" -B "$other/out" --toolchain "$PWD/$toolchain" -DZENK_TESTS=OFF 2>&1) \
  || { echo "$out"; fail "cmake failed elsewhere"; }
cmake --build "$other/out" -j2 >/dev/null || fail "the build elsewhere (without tests) failed"
(cd "$other/out" && cpack -G ZIP >/dev/null) || fail "cpack failed elsewhere"
cmp "$zip" "$other/out/zenk-$version-win64.zip" || {
  diff <(unzip -Zl "$zip") <(unzip -Zl "$other/out/zenk-$version-win64.zip")
  fail "the ZIP built elsewhere differs"
}
rm -rf "$(dirname "$other")"
echo "-- Windows checks passed"
