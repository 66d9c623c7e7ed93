#!/usr/bin/env bash
# Stress check: a generated case file of 10^7 mixed cases runs to the end
# with status 0, the result file has exactly 10^7 lines, ending with case
# 10^7, and peak memory stays within 2 MiB of a 10^3-case run: 512 KiB,
# and the 1.5 MiB that the result file's and the trace's buffers and
# record tables may touch once a batch fills them, 512 KiB and 32768
# records of 8 bytes each, which 10^3 cases do not.  A token of 10^9
# digits, fed through a pipe, is refused within 512 KiB of that run.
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

# A 10^9-digit x through a named pipe: the program reads its first 4097
# bytes, refuses it and ends; the writer then stops on the closed pipe.
dir="$work/token"
mkdir "$dir"
mkfifo "$dir/cos_input.dat"
{ printf '1\n1 '; head -c 1000000000 /dev/zero | tr '\0' 1; } > "$dir/cos_input.dat" 2>/dev/null &
status=0
(cd "$dir" && /usr/bin/time -f %M -o rss "$prog" 2> err) || status=$?
wait || true
want='cos_series: cos_input.dat:2: case 1: x: "1111111111111111111111111111111111111111"... is longer than 4096 bytes'
if [ "$status" -ne 1 ] || [ "$(cat "$dir/err")" != "$want" ]; then
  echo "stress: a 10^9-digit token: status $status, $(cat "$dir/err")" >&2
  exit 1
fi
token=$(tail -n 1 "$dir/rss")
echo "stress: a 10^9-digit token refused; peak memory $token KiB (1000 cases: $small KiB)"
if [ $(( token - small )) -ge 512 ]; then
  echo "stress: a 10^9-digit token grew memory by $(( token - small )) KiB" >&2
  exit 1
fi

start=$(date +%s)
large=$(run "$n")
echo "stress: $n cases in $(( $(date +%s) - start )) s; peak memory $large KiB (1000 cases: $small KiB)"
if [ $(( large - small )) -ge 2048 ]; then
  echo "stress: memory grew by $(( large - small )) KiB" >&2
  exit 1
fi
