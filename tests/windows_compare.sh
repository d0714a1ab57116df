#!/usr/bin/env bash
# Runs the Linux and the Windows programs (the latter under Wine) on the same
# inputs and compares every byte: the files each run leaves in its folder,
# the exit status, and standard output and standard error, whose line ends
# the Windows programs write as CR LF.
#
#   tests/windows_compare.sh LINUX_BUILD WINDOWS_BUILD
#
# LINUX_BUILD holds zenk, zenk-par and zenk-bench; WINDOWS_BUILD holds
# zenk.exe and zenk-par.exe. Prints one line per case and ends with status 1
# when any case differs or could not run; a missing program or input stops
# it at once with status 2. Nothing missing ever counts as the same.
set -uo pipefail

# Stops the comparison: something it needs is not there.
die() {
  echo "windows_compare: $*" >&2
  exit 2
}

[ $# -eq 2 ] || die "usage: $0 LINUX_BUILD WINDOWS_BUILD"
linux=$(cd "$1" 2>/dev/null && pwd) || die "no folder $1"
windows=$(cd "$2" 2>/dev/null && pwd) || die "no folder $2"
source_dir=$(cd "$(dirname "$0")/.." && pwd)
export WINEDEBUG=-all
for program in "$linux/zenk" "$linux/zenk-par" "$linux/zenk-bench"; do
  [ -f "$program" ] && [ -x "$program" ] || die "missing program: $program"
done
for program in "$windows/zenk.exe" "$windows/zenk-par.exe"; do
  [ -f "$program" ] || die "missing program: $program"
done
command -v wine >/dev/null || die "wine is not installed"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
inputs=$work/inputs
mkdir -p "$inputs/examples" "$inputs/generated" "$inputs/hard" "$inputs/help-refs" \
         "$inputs/help-long" "$inputs/empty"
cp -p "$source_dir"/examples/SCC.INI "$source_dir"/examples/TERMHELP.SCC "$inputs/examples/" ||
  die "no examples in $source_dir/examples"
# The benchmark's inputs: a plain and a hard INI file, and help files with
# many references and with long lines.
"$linux/zenk-bench" --lines 3000 --inputs "$work/bench" >/dev/null || die "zenk-bench failed"
{ cp "$work/bench/SCC.INI" "$work/bench/help/TERMHELP.SCC" "$inputs/generated/" &&
  cp "$work/bench/HARD.INI" "$inputs/hard/SCC.INI" &&
  cp "$work/bench/help-refs/TERMHELP.SCC" "$inputs/help-refs/" &&
  cp "$work/bench/help-long/TERMHELP.SCC" "$inputs/help-long/"; } ||
  die "zenk-bench left no inputs"
# The stamp of a compile is the INI file's time: one time for both runs.
touch -d '2024-03-15 13:45:31' "$inputs"/*/* || die "cannot stamp the inputs"

failures=0
cases=0

# Wine sets up its prefix on first use and says so on standard error; that
# happens here, before the first case.
wine cmd /c exit >/dev/null 2>&1 </dev/null || die "wine does not start"

# Adds CR before every LF.
crlf() { sed 's/$/\r/' "$1"; }

# run_pair NAME INPUTS ENV ARGS...: one case, the Linux program in
# NAME/linux, the Windows one in NAME/windows, both started in their folder.
run_pair() {
  local name=$1 from=$2 env=$3
  shift 3
  local side dir
  for side in linux windows; do
    dir=$work/$name/$side
    mkdir -p "$dir"
    cp -pr "$inputs/$from/." "$dir/" || die "no inputs $from for $name"
    if [ $side = linux ]; then
      cp "$linux/zenk" "$dir/zenk"
      (cd "$dir" && env $env ./zenk "$@" >"$work/$name/$side.out" 2>"$work/$name/$side.err" </dev/null
       echo $? >"$work/$name/$side.status")
      rm "$dir/zenk"
    else
      cp "$windows/zenk.exe" "$dir/zenk.exe"
      (cd "$dir" && env $env wine ./zenk.exe "$@" >"$work/$name/$side.out" 2>"$work/$name/$side.err" </dev/null
       echo $? >"$work/$name/$side.status")
      rm "$dir/zenk.exe"
    fi
  done
  compare "$name" "${COMPARE_ERR:-yes}"
}

# compare NAME ERR: the two runs of a case against each other.
compare() {
  local name=$1 err=$2 d=$work/$1 problems=()
  cases=$((cases + 1))
  # A run that left no status, or whose program could not be started (126,
  # 127), did not run: that is a failure even when both sides agree.
  local side status
  for side in linux windows; do
    status=$(cat "$d/$side.status" 2>/dev/null)
    case $status in
      '' | 126 | 127) problems+=("the $side run did not run (status '${status}')") ;;
    esac
    [ -f "$d/$side.out" ] && [ -f "$d/$side.err" ] || problems+=("the $side run left no output")
  done
  cmp -s "$d/linux.status" "$d/windows.status" ||
    problems+=("exit status $(cat "$d/linux.status") against $(cat "$d/windows.status")")
  crlf "$d/linux.out" | cmp -s - "$d/windows.out" || problems+=("standard output")
  if [ "$err" = yes ]; then
    crlf "$d/linux.err" | cmp -s - "$d/windows.err" || problems+=("standard error")
  fi
  # The same files, by name and by content.
  local listing_linux listing_windows
  listing_linux=$(cd "$d/linux" && find . -type f | sort)
  listing_windows=$(cd "$d/windows" && find . -type f | sort)
  if [ "$listing_linux" != "$listing_windows" ]; then
    problems+=("files left: [$(echo $listing_linux)] against [$(echo $listing_windows)]")
  else
    local f
    for f in $listing_linux; do
      cmp -s "$d/linux/$f" "$d/windows/$f" || problems+=("$f")
    done
  fi
  if [ ${#problems[@]} -eq 0 ]; then
    echo "same      $name"
  else
    failures=$((failures + 1))
    echo "DIFFERENT $name: ${problems[*]}"
    if [ -n "${VERBOSE:-}" ]; then
      diff <(crlf "$d/linux.out" | od -c) <(od -c "$d/windows.out") | head -20
    fi
  fi
}

none=ZENK_PORTS=none

run_pair compile-example examples "$none"
run_pair compile-generated generated "$none"
run_pair compile-hard hard "$none"
run_pair compile-missing-ini empty "$none"
run_pair compile-simulated-card examples "ZENK_PORTS=sim:user@0x300/2 ZENK_PORT_TRACE=TRACE.LOG"
run_pair index-example examples "$none" -h
run_pair index-generated generated "$none" /H
run_pair index-references help-refs "$none" -h
run_pair index-long-lines help-long "$none" -h
run_pair index-missing empty "$none" -h
run_pair keyword-list examples "$none" -b -x
run_pair echo-example examples "$none" -r
run_pair usage examples "$none" -x
run_pair usage-lone-hyphen examples "$none" -
run_pair bad-port-setting examples "ZENK_PORTS=bogus"
COMPARE_ERR=no run_pair direct-ports-refused examples "ZENK_PORTS=direct"

# -i and -o with names in other case than the files on disk.
mkdir -p "$inputs/cased"
cp -p "$inputs/generated/SCC.INI" "$inputs/cased/Test.Ini"
printf 'old' >"$inputs/cased/out.par"
touch -d '2024-03-15 13:45:31' "$inputs/cased/"*
run_pair other-case-names cased "$none" -itest.ini -oOUT.PAR
run_pair other-case-echo cased "$none" -iTEST.INI -r

# -p into a memory image beside the run.
mkdir -p "$inputs/memory"
cp -p "$inputs/examples/SCC.INI" "$inputs/memory/"
head -c 200000 /dev/zero | tr '\0' '\356' >"$inputs/memory/MEM.IMG"
run_pair resident-block memory "ZENK_PORTS=none ZENK_MEMORY=MEM.IMG" -p$(((0x1234 << 16) + 0x10))

# zenk-par on the parameter file of the example compile.
par_case() {
  local name=$1
  shift
  local side dir
  for side in linux windows; do
    dir=$work/$name/$side
    mkdir -p "$dir"
    { cp "$work/compile-example/linux/SCC.PAR" "$dir/A.PAR" &&
      cp "$work/compile-generated/linux/SCC.PAR" "$dir/B.PAR"; } ||
      die "no parameter files from the compiles for $name"
    if [ $side = linux ]; then
      (cd "$dir" && "$linux/zenk-par" "$@" >"../$side.out" 2>"../$side.err"; echo $? >"../$side.status")
    else
      (cd "$dir" && wine "$windows/zenk-par.exe" "$@" >"../$side.out" 2>"../$side.err"
       echo $? >"../$side.status")
    fi
  done
  compare "$name" yes
}
par_case par-show show A.PAR
par_case par-check check B.PAR
par_case par-ini ini B.PAR
par_case par-diff diff A.PAR B.PAR
par_case par-refuses show NOFILE.PAR

# Started by its path from another folder: the data files are those beside
# the program, and SCC.VID goes from the folder it was started in.
for side in linux windows; do
  mkdir -p "$work/elsewhere/$side"
  cp -p "$inputs/examples/SCC.INI" "$work/elsewhere/$side/" || die "cannot set up elsewhere"
done
cp "$linux/zenk" "$work/elsewhere/linux/" && cp "$windows/zenk.exe" "$work/elsewhere/windows/" ||
  die "cannot set up elsewhere"
mkdir -p "$work/start"
touch "$work/start/SCC.VID"
(cd "$work/start" && ZENK_PORTS=none ../elsewhere/linux/zenk >../elsewhere/linux.out \
   2>../elsewhere/linux.err </dev/null; echo $? >../elsewhere/linux.status)
if [ -e "$work/start/SCC.VID" ]; then
  failures=$((failures + 1))
  echo "DIFFERENT elsewhere: the Linux run left SCC.VID"
fi
touch "$work/start/SCC.VID"
(cd "$work/start" && ZENK_PORTS=none wine ../elsewhere/windows/zenk.exe >../elsewhere/windows.out \
   2>../elsewhere/windows.err </dev/null; echo $? >../elsewhere/windows.status)
if [ -e "$work/start/SCC.VID" ]; then
  failures=$((failures + 1))
  echo "DIFFERENT elsewhere: the Windows run left SCC.VID in the folder it was started in"
fi
rm "$work/elsewhere/linux/zenk" "$work/elsewhere/windows/zenk.exe"
compare elsewhere yes

# With ZENK_PORTS unset the Windows program probes an empty bus and says so
# in a "Hinweis:" line; the Linux one may have real ports there, so the
# Windows run is held against a Linux run with ZENK_PORTS=none.
cases=$((cases + 1))
mkdir -p "$work/unset-ports/linux" "$work/unset-ports/windows"
printf 'SCCBASE 768\r\n' >"$work/unset-ports/linux/SCC.INI"
touch -d '2024-03-15 13:45:31' "$work/unset-ports/linux/SCC.INI"
cp -p "$work/unset-ports/linux/SCC.INI" "$work/unset-ports/windows/"
cp "$linux/zenk" "$work/unset-ports/linux/" && cp "$windows/zenk.exe" "$work/unset-ports/windows/" ||
  die "cannot set up unset-ports"
(cd "$work/unset-ports/linux" && ZENK_PORTS=none ./zenk >out.txt 2>&1 </dev/null)
(cd "$work/unset-ports/windows" && env -u ZENK_PORTS wine ./zenk.exe >out.txt 2>&1 </dev/null)
if [ $? -eq 0 ] && [ -f "$work/unset-ports/linux/SCC.PAR" ] && grep -q "Hinweis:" "$work/unset-ports/windows/out.txt" &&
   cmp -s "$work/unset-ports/linux/SCC.PAR" "$work/unset-ports/windows/SCC.PAR"; then
  echo "same      unset-ports (the Windows run adds its \"Hinweis:\" line)"
else
  failures=$((failures + 1))
  echo "DIFFERENT unset-ports: no \"Hinweis:\" line or another SCC.PAR"
fi

echo "$cases cases, $failures different"
[ "$failures" -eq 0 ]
