#!/usr/bin/env bash
# The program's figures on the three benchmark batches of 200000 cases,
# each beside its target:
#   - instructions a case: callgrind's count of the whole run over the
#     cases, standard output to /dev/null;
#   - write(2) calls, counted by strace -c, standard output to a file and
#     to /dev/null;
#   - the peak memory, the process's own VmHWM with address randomization
#     off, as bench/side_by_side.sh measures it (bench/peak_hook.cpp).
# The batches are those of batches.py in shared/bench beside the
# project's folder (../shared/bench/batches.py from it), with its own
# seeds, so that every run sees the same bytes; without it the figures
# cannot be made, and the script says so and exits 77.
# Fails when a batch takes more instructions a case or more write calls
# than its target; instruction counts are the same from run to run, and
# times, which are not, are no part of it (bench/side_by_side.sh).
# Usage: bench/figures.sh [path/to/cos_series]   (default build/bench/driver/cos_series)
set -euo pipefail
here=$(dirname "$(realpath "$0")")
prog=$(realpath "${1:-build/bench/driver/cos_series}")
batches=$(realpath -m "$here/../../shared/bench/batches.py")
cases=200000
kinds=(typical trace long)
declare -A most_ir=([typical]=608 [trace]=1224 [long]=2075)
declare -A most_writes=([typical]=64 [trace]=512 [long]=512)

if [ ! -f "$batches" ]; then
  echo "figures.sh: skipped: no $batches to make the batches with" >&2
  exit 77
fi
for tool in valgrind strace python3 g++; do
  command -v "$tool" > /dev/null || { echo "figures.sh: $tool is not installed" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
g++ -O2 -shared -fPIC -o "$work/peak_hook.so" "$here/peak_hook.cpp"
fixed=()
if setarch "$(uname -m)" -R true 2> /dev/null; then
  fixed=(setarch "$(uname -m)" -R)
fi

# instructions KIND: callgrind's count of one run.
instructions() {
  valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" "$prog" "$work/$1.dat" "$work/results" \
    > /dev/null 2> "$work/cg.log"
  sed -n 's/^summary: \([0-9]*\).*/\1/p' "$work/cg.out"
}

# writes KIND SINK: the write calls of one run, standard output to SINK.
writes() {
  strace -f -c -e trace=write -o "$work/strace.txt" "$prog" "$work/$1.dat" "$work/results" > "$2"
  awk '$NF == "write" { print $4 }' "$work/strace.txt"
}

# peak KIND: the peak resident set of one run, in KiB.
peak() {
  PEAK_HOOK_OUT="$work/peak" LD_PRELOAD="$work/peak_hook.so" ${fixed[@]+"${fixed[@]}"} \
    "$prog" "$work/$1.dat" "$work/results" > /dev/null
  cat "$work/peak"
}

# verdict OK: "ok" or "over".
verdict() { if [ "$1" = 1 ]; then echo ok; else echo over; fi; }

over=0
row='%-8s  %-40s  %-38s  %s\n'
printf "$row" batch "instructions a case (target)" "write calls, to a file, to /dev/null" "peak"
for kind in "${kinds[@]}"; do
  python3 "$batches" "$kind" "$cases" > "$work/$kind.dat"
  ir=$(instructions "$kind")
  to_file=$(writes "$kind" "$work/stdout.txt")
  to_null=$(writes "$kind" /dev/null)
  kib=$(peak "$kind")
  ir_ok=$(( ir <= most_ir[$kind] * cases ))
  w_ok=$(( to_file <= most_writes[$kind] && to_null <= most_writes[$kind] ))
  [ "$ir_ok" = 1 ] && [ "$w_ok" = 1 ] || over=1
  printf "$row" "$kind" \
    "$(awk -v ir="$ir" -v n="$cases" 'BEGIN { printf "%.1f", ir / n }') (<= ${most_ir[$kind]}) $(verdict "$ir_ok")" \
    "$to_file, $to_null (<= ${most_writes[$kind]}) $(verdict "$w_ok")" "$kib KiB"
done
echo "($cases cases a batch; $prog)"
if [ "$over" = 1 ]; then
  echo "figures.sh: a batch is over its target" >&2
  exit 1
fi
