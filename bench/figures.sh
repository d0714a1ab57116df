#!/usr/bin/env bash
# The README's speed figures, timed with hyperfine: the whole zenk process on
# each benchmark input against the floor, a plain copy of the same input
# followed by a sync of the copy (zenk syncs the files it writes); and
# zenk-par lint on the same inputs against zenk's own run (the compile, -h).
# Every command runs under `sh -c`, so each side pays for one shell. Peak
# resident memory is read by zenk-bench from the kernel as each process
# exits; for a command of several steps (the floor: cp, then sync) it is
# the largest step's.
#
#   bench/figures.sh [RUNS [ROUNDS [WORDS]]]
#
# With WORDS, only the jobs whose names hold them are timed.
# Each job is timed in ROUNDS rounds (default 5) of RUNS runs of each
# command (default 11), the two commands one after the other in every round,
# so that a change in the machine's load between them evens out; the table
# gives the medians over the rounds of each round's medians and ratio
# (measured / reference).
#
# Builds build-release/ first, writes the inputs into build-release/figures/
# (on the disk of the project, as a sync to a memory file system would cost
# nothing) and prints a Markdown table.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-11}
rounds=${2:-5}
only=${3:-}
command -v hyperfine >/dev/null || { echo "figures: needs hyperfine (Debian package hyperfine)" >&2; exit 1; }

cmake -B build-release -DCMAKE_BUILD_TYPE=Release -DZENK_TESTS=OFF >/dev/null
cmake --build build-release -j2 --target zenk zenk-par zenk-bench >/dev/null
bench=$PWD/build-release/zenk-bench
work=$PWD/build-release/figures
rm -rf "$work"
mkdir -p "$work"
"$bench" --inputs "$work"
for folder in "$work" "$work"/help*/; do cp build-release/zenk "$folder/zenk"; done
cp build-release/zenk-par "$work/zenk-par"
export ZENK_PORTS=none
cd "$work"

# name # reference # measured: commands run in the inputs' folder (a
# command may hold "|"). lint
# exits with 1 when it finds errors, which the hard INI always has; any
# other status fails the job. The last two rows compare lint with itself on
# inputs of four times the size and four times the findings: a ratio near 4
# is time in step with the input.
floor() { echo "cp $1 copy && sync copy"; }
lint() { echo "./zenk-par lint $1 || test \$? = 1"; }
jobs=(
  "compile of the 10,000-line SCC.INI#$(floor SCC.INI)#./zenk"
  "compile of the hard 10,000-line INI#$(floor HARD.INI)#./zenk -iHARD.INI"
  "-h on the 3.7 MB help file#$(floor help/TERMHELP.SCC)#help/zenk -h"
  "-h, two references on every line#$(floor help-refs/TERMHELP.SCC)#help-refs/zenk -h"
  "-h, lines of several 79-character pieces#$(floor help-long/TERMHELP.SCC)#help-long/zenk -h"
  "lint of the 10,000-line SCC.INI, against the compile#./zenk#$(lint SCC.INI)"
  "lint of the hard 10,000-line INI, against its compile#./zenk -iHARD.INI#$(lint HARD.INI)"
  "lint of the 3.7 MB help file, against -h#help/zenk -h#$(lint help/TERMHELP.SCC)"
  "lint of the clean 10,000-line INI, against its compile#./zenk -iCLEAN.INI#$(lint CLEAN.INI)"
  "lint of a 1.6 MB line, against one of 0.4 MB#$(lint LINE-0.4.INI)#$(lint LINE-1.6.INI)"
  "lint of 2 MiB of a keyword set again, against 0.5 MiB#$(lint AGAIN-0.5.INI)#$(lint AGAIN-2.INI)"
)

# The peak resident memory of a command in KiB: of its largest step, the
# steps separated by " && ", a "||" and what follows it left out.
peak_kib() {
  local command=${1%% ||*} step peak=0 kib
  while [[ -n $command ]]; do
    step=${command%% && *}
    if [[ $step == "$command" ]]; then command=; else command=${command#* && }; fi
    # shellcheck disable=SC2086  # the step's words
    kib=$("$bench" --peak-rss $step)
    ((kib > peak)) && peak=$kib
  done
  echo "$peak"
}
# The median of column $1 of the lines on standard input.
median() { awk -v c="$1" '{ print $c }' | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ms() { awk -v s="$1" 'BEGIN { printf "%.1f", s * 1000 }'; }
mib() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }

echo "| Job | measured | reference | ratio | peak RSS measured / reference |"
echo "|---|---|---|---|---|"
for job in "${jobs[@]}"; do
  IFS='#' read -r name reference measured <<<"$job"
  [[ -z $only || $name == *"$only"* ]] || continue
  : >rounds.txt
  for _ in $(seq "$rounds"); do
    if ! hyperfine -N --warmup 3 --runs "$runs" --style none --export-csv times.csv \
         "sh -c '$reference'" "sh -c '$measured'" >hyperfine.log 2>&1; then
      cat hyperfine.log >&2
      exit 1
    fi
    # Columns: command,mean,stddev,median,user,system,min,max
    awk -F, 'NR == 2 { r = $4 } NR == 3 { m = $4 } END { print r, m, m / r }' times.csv >>rounds.txt
  done
  reference_median=$(median 1 <rounds.txt)
  measured_median=$(median 2 <rounds.txt)
  ratio=$(median 3 <rounds.txt | awk '{ printf "%.2f", $1 }')
  echo "| $name | $(ms "$measured_median") ms | $(ms "$reference_median") ms | $ratio |" \
       "$(mib "$(peak_kib "$measured")") / $(mib "$(peak_kib "$reference")") MiB |"
done
rm -f times.csv hyperfine.log rounds.txt copy
echo
echo "Medians of $rounds rounds of $runs runs each (hyperfine $(hyperfine --version | cut -d' ' -f2)), on $(nproc) cores of" \
     "$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)," \
     "$(uname -sr), $(df -T . | awk 'NR == 2 { print $2 }') file system."
