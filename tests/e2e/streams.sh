#!/usr/bin/env bash
# End-to-end checks that a case folder cannot hold, since they need a
# pipe, a combined log or a signal:
#   pipe     a reader of the trace that goes away costs no result line
#   log      in a combined log each message follows the trace before it
#   signals  SIGINT, SIGTERM and SIGHUP, while the program waits for input
#            and while it works, leave whole lines and end it by the signal;
#            a background job starts with SIGINT ignored, and the program
#            keeps a signal ignored at start ignored, so env resets them
#   ctrl-c   the Windows build under Wine, which turns SIGINT into Ctrl-C:
#            whole CR LF lines, and the runtime's exit status 3
# Usage: tests/e2e/streams.sh pipe|log|signals path/to/cos_series
#        tests/e2e/streams.sh ctrl-c path/to/cos_series.exe path/to/wine
set -euo pipefail
check=$1
prog=$(realpath "$2")
wine=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0

# expect WHAT WANT GOT: compares two texts exactly, printing both.
expect() {
  if [ "$2" != "$3" ]; then
    printf '%s differs.\n--- expected ---\n%s\n--- actual ---\n%s\n' "$1" "$2" "$3"
    failures=$((failures + 1))
  fi
}

# lines N [END]: the result lines of cases 1..N, "1 0 0" when odd and
# "1 1 0" when even, each ended by END (a line feed).
lines() {
  awk -v n="$1" -v end="${2:-\n}" 'BEGIN { for (i = 1; i <= n; i++)
    printf "Case %d: cos(%s%s", i, i % 2 ? "0.000) = 1.000000000000" : "1.000) = 0.500000000000", end }'
}

# batch N: a case file of N cases, "1 0 0" and "1 1 0" by turns.
batch() {
  awk -v n="$1" 'BEGIN { print n; for (i = 0; i < n; i++) print (i % 2 ? "1 1 0" : "1 0 0") }'
}

# whole_lines WHAT ERR END: the result file holds exactly the lines of the
# cases that the message in ERR says were finished, and at least one.
whole_lines() {
  local done_cases
  done_cases=$(tr -d '\r' < "$2" | sed -n 's/^cos_series: interrupted after case \([0-9]*\)$/\1/p')
  if [ -z "$done_cases" ] || [ "$done_cases" -lt 1 ]; then
    echo "$1: standard error: $(cat "$2")"
    failures=$((failures + 1))
    return
  fi
  lines "$done_cases" "${3:-\\n}" > want
  if ! cmp want cos_output.dat; then
    echo "$1: the result file is not the $done_cases whole lines:"
    diff want cos_output.dat | head -n 5
    failures=$((failures + 1))
  fi
}

case $check in
pipe)
  # 1000 searches of 17 iterations: far more trace than a pipe holds.
  { echo 2000; for ((i = 0; i < 1000; i++)); do echo '2 1 1e999'; echo '1 1 0'; done; } > cos_input.dat
  set +e
  "$prog" 2> err | head -n 1 > /dev/null
  status=${PIPESTATUS[0]}
  set -e
  expect "exit status" 2 "$status"
  expect "standard error" "cos_series: standard output: Broken pipe" "$(cat err)"
  want=$(for ((i = 1; i <= 2000; i += 2)); do
    echo "Case $i: cos(1.000) = -1.000000000000"
    echo "Case $((i + 1)): cos(1.000) = 0.500000000000"
  done)
  expect "result file" "$want" "$(cat cos_output.dat)"
  ;;
log)
  printf '3\n2 0 0.5\n7 0 0\n2 0 -1\n' > cos_input.dat
  set +e
  "$prog" > log 2>&1
  status=$?
  set -e
  expect "exit status" 1 "$status"
  expect "combined log" "-------------
Detla: 0.500000
CosN: 0.000000
CosNMinus1: 0.000000
CosN: 1.000000
CosNMinus1: 0.000000
cos_series: cos_input.dat:3: case 2: type: 7 is not 1 or 2
-------------
Detla: -1.000000
CosN: 0.000000
CosNMinus1: 0.000000" "$(cat log)"
  ;;
signals)
  for sig in INT TERM HUP; do
    # Waiting for input: two cases are in the pipe, the writer stays open.
    rm -f cos_input.dat cos_output.dat
    mkfifo cos_input.dat
    env --default-signal=INT,TERM,HUP "$prog" > /dev/null 2> err &
    pid=$!
    exec 3> cos_input.dat
    printf '5\n1 0 0\n1 1 0\n' >&3
    sleep 1
    kill -s "$sig" "$pid"
    set +e
    wait "$pid"
    status=$?
    set -e
    exec 3>&-
    expect "SIG$sig while waiting: exit status" "$((128 + $(kill -l "$sig")))" "$status"
    expect "SIG$sig while waiting: standard error" "cos_series: interrupted after case 2" "$(cat err)"
    expect "SIG$sig while waiting: result file" "$(lines 2)" "$(cat cos_output.dat)"
  done

  # While working through a long batch: every finished case has its
  # whole line, and no more.
  rm -f cos_input.dat cos_output.dat
  batch 3000000 > cos_input.dat
  env --default-signal=INT "$prog" > /dev/null 2> err &
  pid=$!
  sleep 0.5
  kill -s INT "$pid"
  set +e
  wait "$pid"
  status=$?
  set -e
  expect "SIGINT while working: exit status" 130 "$status"
  whole_lines "SIGINT while working" err
  ;;
ctrl-c)
  batch 6000000 > cos_input.dat
  env --default-signal=INT "$wine" "$prog" > /dev/null 2> err &
  pid=$!
  # Wine takes a while to start: wait for the first lines.
  for ((i = 0; i < 200; i++)); do
    [ -s cos_output.dat ] && break
    sleep 0.1
  done
  # Wine's loader execs into the program, so $pid is the program itself;
  # other cases may be running the same program at the same time.
  kill -s INT "$pid"
  set +e
  wait "$pid"
  status=$?
  set -e
  expect "Ctrl-C: exit status" 3 "$status"
  whole_lines "Ctrl-C" err '\r\n'
  ;;
*)
  echo "usage: $0 pipe|log|signals path/to/cos_series, or ctrl-c path/to/cos_series.exe wine" >&2
  exit 2
  ;;
esac

if [ "$failures" -gt 0 ]; then
  echo "$failures difference(s) in $check" >&2
  exit 1
fi
