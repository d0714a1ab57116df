#!/usr/bin/env bash
# Neovim's built-in language client (Debian's neovim 0.7) against
# zenk-par lsp, headless, set up as README says: see neovim_test.lua.
# Usage: neovim_test.sh ZENK_PAR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
zenk_par=$(realpath "$1")
command -v nvim >/dev/null || { echo "neovim_test: nvim is not installed" >&2; exit 1; }
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT

# An SCC.INI with mistakes, in code page 437 with CR LF, whose first line
# holds every byte from 0x80 to 0xFF (a comment, read by nobody).
{
  printf ';'
  for b in $(seq 128 255); do printf "\\x$(printf %02x "$b")"; done
  printf '\r\n'
  printf 'PACLENN 5\r\n'
  printf 'PACLEN 300\r\n'
  printf 'MYCALL DL1\x8eBCDEFG\r\n'
  printf 'WRITE 1 Gr\x81\xe1e \xb0\xb1\xb2\r\n'
  printf 'HBAUD 7 1200\r\n'
} >"$folder/SCC.INI"
# A help file with room for its index, two topics and references.
{
  for _ in 1 2 3; do printf '%70s\r\n' ''; done
  printf '\\\\Help\r\nThe terminal: see ^monitor^ and ^Help^.\r\n'
  printf '\\\\Monitor\r\nThe monitor shows frames; back to ^help^.\r\n'
} >"$folder/TERMHELP.SCC"

# The configuration is README's Neovim setup, as an operator copies it,
# with zenk-par found on the PATH.
awk '/^### Neovim/ { section = 1 } section && /^```$/ && copying { exit }
     copying { print } section && /^```lua$/ { copying = 1 }' "$here/../../README.md" >"$folder/init.lua"
grep -q 'zenk-par' "$folder/init.lua" || { echo "neovim_test: no Neovim setup in README.md" >&2; exit 1; }
# zenk-par(1) shows the same setup.
sed -n '/^\.\\" neovim setup begin/,/^\.\\" neovim setup end/p' "$here/../../man/zenk-par.1" |
  sed -e '1,4d' | head -n -3 | sed -e 's/\\-/-/g' -e 's/\\e/\\/g' -e 's/^\\&//' >"$folder/man.lua"
cmp -s "$folder/init.lua" "$folder/man.lua" || {
  echo "neovim_test: the Neovim setup of zenk-par(1) is not README's:" >&2
  diff "$folder/init.lua" "$folder/man.lua" >&2
  exit 1
}
export PATH=$(dirname "$zenk_par"):$PATH
export ZENK_TEST_FOLDER=$folder ZENK_PAR=$zenk_par
# No shada, no swap files; a hang ends the test.
cd "$folder"
timeout 120 nvim --headless -u "$folder/init.lua" -i NONE -n \
  -c "luafile $here/neovim_test.lua" </dev/null
