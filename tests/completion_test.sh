#!/usr/bin/env bash
# Drives the completion of zenk and zenk-par in bash, zsh and fish, as
# installed under PREFIX, for every command that `zenk-par --help` lists,
# every option of `zenk-par lint --help` and every code of the findings
# (those `zenk-par explain` lists, else those of the code table). A command,
# option or code the completion does not offer is a failure.
#
#   tests/completion_test.sh PREFIX BUILD   (BUILD holds zenk and zenk-par)
set -euo pipefail
prefix=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
source_dir=$(cd "$(dirname "$0")/.." && pwd)

failures=0
fail() { echo "completion: $*" >&2; failures=$((failures + 1)); }

for program in zenk zenk-par; do
  [ -x "$build/$program" ] || { echo "completion: no $build/$program" >&2; exit 1; }
done
bash_script=$prefix/share/bash-completion/completions/zenk-par
zsh_function=$(ls "$prefix"/share/zsh/*/_zenk 2>/dev/null | head -1)
fish_folder=$prefix/share/fish/vendor_completions.d
for f in "$bash_script" "$zsh_function" "$fish_folder/zenk.fish" "$fish_folder/zenk-par.fish"; do
  [ -f "$f" ] || { echo "completion: not installed: $f" >&2; exit 1; }
done

# What the programs say they take. A command's line in the help names FILE
# (or A B) when it takes files, CODE when it takes a code.
help=$("$build/zenk-par" --help)
mapfile -t commands < <(sed -n 's/^  zenk-par \([^ ]*\).*/\1/p' <<<"$help" | awk '!seen[$0]++')
[ ${#commands[@]} -ge 6 ] || { echo "completion: no commands in zenk-par --help" >&2; exit 1; }
takes() { grep -E "^  zenk-par $1( |$)" <<<"$help" | grep -qE "$2"; }
lint_help=$("$build/zenk-par" lint --help 2>&1 || true)
mapfile -t lint_options < <(grep -v 'unknown option' <<<"$lint_help" | grep -oE -- '--[a-z-]+=?' |
  awk '!seen[$0]++')
[ ${#lint_options[@]} -ge 4 ] || { echo "completion: no options in zenk-par lint --help" >&2; exit 1; }
# Values written out in the usage, --format=gcc|json.
mapfile -t lint_values < <(grep -oE -- '--[a-z-]+=[a-z]+(\|[a-z]+)+' <<<"$lint_help" |
  while IFS='=' read -r option values; do
    tr '|' '\n' <<<"$values" | sed "s/^/$option=/"
  done)
# `zenk-par explain` lists the codes, one a line; else the code table.
codes_text=$("$build/zenk-par" explain 2>/dev/null | grep -oE '^ZK[0-9]+' || true)
if [ -z "$codes_text" ]; then
  codes_text=$(grep -oE '\.code = "ZK[0-9]+"' "$source_dir/compiler/finding_table.cpp")
fi
mapfile -t codes < <(grep -oE 'ZK[0-9]+' <<<"$codes_text" | awk '!seen[$0]++')
[ ${#codes[@]} -ge 30 ] || { echo "completion: only ${#codes[@]} codes found" >&2; exit 1; }
echo "completion: ${#commands[@]} commands, ${#lint_options[@]} lint options, ${#codes[@]} codes"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
touch SCC.INI SCC.PWD

# The cases: a command line (the last word is completed) and a candidate the
# completion must offer; "!" in front of the candidate: must not offer it.
cases=()
case_of() { cases+=("$1"$'\t'"$2"); }
for command in "${commands[@]}"; do
  case_of "zenk-par ${command:0:1}" "$command"
  case_of "zenk-par $command" "$command"
  if takes "$command" 'FILE|\bA B\b'; then
    case_of "zenk-par $command SCC." SCC.INI
  fi
  if takes "$command" 'CODE$|CODE '; then
    case_of "zenk-par $command ZK" "${codes[0]}"
  fi
done
for code in "${codes[@]}"; do
  case_of "zenk-par explain ${code:0:4}" "$code"
  case_of "zenk-par lint --ignore=${code:0:4}" "--ignore=$code"
  case_of "zenk-par lint --ignore=${codes[0]},${code:0:4}" "--ignore=${codes[0]},$code"
done
for option in "${lint_options[@]}"; do
  case_of "zenk-par lint -" "$option"
done
for value in "${lint_values[@]}"; do
  case_of "zenk-par lint ${value%=*}=" "$value"
done
case_of "zenk-par lint --strict SCC." SCC.INI
case_of "zenk-par lint SCC.INI SCC.P" SCC.PWD
case_of "zenk-par show SCC.INI SCC." "!SCC.INI"
case_of "zenk-par diff -" --ignore-stamp
case_of "zenk-par diff --ignore-stamp SCC.INI SCC.P" SCC.PWD
case_of "zenk -" -b
case_of "zenk -" -r
case_of "zenk -iSC" -iSCC.INI
case_of "zenk -oSCC.P" -oSCC.PWD

# Each shell prints, for each case, its candidates one a line, then a line
# "--end--".
lines_file=$work/cases.txt
printf '%s\n' "${cases[@]}" | cut -f1 >"$lines_file"

# bash twice: with the words as typed, and split at "=" as bash splits them
# (--ignore=ZK1 is --ignore, =, ZK1), where it replaces only what follows the
# "=".
bash_driver='
  set -u
  source "$1" || exit 1
  while IFS= read -r line; do
    [ "$3" = split ] && line=${line//=/ = }
    read -r -a COMP_WORDS <<<"$line"
    [[ $line == *" " && $line != *"= " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    if [ "${COMP_WORDS[0]}" = zenk ]; then _zenk; else _zenk_par; fi
    printf "%s\n" "${COMPREPLY[@]}" --end--
  done <"$2"
'
bash_out=$(bash --norc -c "$bash_driver" completion "$bash_script" "$lines_file" whole 2>&1) ||
  fail "bash: $bash_out"
bash_split_out=$(bash --norc -c "$bash_driver" completion "$bash_script" "$lines_file" split 2>&1) ||
  fail "bash: $bash_split_out"

# zsh: the function with the completion system's own commands played by
# small stand-ins that print what would be offered.
zsh_out=$(zsh -f -c '
  fpath=("${1:h}" $fpath)
  autoload -Uz _zenk
  compadd() {
    local array= x
    local -a offered
    while (( $# )); do
      case $1 in
        -a) array=$2; shift 2 ;;
        -[SPpJVX]) shift 2 ;;
        --) shift; break ;;
        -*) shift ;;
        *) break ;;
      esac
    done
    if [[ -n $array ]]; then offered=(${(P)array}); else offered=("$@"); fi
    for x in $offered; do [[ $x == ${PREFIX}* ]] && print -r -- "$IPREFIX$x"; done
    return 0
  }
  compset() {
    [[ $1 == -P ]] || return 1
    local matched=${(M)PREFIX##${~2}}
    [[ -n $matched ]] || return 1
    IPREFIX+=$matched
    PREFIX=${PREFIX#$matched}
  }
  _files() { local f; for f in ${PREFIX}*(N); do print -r -- "$IPREFIX$f"; done }
  while IFS= read -r line; do
    words=(${=line})
    [[ $line == *" " ]] && words+=("")
    CURRENT=${#words}
    PREFIX=${words[CURRENT]}
    IPREFIX=
    service=${words[1]}
    _zenk
    print -- --end--
  done <"$2"
' completion "$zsh_function" "$lines_file" 2>&1) || fail "zsh: $zsh_out"

# fish: its own completion of a command line, the installed files found on
# its completion path as it loads them for a command on the PATH.
mkdir "$work/bin" "$work/home"
ln -s "$build/zenk" "$build/zenk-par" "$work/bin/"
fish_out=$(HOME=$work/home PATH=$work/bin:$PATH fish -c '
  set fish_complete_path $argv[1] $fish_complete_path
  while read -l line
    complete -C "$line" | string replace -r "\t.*" ""
    echo -- --end--
  end <$argv[2]
' "$fish_folder" "$lines_file" 2>&1) || fail "fish: $fish_out"

for shell in bash bash_split zsh fish; do
  out_var=${shell}_out
  mapfile -t out <<<"${!out_var}"
  index=0
  for entry in "${cases[@]}"; do
    line=${entry%%$'\t'*}
    want=${entry#*$'\t'}
    # Split at "=", bash offers what follows the last "=" of the word.
    last_word=${line##* }
    negated=
    [[ $want == !* ]] && negated='!'
    want=${want#!}
    if [ $shell = bash_split ] && [[ $last_word == *=* ]]; then
      want=${want##*=}
    fi
    # fish offers an option that takes a value without its "=".
    [ $shell = fish ] && [[ $want == --*= ]] && want=${want%=}
    want=$negated$want
    offered=()
    while [ $index -lt ${#out[@]} ] && [ "${out[index]}" != --end-- ]; do
      offered+=("${out[index]}")
      index=$((index + 1))
    done
    index=$((index + 1))
    found=0
    for candidate in "${offered[@]}"; do
      [ "$candidate" = "${want#!}" ] && found=1
    done
    if [[ $want == !* ]]; then
      [ $found = 0 ] || fail "$shell offers ${want#!} after '$line'"
    else
      [ $found = 1 ] || fail "$shell does not offer $want after '$line' (offers: ${offered[*]})"
    fi
  done
done
[ $failures = 0 ] || { echo "completion: $failures failures" >&2; exit 1; }
echo "completion: ${#cases[@]} cases pass in bash, zsh and fish"
