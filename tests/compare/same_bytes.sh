#!/usr/bin/env bash
# Runs two builds of the program on the same random case files and
# fails unless every file that a run leaves (the result file, the report
# and the picture asked for), standard output with the trace, standard
# error and the exit status are the same byte for byte.
# Usage: tests/compare/same_bytes.sh OLD NEW [files] [cases-per-file] [wine] [OPTION...]
#   With wine given (or "" for none), both are Windows builds run under
#   it.  The OPTIONs go to both runs: --report=r.csv --plot=p.svg.
set -euo pipefail
here=$(dirname "$(realpath "$0")")
old=$(realpath "$1")
new=$(realpath "$2")
files=${3:-1000}
per=${4:-100}
wine=${5:-}
options=("${@:6}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/old" "$work/new"
[ -z "$wine" ] || export WINEDEBUG=-all

# run BUILD DIR: one run in DIR, its outputs and its exit status there.
run() {
  local status=0
  (cd "$2" && ${wine:+"$wine"} "$1" ${options[@]+"${options[@]}"} > stdout 2> stderr) || status=$?
  echo "$status" > "$2/status"
}

compared=0 differ=0
for ((i = 1; i <= files; i++)); do
  awk -v seed="$i" -v n="$per" -v windows="${wine:+1}" -f "$here/random_cases.awk" | sed 's/\\xff/\xff/g; s/\\x00/\x00/g' \
    > "$work/cos_input.dat"
  for side in old new; do
    rm -f "$work/$side"/*
    cp "$work/cos_input.dat" "$work/$side/"
  done
  run "$old" "$work/old"
  run "$new" "$work/new"
  for f in $( (ls "$work/old"; ls "$work/new") | sort -u); do
    compared=$((compared + 1))
    if ! cmp -s "$work/old/$f" "$work/new/$f"; then
      echo "file $i: $f differs" >&2
      diff <(head -c 4000 "$work/old/$f") <(head -c 4000 "$work/new/$f") | head -n 10 >&2 || true
      differ=$((differ + 1))
    fi
  done
  cat "$work/old/cos_output.dat" >> "$work/lines" 2> /dev/null || true
done
echo "$files files of $per cases: $(wc -l < "$work/lines") result lines; $compared outputs compared, $differ differ"
[ "$differ" -eq 0 ]
