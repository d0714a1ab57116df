#!/usr/bin/env bash
# The end-to-end tests of safe writing stop the program at every write-like
# system call with strace's fault injection, hold it still after a chosen
# call (a SIGSTOP strace injects) while the test swaps a folder, a name or
# the file's bytes, run it and plant links and FIFOs as another user with
# setpriv and bound every run with timeout, and set access lists and
# attributes with setfacl and setfattr; the help indexer's tests slow its
# reads down with strace to let a writer in. Installs what a fresh machine
# lacks and runs those tests once more with the tools certainly in place.
set -euo pipefail
cd "$(dirname "$0")/../.."

source .ci/packages.sh
need_packages strace:strace util-linux:setpriv coreutils:timeout acl:setfacl attr:setfattr

[ -x build/zenk_tests ] || { cmake -B build >/dev/null && cmake --build build -j2 --target zenk_tests >/dev/null; }
ZENK_REQUIRE_STRACE=1 build/zenk_tests --gtest_filter='SafeWriteEndToEnd.*:RealFileSystem.*:HelpIndexEndToEnd.*' --gtest_brief=1
