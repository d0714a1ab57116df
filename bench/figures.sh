#!/usr/bin/env bash
# The README's speed figures: the whole zenk process on each benchmark input
# against the floor, a plain copy of the same input followed by a sync of the
# copy (zenk syncs the files it writes), timed with hyperfine. Both sides run
# under `sh -c`, so each pays for one shell. Peak resident memory is read by
# zenk-bench from the kernel as each process exits; the floor's is the larger
# of cp's and sync's.
#
#   bench/figures.sh [RUNS [ROUNDS]]
#
# Each job is timed in ROUNDS rounds (default 5) of RUNS runs of each
# command (default 11), the two commands one after the other in every round,
# so that a change in the machine's load between them evens out; the table
# gives the medians over the rounds of each round's medians and ratio.
#
# Builds build-release/ first, writes the inputs into build-release/figures/
# (on the disk of the project, as a sync to a memory file system would cost
# nothing) and prints a Markdown table.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-11}
rounds=${2:-5}
command -v hyperfine >/dev/null || { echo "figures: needs hyperfine (Debian package hyperfine)" >&2; exit 1; }

cmake -B build-release -DCMAKE_BUILD_TYPE=Release -DZENK_TESTS=OFF >/dev/null
cmake --build build-release -j2 --target zenk zenk-bench >/dev/null
bench=$PWD/build-release/zenk-bench
work=$PWD/build-release/figures
rm -rf "$work"
mkdir -p "$work"
"$bench" --inputs "$work"
for folder in "$work" "$work"/help*/; do cp build-release/zenk "$folder/zenk"; done
export ZENK_PORTS=none
cd "$work"

# name | zenk's folder | zenk's arguments | input of the copy
jobs=(
  "compile of the 10,000-line SCC.INI|.||SCC.INI"
  "compile of the hard 10,000-line INI|.|-iHARD.INI|HARD.INI"
  "-h on the 3.7 MB help file|help|-h|help/TERMHELP.SCC"
  "-h, two references on every line|help-refs|-h|help-refs/TERMHELP.SCC"
  "-h, lines of several 79-character pieces|help-long|-h|help-long/TERMHELP.SCC"
)

peak_kib() { "$bench" --peak-rss "$@"; }
# The median of column $1 of the lines on standard input.
median() { awk -v c="$1" '{ print $c }' | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ms() { awk -v s="$1" 'BEGIN { printf "%.1f", s * 1000 }'; }

echo "| Job | zenk | floor (cp + sync) | ratio | peak RSS zenk / floor |"
echo "|---|---|---|---|---|"
for job in "${jobs[@]}"; do
  IFS='|' read -r name folder args input <<<"$job"
  floor="sh -c 'cp $input copy && sync copy'"
  zenk="sh -c '$folder/zenk $args'"
  : >rounds.txt
  for _ in $(seq "$rounds"); do
    if ! hyperfine -N --warmup 3 --runs "$runs" --style none --export-csv times.csv \
         "$floor" "$zenk" >hyperfine.log 2>&1; then
      cat hyperfine.log >&2
      exit 1
    fi
    # Columns: command,mean,stddev,median,user,system,min,max
    awk -F, 'NR == 2 { f = $4 } NR == 3 { z = $4 } END { print f, z, z / f }' times.csv >>rounds.txt
  done
  floor_median=$(median 1 <rounds.txt)
  zenk_median=$(median 2 <rounds.txt)
  ratio=$(median 3 <rounds.txt | awk '{ printf "%.2f", $1 }')
  cp_kib=$(peak_kib cp "$input" copy)
  sync_kib=$(peak_kib sync copy)
  floor_kib=$((cp_kib > sync_kib ? cp_kib : sync_kib))
  # shellcheck disable=SC2086  # the arguments are words
  zenk_kib=$(peak_kib "$folder/zenk" $args)
  echo "| $name | $(ms "$zenk_median") ms | $(ms "$floor_median") ms | $ratio |" \
       "$(awk -v k="$zenk_kib" 'BEGIN { printf "%.1f", k / 1024 }') /" \
       "$(awk -v k="$floor_kib" 'BEGIN { printf "%.1f", k / 1024 }') MiB |"
done
rm -f times.csv hyperfine.log rounds.txt copy
echo
echo "Medians of $rounds rounds of $runs runs each (hyperfine $(hyperfine --version | cut -d' ' -f2)), on $(nproc) cores of" \
     "$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)," \
     "$(uname -sr), $(df -T . | awk 'NR == 2 { print $2 }') file system."
