#!/usr/bin/env bash
# The Debian source and binary packages as a distribution builds them: the
# sources as a release tarball has them (git archive, no .git) in a fresh
# folder, dpkg-buildpackage -us -uc with the tests, no compiler warning, and
# lintian without an error or a warning on the source package, the binary
# packages and the upload. A second build of the same tarball in another
# folder, at another time, without the tests, must give the same source and
# binary packages byte for byte.
# Runs from the project root.
set -euo pipefail
cd "$(dirname "$0")/../.."

fail() { echo "debian: $*" >&2; exit 1; }
# The packages take their time from debian/changelog.
unset SOURCE_DATE_EPOCH

source .ci/packages.sh
need_packages dpkg-dev:dpkg-buildpackage debhelper:dh lintian:lintian cmake:cmake g++:g++ libgtest-dev

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
version=$(dpkg-parsechangelog -SVersion)
cmake_version=$(sed -n 's/^project(zenk VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ "$version" = "$cmake_version" ] || fail "debian/changelog has $version, the project $cmake_version"

# The working tree's changes as a commit (git stash create), or HEAD.
snapshot=$(git stash create)
snapshot=${snapshot:-HEAD}

# FOLDER [VARIABLE=VALUE...]: the tarball unpacked in FOLDER/zenk and built.
build() {
  local folder=$1
  shift
  mkdir -p "$folder/zenk"
  git archive --format=tar "$snapshot" | tar -x -C "$folder/zenk"
  [ ! -e "$folder/zenk/.git" ] || fail "the tarball holds .git"
  if ! (cd "$folder/zenk" && env "$@" dpkg-buildpackage -us -uc >"$folder/build.log" 2>&1); then
    tail -60 "$folder/build.log"
    fail "dpkg-buildpackage failed in $folder"
  fi
}

echo "-- dpkg-buildpackage with the tests"
build "$work/first"
log=$work/first/build.log
grep -q 'dh_auto_test' "$log" || fail "the tests did not run"
grep -qE '100% tests passed, 0 tests failed out of [0-9]+' "$log" || fail "the test report is missing"
grep -E '100% tests passed' "$log"
if grep -n 'warning:' "$log"; then
  fail "the build warns"
fi
ls "$work/first"

echo "-- lintian"
lintian --allow-root --fail-on error,warning --display-info \
  "$work/first/zenk_${version}_amd64.changes" || fail "lintian finds fault"

echo "-- the same packages from another folder, later, without the tests"
sleep 2
build "$work/second/elsewhere" DEB_BUILD_OPTIONS=nocheck
for file in "zenk_$version.dsc" "zenk_$version.tar.xz" "zenk_${version}_amd64.deb" \
            "zenk-dbgsym_${version}_amd64.deb"; do
  [ -f "$work/first/$file" ] || fail "no $file"
  cmp "$work/first/$file" "$work/second/elsewhere/$file" || fail "$file differs between the builds"
done
echo "-- Debian packages checked"
