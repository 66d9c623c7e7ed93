#!/usr/bin/env bash
# Writes the report and the picture of one batch with the 64-bit Linux
# build and with the 32-bit Windows build, under Wine, and fails unless
# they are the same byte for byte.  The batch: 10^4 random cases, with x
# of every size up to +-10^300 (whose sums are infinite or NaN),
# subnormal, and exact ties for the fewest digits (n + 0.25 near 2^50,
# whose two 17-digit neighbours are equally near); pictures of the first
# cases and of three lists of cases of every kind.
# Usage: tests/study/builds.sh [linux-program] [windows-program]
set -euo pipefail
linux=$(realpath "${1:-build/gcc/driver/cos_series}")
windows=$(realpath "${2:-build/windows/driver/cos_series.exe}")
work=$(mktemp -d)
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
export WINEDEBUG=-all WINEPREFIX="$work/wineprefix"

awk -v n=10000 'BEGIN {
  srand(20270104)
  print n
  for (i = 0; i < n; i++) {
    k = int(rand() * 6)
    s = rand() < 0.5 ? "-" : ""
    if (k == 0)
      x = sprintf("%s%.17g", s, rand() * 10)
    else if (k == 1)
      x = sprintf("%s%.17g", s, 10 ^ (rand() * 600 - 300))
    else if (k == 2)
      x = sprintf("%s%de-%d", s, 1 + int(rand() * 99), 310 + int(rand() * 12))
    else if (k == 3)
      x = sprintf("%s%.0f.%s", s, 1200000000000000 + int(rand() * 900000000000000), rand() < 0.5 ? "25" : "75")
    else if (k == 4)
      x = sprintf("%s%.17g", s, rand() * 1e6)
    else
      x = sprintf("%s%.6f", s, rand() * 3)
    if (rand() < 0.5)
      printf "1 %s %d\n", x, int(rand() * 40) - 2
    else
      printf "2 %s %.3g\n", x, 10 ^ (rand() * 14 - 12)
  }
}' > "$work/cases.dat"

# run PROGRAM [WINE]: the report and the pictures, in a folder of its own.
run() {
  local dir=$work/$(basename "$1")
  mkdir -p "$dir"
  (cd "$dir" &&
    ${2:+"$2"} "$1" --no-trace --report=report.csv --plot=first.svg ../cases.dat out.dat &&
    ${2:+"$2"} "$1" --no-trace --plot=a.svg --plot-cases=2,3,4,5,6,7,8,9 ../cases.dat out.dat &&
    ${2:+"$2"} "$1" --no-trace --plot=b.svg --plot-cases=10,11,12,13,14,15,16,17 ../cases.dat out.dat &&
    ${2:+"$2"} "$1" --no-trace --plot=c.svg --plot-cases=19,21,23,25,27,29,31,33 ../cases.dat out.dat)
}
run "$linux"
run "$windows" wine
differ=0
for f in report.csv first.svg a.svg b.svg c.svg; do
  if ! cmp -s "$work/$(basename "$linux")/$f" "$work/$(basename "$windows")/$f"; then
    echo "$f differs between the builds:" >&2
    diff <(tr -d '\r' < "$work/$(basename "$linux")/$f") <(tr -d '\r' < "$work/$(basename "$windows")/$f") |
      head -n 10 >&2 || true
    differ=1
  fi
done
[ "$differ" = 0 ] || exit 1
echo "study: the report of $(($(wc -l < "$work/$(basename "$linux")/report.csv") - 1)) cases and 4 pictures, the same in both builds"
