#!/usr/bin/env bash
# Installing: the manual pages format without a warning, `cmake --install`
# puts the programs, the compressed manual pages, the licence, the changelog,
# the completion of bash, zsh and fish and the examples in place, the
# completion offers every command and code in all three shells, a
# configuration folder set up as README.md says works with the installed
# program, the installed program started by its bare name writes nothing
# into its own folder (as root and as another user), the Debian package holds
# exactly the installed files and lintian finds nothing to warn of, and a
# tarball of the sources (no .git) built in another folder at another time
# gives the same package.
# Runs from the project root after the normal build in build/.
set -euo pipefail
cd "$(dirname "$0")/../.."

fail() { echo "install: $*" >&2; exit 1; }
# The packages take their time from debian/changelog, as a build from a
# tarball without SOURCE_DATE_EPOCH does.
unset SOURCE_DATE_EPOCH

# The tools this step needs beyond the build's.
source .ci/packages.sh
need_packages groff-base:groff man-db:man dpkg-dev:dpkg-shlibdeps lintian:lintian zsh:zsh fish:fish \
  util-linux:setpriv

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
# Under a folder named usr, as the package has it.
prefix="$work/prefix/usr"
cmake --install build --prefix "$prefix" --strip >/dev/null
for f in bin/zenk share/man/man1/zenk.1.gz share/man/man5/scc.ini.5.gz share/doc/zenk/examples/SCC.INI \
         share/doc/zenk/copyright share/doc/zenk/changelog.gz \
         share/bash-completion/completions/zenk share/bash-completion/completions/zenk-par \
         share/zsh/vendor-completions/_zenk share/fish/vendor_completions.d/zenk.fish \
         share/fish/vendor_completions.d/zenk-par.fish; do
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

echo "-- completion"
tests/completion_test.sh "$prefix" build || fail "the completion falls short"
# Under another prefix the zsh function goes where zsh looks for the site's.
cmake --install build --prefix "$work/local" >/dev/null
[ -f "$work/local/share/zsh/site-functions/_zenk" ] || fail "no _zenk in share/zsh/site-functions"

echo "-- a configuration folder beside the installed program"
config="$work/radio folder"
mkdir "$config"
ln -s "$prefix/bin/zenk" "$config/zenk"
cp "$prefix/share/doc/zenk/examples/SCC.INI" "$config/"
(cd "$work" && ZENK_PORTS=none "$config/zenk" >/dev/null) || fail "the installed program failed"
size=$(stat -c %s "$config/SCC.PAR" 2>/dev/null) || fail "no SCC.PAR in the configuration folder"
[ "$size" = 5688 ] || fail "SCC.PAR has $size bytes"
[ ! -e "$prefix/bin/SCC.PAR" ] || fail "SCC.PAR written beside the installed program"

echo "-- the installed program started by its bare name"
# zenk takes the configured bindir for the installation's folder. In a mount
# namespace of its own the installed programs are laid over that folder, and
# zenk is started by its bare name on the PATH from a configuration folder,
# as root and as another user: it names the folder, writes nothing, exits 1;
# -b, --help and --version run as from any folder.
bindir=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' build/CMakeCache.txt)/bin
mkdir -p "$bindir"
chmod 755 "$work"
station="$work/station"
mkdir "$station"
cp "$prefix/share/doc/zenk/examples/SCC.INI" "$station/"
chmod -R a+rwX "$station"
# as: root or nobody; then zenk's arguments. Prints the output and the
# status.
run_installed() {
  unshare -m bash -c '
    mount --bind "$1" "$2" || exit 99
    cd "$3" || exit 99
    as=$4
    shift 4
    runner=()
    [ "$as" = root ] || runner=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    "${runner[@]}" env PATH="$bindir:/usr/bin:/bin" ZENK_PORTS=none zenk "$@"
    echo "status $?"
  ' installed "$prefix/bin" "$bindir" "$station" "$@"
}
export bindir
for as in root nobody; do
  out=$(run_installed "$as" 2>&1)
  expected="Parameterfile SCC.INI nicht gefunden
Hinweis: $bindir/ ist der Ordner des installierten Programms, kein Konfigurationsordner. Einrichten: mkdir ~/radio && cd ~/radio && ln -s $bindir/zenk zenk && cp ${bindir%/bin}/share/doc/zenk/examples/SCC.INI . && ./zenk
status 1"
  [ "$out" = "$expected" ] || fail "zenk by its bare name as $as said"$'\n'"$out"$'\n'"expected"$'\n'"$expected"
  [ -z "$(ls "$prefix/bin" | grep -v '^zenk\(-par\)\?$')" ] || fail "zenk as $as wrote into its folder: $(ls "$prefix/bin")"
  [ "$(ls "$station")" = SCC.INI ] || fail "zenk as $as wrote into the configuration folder"
  for args in -b --help --version; do
    out=$(run_installed "$as" "$args" 2>&1)
    own=$(cd "$config" && ./zenk "$args" 2>&1; echo "status $?")
    [ "$out" = "$own" ] || fail "zenk $args as $as differs from the program in a folder of its own"
  done
done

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

echo "-- the same package from a tarball in another folder"
# The sources as a release tarball has them (git archive: no .git), built
# again elsewhere, minutes later, with no SOURCE_DATE_EPOCH: the package
# takes the date of debian/changelog and must come out byte for byte the
# same. (git stash create gives the working tree's changes as a commit, or
# nothing when there are none.)
changelog_time=$(dpkg-parsechangelog -STimestamp)
for entry in $(dpkg-deb --fsys-tarfile "$deb" | TZ=UTC tar -tv --full-time | awk '{ print $4 "T" $5 }' |
               sort -u); do
  [ "$(date -u -d "$entry" +%s)" = "$changelog_time" ] || fail "a package entry has the time $entry"
done
other="$work/elsewhere/zenk source"
mkdir -p "$other"
snapshot=$(git stash create)
git archive --format=tar "${snapshot:-HEAD}" | tar -x -C "$other"
[ ! -e "$other/.git" ] || fail "the tarball holds .git"
out=$(cmake -S "$other" -B "$other/out" 2>&1) || { echo "$out"; fail "cmake failed elsewhere"; }
cmake --build "$other/out" -j2 >/dev/null || fail "the build elsewhere failed"
out=$(cd "$other/out" && cpack -G DEB -B "$work/package2" 2>&1) || { echo "$out"; fail "cpack failed elsewhere"; }
deb2=("$work"/package2/*.deb)
cmp "$deb" "${deb2[0]}" || {
  diff <(dpkg-deb -c "$deb") <(dpkg-deb -c "${deb2[0]}")
  fail "the package built elsewhere differs"
}
echo "-- install checks passed"
