#!/usr/bin/env bash
# zenk-par lsp with real clients: the scripted protocol session and
# Neovim's built-in client (Debian's neovim), both against the programs of
# build/.
set -euo pipefail
cd "$(dirname "$0")/../.."
source .ci/packages.sh
need_packages neovim:nvim python3:python3
nvim --version | head -1
cmake -B build >/dev/null
cmake --build build -j2 --target zenk zenk-par >/dev/null
echo "-- the protocol session"
python3 tests/lsp/session_test.py build/zenk-par build/zenk
echo "-- Neovim"
tests/lsp/neovim_test.sh build/zenk-par
echo "-- language server checks passed"
