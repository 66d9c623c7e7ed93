#!/usr/bin/env bash
# Stress check: a generated case file of 10^7 mixed cases runs to the end
# with status 0, the result file has exactly 10^7 lines, ending with case
# 10^7, and peak memory stays within 512 KiB of a 10^3-case run.
# Usage: tests/stress/stress.sh [path/to/cos_series] [cases]
set -euo pipefail
prog=$(realpath "${1:-build/gcc/driver/cos_series}")
n=${2:-10000000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

generate() {
  awk -v n="$1" 'BEGIN {
    print n
    for (i = 0; i < n; i++) {
      x = (i % 2000 - 1000) / 97
      if (i % 8 == 0) printf "2 %.4f %s\n", x, (i % 16 ? "1e-4" : "inf")
      else printf "1 %.4f %d\n", x, i % 40 - 5
    }
  }'
}

# run N: runs the program on N cases and prints its peak memory in KiB.
run() {
  local dir="$work/run$1"
  mkdir "$dir"
  generate "$1" > "$dir/cos_input.dat"
  (cd "$dir" && /usr/bin/time -f %M -o rss "$prog" > /dev/null) || {
    echo "stress: $1 cases: exit status $?" >&2; exit 1; }
  local lines last
  lines=$(wc -l < "$dir/cos_output.dat")
  last=$(tail -n 1 "$dir/cos_output.dat")
  if [ "$lines" -ne "$1" ] || [[ "$last" != "Case $1: cos("* ]]; then
    echo "stress: $1 cases gave $lines lines, the last: $last" >&2
    exit 1
  fi
  cat "$dir/rss"
  rm -rf "$dir"
}

small=$(run 1000)
start=$(date +%s)
large=$(run "$n")
echo "stress: $n cases in $(( $(date +%s) - start )) s; peak memory $large KiB (1000 cases: $small KiB)"
if [ $(( large - small )) -ge 512 ]; then
  echo "stress: memory grew by $(( large - small )) KiB" >&2
  exit 1
fi
