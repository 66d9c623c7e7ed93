#!/usr/bin/env bash
# Instructions a call of cr_cos, counted by callgrind on 10^5 doubles of
# each range: in all, and in cr_cos itself, the fast way, which calls
# cos_slow for what its rounding test leaves.
# Usage: bench/cr_cos_count.sh [path/to/cr_cos_calls]   (default build/bench/bench/cr_cos_calls)
set -euo pipefail
prog=$(realpath "${1:-build/bench/bench/cr_cos_calls}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
n=100000
for range in "-3 3" "-1e6 1e6" "-1e300 1e300"; do
  # shellcheck disable=SC2086
  valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" --toggle-collect='cr_cos(double)' \
    "$prog" $range $n >/dev/null 2>&1
  callgrind_annotate --inclusive=no "$work/cg.out" 2>/dev/null | awk -v n=$n -v range="$range" '
    /PROGRAM TOTALS/ { gsub(",", "", $1); total = $1 }
    /cr_cos\(double\)/ { gsub(",", "", $1); fast = $1 }
    END { printf "[%s]: %.1f instructions a call, %.1f of them the fast way\n", range, total / n, fast / n }'
done
