#!/usr/bin/env bash
# The end-to-end tests of safe writing stop the program at every write-like
# system call with strace's fault injection, plant links with setpriv and
# bound every run with timeout, and set access lists and attributes with
# setfacl and setfattr. Installs what a fresh machine lacks and runs
# those tests once more with the tools certainly in place.
set -euo pipefail
cd "$(dirname "$0")/../.."

need=()
command -v strace >/dev/null || need+=(strace)
command -v setpriv >/dev/null || need+=(util-linux)
command -v timeout >/dev/null || need+=(coreutils)
command -v setfacl >/dev/null || need+=(acl)
command -v setfattr >/dev/null || need+=(attr)
if [ ${#need[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${need[@]}" >/dev/null
fi

[ -x build/zenk_tests ] || { cmake -B build >/dev/null && cmake --build build -j2 --target zenk_tests >/dev/null; }
ZENK_REQUIRE_STRACE=1 build/zenk_tests --gtest_filter='SafeWriteEndToEnd.*:RealFileSystem.*' --gtest_brief=1
