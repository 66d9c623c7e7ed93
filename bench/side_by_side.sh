#!/usr/bin/env bash
# Times two builds of the program on the same typical batch, alternating
# runs so that both see the same machine, and prints the median time and
# the peak memory of each, and the ratio of the medians.
# Usage: bench/side_by_side.sh OLD NEW [cases] [runs]   (200000 cases, 11 runs)
set -euo pipefail
old=$(realpath "$1")
new=$(realpath "$2")
n=${3:-200000}
runs=${4:-11}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Three type-1 cases to one type-2, as in the benchmarks.
awk -v n="$n" 'BEGIN {
  print n
  for (i = 0; i < n; i++) {
    x = (i % 200 - 100) / 25
    if (i % 4 == 3) printf "2 %.2f %s\n", x, (i % 8 == 3 ? "1e-06" : "1")
    else printf "1 %.2f %d\n", x, i % 40
  }
}' > "$work/cos_input.dat"

# run PROG: prints "seconds peak-KiB" of one run.
run() {
  local t0=$EPOCHREALTIME
  (cd "$work" && /usr/bin/time -f "%M" -o rss "$1" > /dev/null)
  local t1=$EPOCHREALTIME
  echo "$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.4f", b - a }') $(cat "$work/rss")"
}

for ((i = 0; i < runs; i++)); do
  run "$old" >> "$work/old"
  run "$new" >> "$work/new"
done
median() { sort -n "$1" | awk '{ t[NR] = $1; m = $2 > m ? $2 : m }
  END { printf "%.3f %d\n", t[int((NR + 1) / 2)], m }'; }
read -r to mo < <(median "$work/old")
read -r tn mn < <(median "$work/new")
echo "old: ${to} s, peak ${mo} KiB; new: ${tn} s, peak ${mn} KiB ($n cases, median of $runs)"
awk -v a="$to" -v b="$tn" 'BEGIN { printf "new / old = %.3f\n", b / a }'
