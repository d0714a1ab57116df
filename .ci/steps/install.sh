#!/usr/bin/env bash
# Installing: the manual pages format without a warning, `cmake --install`
# puts the program, the manual pages and the examples in place, a
# configuration folder set up as README.md says works with the installed
# program, and the Debian package holds exactly the installed files.
# Runs from the project root after the normal build in build/.
set -euo pipefail
cd "$(dirname "$0")/../.."

fail() { echo "install: $*" >&2; exit 1; }

# The tools this step needs beyond the build's.
need=()
command -v groff >/dev/null || need+=(groff-base)
command -v man >/dev/null || need+=(man-db)
command -v dpkg-shlibdeps >/dev/null || need+=(dpkg-dev)
if [ ${#need[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${need[@]}" >/dev/null
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "-- manual pages"
for page in man/*.1 man/*.5; do
  for device in ps utf8; do
    out=$(groff -man -ww -z -T"$device" "$page" 2>&1) || fail "groff failed on $page"
    [ -z "$out" ] || fail "groff -T$device warns on $page:"$'\n'"$out"
  done
  out=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null) || fail "man failed on $page"
  [ -z "$out" ] || fail "man warns on $page:"$'\n'"$out"
done

echo "-- configure and build"
out=$(cmake -B build 2>&1) || { echo "$out"; fail "cmake failed"; }
if grep -q "CMake Warning\|CMake Deprecation Warning" <<<"$out"; then
  echo "$out"; fail "cmake warns"
fi
cmake --build build -j2 >/dev/null

echo "-- cmake --install"
prefix="$work/prefix"
cmake --install build --prefix "$prefix" >/dev/null
for f in bin/zenk share/man/man1/zenk.1 share/man/man5/scc.ini.5 share/doc/zenk/examples/SCC.INI; do
  [ -e "$prefix/$f" ] || fail "missing after install: $f"
done
for f in examples/*; do
  cmp -s "$f" "$prefix/share/doc/zenk/examples/$(basename "$f")" \
    || fail "example not installed as it is: $f"
done
# The manual of zenk-par goes beside the program, and only then.
if [ -e "$prefix/bin/zenk-par" ]; then
  [ -e "$prefix/share/man/man1/zenk-par.1" ] || fail "zenk-par installed without its manual"
else
  [ ! -e "$prefix/share/man/man1/zenk-par.1" ] || fail "zenk-par manual installed without zenk-par"
fi

echo "-- a configuration folder beside the installed program"
config="$work/radio folder"
mkdir "$config"
ln -s "$prefix/bin/zenk" "$config/zenk"
cp "$prefix/share/doc/zenk/examples/SCC.INI" "$config/"
(cd "$work" && ZENK_PORTS=none "$config/zenk" >/dev/null) || fail "the installed program failed"
size=$(stat -c %s "$config/SCC.PAR" 2>/dev/null) || fail "no SCC.PAR in the configuration folder"
[ "$size" = 5688 ] || fail "SCC.PAR has $size bytes"
[ ! -e "$prefix/bin/SCC.PAR" ] || fail "SCC.PAR written beside the installed program"

echo "-- Debian package"
out=$(cd build && cpack -G DEB -B "$work/package" 2>&1) || { echo "$out"; fail "cpack failed"; }
if grep -qi "warning" <<<"$out"; then
  echo "$out"; fail "cpack warns"
fi
debs=("$work"/package/*.deb)
[ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || fail "expected one .deb, found: ${debs[*]}"
deb=${debs[0]}
for field in Package Version Architecture Maintainer Section Priority Description Depends; do
  [ -n "$(dpkg-deb -f "$deb" "$field")" ] || fail "package field $field is empty"
done
dpkg-deb -c "$deb"

# Every entry of the package against every entry of the install, both as
# paths under /usr; then the files themselves, byte for byte.
dpkg-deb -c "$deb" | awk '{ print $6 }' | sed -e 's|^\./usr/\?||' -e 's|/$||' \
  | grep -v '^$' | sort >"$work/package.list"
(cd "$prefix" && find . -mindepth 1 | sed 's|^\./||' | sort) >"$work/install.list"
diff -u "$work/install.list" "$work/package.list" || fail "the package differs from the install"
mkdir "$work/unpacked"
dpkg-deb -x "$deb" "$work/unpacked"
diff -r "$prefix" "$work/unpacked/usr" || fail "a packaged file differs from the installed one"

# man and apropos find the format page among the unpacked package's pages.
pages="$work/unpacked/usr/share/man"
MANPATH="$pages" man -w 5 scc.ini >/dev/null || fail "man 5 scc.ini finds no page"
mandb -q "$pages" >/dev/null 2>&1 || fail "mandb cannot index the package's pages"
MANPATH="$pages" apropos scc.ini | grep -q "^scc.ini" || fail "apropos scc.ini finds nothing"
echo "-- install checks passed"
