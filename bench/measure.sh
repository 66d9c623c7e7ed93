#!/usr/bin/env bash
# Measures the cost figures of the program:
#   - the share of instructions spent in the series on 10^4 type-2 cases
#     (delta +inf or 1), counted by callgrind;
#   - peak memory at 10^3 and at 10^6 mixed cases.
# Usage: bench/measure.sh [path/to/cos_series]   (default build/gcc/driver/cos_series)
set -euo pipefail
prog=$(realpath "${1:-build/gcc/driver/cos_series}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# cases N KIND: writes a case file of N cases; KIND is search or mixed.
cases() {
  awk -v n="$1" -v kind="$2" 'BEGIN {
    print n
    for (i = 0; i < n; i++) {
      x = (i % 200 - 100) / 37
      if (kind == "search") printf "2 %.3f %s\n", x, (i % 2 ? "inf" : "1")
      else if (i % 4 == 0) printf "2 %.3f 1\n", x
      else printf "1 %.3f %d\n", x, i % 30
    }
  }'
}

mkdir "$work/cg"
cases 10000 search > "$work/cg/cos_input.dat"
(cd "$work/cg" && valgrind --tool=callgrind --callgrind-out-file=cg.out "$prog" >/dev/null 2>/dev/null)
callgrind_annotate --inclusive=no "$work/cg/cg.out" 2>/dev/null | awk '
  /PROGRAM TOTALS/ { gsub(",", "", $1); total = $1 }
  /cos_N|cos_delta|power\(|factorial\(|series_/ { gsub(",", "", $1); series += $1 }
  END { printf "callgrind, 10^4 type-2 cases: %d instructions, series %d (%.2f%%)\n",
        total, series, 100 * series / total }'

for n in 1000 1000000; do
  mkdir "$work/m$n"
  cases "$n" mixed > "$work/m$n/cos_input.dat"
  (cd "$work/m$n" && /usr/bin/time -f "%M" -o rss "$prog" >/dev/null)
  printf 'peak memory, %d cases: %s KiB, %s result lines\n' "$n" "$(cat "$work/m$n/rss")" \
    "$(wc -l < "$work/m$n/cos_output.dat")"
done
