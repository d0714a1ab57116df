#!/usr/bin/env bash
# Installing: the manual pages format without a warning, `cmake --install`
# puts the programs, the compressed manual pages, the licence, the changelog,
# the bash completion and the examples in place, a configuration folder set up
# as README.md says works with the installed program, the Debian package holds
# exactly the installed files and lintian finds nothing to warn of, and a
# second build of the same sources in another folder gives the same package.
# Runs from the project root after the normal build in build/.
set -euo pipefail
cd "$(dirname "$0")/../.."

fail() { echo "install: $*" >&2; exit 1; }

# The tools this step needs beyond the build's.
source .ci/packages.sh
need_packages groff-base:groff man-db:man dpkg-dev:dpkg-shlibdeps lintian:lintian

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "-- manual pages"
for page in man/*.[1-9]; do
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
cmake --install build --prefix "$prefix" --strip >/dev/null
for f in bin/zenk share/man/man1/zenk.1.gz share/man/man5/scc.ini.5.gz share/doc/zenk/examples/SCC.INI \
         share/doc/zenk/copyright share/doc/zenk/changelog.gz \
         share/bash-completion/completions/zenk share/bash-completion/completions/zenk-par; do
  [ -e "$prefix/$f" ] || fail "missing after install: $f"
done
for f in examples/*; do
  cmp -s "$f" "$prefix/share/doc/zenk/examples/$(basename "$f")" \
    || fail "example not installed as it is: $f"
done
# Every manual page compressed in its section, and nothing uncompressed.
for page in man/*.[1-9]; do
  name=$(basename "$page")
  case $name in zenk.1 | zenk-par.1) continue ;; esac
  gzip -dc "$prefix/share/man/man${name##*.}/$name.gz" | cmp -s - "$page" \
    || fail "manual page not installed compressed: $page"
done
[ -z "$(find "$prefix/share/man" -type f ! -name '*.gz')" ] || fail "an uncompressed manual page"
[ -z "$(find "$prefix" -name '.git*')" ] || fail "the repository's own files were installed"
# The manual of zenk-par goes beside the program, and only then.
if [ -e "$prefix/bin/zenk-par" ]; then
  [ -e "$prefix/share/man/man1/zenk-par.1.gz" ] || fail "zenk-par installed without its manual"
else
  [ ! -e "$prefix/share/man/man1/zenk-par.1.gz" ] || fail "zenk-par manual installed without zenk-par"
fi

echo "-- bash completion"
# Sourced without a word on standard error, it completes commands, options
# and file names.
completion=$prefix/share/bash-completion/completions
out=$(cd examples && bash -c '
  set -u
  source "$1/zenk-par" && source "$1/zenk" || exit 1
  COMP_WORDS=(zenk-par ch); COMP_CWORD=1; _zenk_par; echo "${COMPREPLY[*]}"
  COMP_WORDS=(zenk-par show SCC.); COMP_CWORD=2; _zenk_par; echo "${COMPREPLY[*]}"
  COMP_WORDS=(zenk -); COMP_CWORD=1; _zenk; echo "${COMPREPLY[*]}"
  COMP_WORDS=(zenk -iSC); COMP_CWORD=1; _zenk; echo "${COMPREPLY[*]}"
' completion "$completion" 2>&1) || fail "the completion does not load:"$'\n'"$out"
expected=$(printf '%s\n' check SCC.INI "-b -d -h -i -o -p -r" -iSCC.INI)
[ "$out" = "$expected" ] || fail "the completion gives"$'\n'"$out"$'\n'"expected"$'\n'"$expected"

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
MANPATH="$pages" apropos scc.ini | grep -c "^scc.ini" >/dev/null || fail "apropos scc.ini finds nothing"
for program in "$work/unpacked/usr/bin/"*; do
  ! readelf -S "$program" | grep -q '\.symtab\|\.debug_' || fail "not stripped: $program"
done

echo "-- lintian"
# As root lintian wants to be told that this is meant.
lintian --allow-root --fail-on error,warning "$deb" || fail "lintian finds fault with the package"

echo "-- the same package from another folder"
# The sources as they stand, built again elsewhere with the same time: the
# package must come out byte for byte the same.
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
rm -f "$deb"
out=$(cd build && cpack -G DEB -B "$work/package" 2>&1) || { echo "$out"; fail "cpack failed"; }
other="$work/elsewhere/zenk source"
mkdir -p "$other"
git ls-files -z --cached --others --exclude-standard | xargs -0 cp --parents -t "$other"
out=$(cmake -S "$other" -B "$other/out" 2>&1) || { echo "$out"; fail "cmake failed elsewhere"; }
cmake --build "$other/out" -j2 >/dev/null || fail "the build elsewhere failed"
out=$(cd "$other/out" && cpack -G DEB -B "$work/package2" 2>&1) || { echo "$out"; fail "cpack failed elsewhere"; }
deb2=("$work"/package2/*.deb)
cmp "$deb" "${deb2[0]}" || {
  diff <(dpkg-deb -c "$deb") <(dpkg-deb -c "${deb2[0]}")
  fail "the package built elsewhere differs"
}
echo "-- install checks passed"
