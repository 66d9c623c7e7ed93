#!/usr/bin/env bash
# Runs two builds of the program on the same batch, alternating runs so
# that both see the same machine, and prints the median time and the peak
# memory of each and the ratio of the medians; then, when valgrind is
# there, the instructions of one run of each, counted by callgrind.
# The peak is the process's own VmHWM as it ends (bench/peak_hook.cpp,
# preloaded), in a run with address randomization off where setarch can
# turn it off: it then comes out the same from run to run, which with
# randomization it does not, by some 100 KiB.  /usr/bin/time's figure is
# no use at this size: it is at least that of its own forked copy.
# Usage: bench/side_by_side.sh OLD NEW [cases] [runs] [kind] [out]
#   kind: typical (three type-1 cases to one short search; the default)
#         mixed   (half type 1, half short searches)
#         trace   (every case a full search, tolerance 1 or inf)
#         or a case file, named by a path with a slash in it (one of
#         bench/figures.sh's batches, say), whose count stands for cases
#   out:  null (standard output to /dev/null; the default) or file (to a
#         file beside the batch, written anew by each run)
# Defaults: 200000 cases, 11 runs.
set -euo pipefail
old=$(realpath "$1")
new=$(realpath "$2")
n=${3:-200000}
runs=${4:-11}
kind=${5:-typical}
out=${6:-null}
case $out in
null) sink=/dev/null ;;
file) sink=stdout.txt ;;
*) echo "side_by_side.sh: out is null or file, not $out" >&2; exit 2 ;;
esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [[ $kind == */* ]]; then
  cp "$kind" "$work/cos_input.dat"
  n=$(head -n 1 "$kind")
  kind=$(basename "$kind")
else
  awk -v n="$n" -v kind="$kind" 'BEGIN {
    print n
    for (i = 0; i < n; i++) {
      x = (i % 200 - 100) / 25
      if (kind == "trace") printf "2 %.2f %s\n", x, (i % 2 ? "inf" : "1")
      else if (kind == "mixed" && i % 2) printf "2 %.2f %s\n", x, (i % 4 == 1 ? "1e-06" : "1")
      else if (kind == "typical" && i % 4 == 3) printf "2 %.2f %s\n", x, (i % 8 == 3 ? "1e-06" : "1")
      else printf "1 %.2f %d\n", x, i % 40
    }
  }' > "$work/cos_input.dat"
fi

# run PROG: prints the seconds of one run.
run() {
  rm -f "$work/stdout.txt"	# a new file, not one to truncate within the time
  local t0=$EPOCHREALTIME
  (cd "$work" && "$1" > "$sink")
  local t1=$EPOCHREALTIME
  awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.4f\n", b - a }'
}

# peak PROG: prints the peak resident set of one run, in KiB.
g++ -O2 -shared -fPIC -o "$work/peak_hook.so" "$(dirname "$0")/peak_hook.cpp"
fixed=()
if setarch "$(uname -m)" -R true 2> /dev/null; then
  fixed=(setarch "$(uname -m)" -R)
fi
peak() {
  (cd "$work" && PEAK_HOOK_OUT=peak LD_PRELOAD="$work/peak_hook.so" "${fixed[@]}" "$1" > "$sink")
  cat "$work/peak"
}

for ((i = 0; i < runs; i++)); do
  run "$old" >> "$work/old"
  run "$new" >> "$work/new"
done
median() { sort -n "$1" | awk '{ t[NR] = $1 } END { printf "%.3f\n", t[int((NR + 1) / 2)] }'; }
to=$(median "$work/old")
tn=$(median "$work/new")
mo=$(peak "$old")
mn=$(peak "$new")
echo "old: ${to} s, peak ${mo} KiB; new: ${tn} s, peak ${mn} KiB ($n $kind cases, median of $runs, standard output to $out)"
awk -v a="$to" -v b="$tn" 'BEGIN { printf "new / old = %.3f\n", b / a }'

# instructions PROG: the instructions of one run, by callgrind.
instructions() {
  (cd "$work" && valgrind --tool=callgrind --callgrind-out-file=cg.out "$1" > /dev/null 2> cg.log)
  sed -n 's/^summary: \([0-9]*\).*/\1/p' "$work/cg.out"
}
if command -v valgrind > /dev/null; then
  io=$(instructions "$old")
  in=$(instructions "$new")
  echo "instructions: old $io, new $in"
  awk -v a="$io" -v b="$in" 'BEGIN { printf "new / old = %.3f\n", b / a }'
fi
