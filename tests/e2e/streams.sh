#!/usr/bin/env bash
# End-to-end checks that a case folder cannot hold, since they need a
# pipe, a combined log, a signal, a limit or a second run:
#   pipe      a reader of the trace that goes away costs no result line
#   log       in a combined log each message follows the trace before it
#   signals   SIGINT, SIGTERM and SIGHUP, while the program waits for input
#             and while it works, leave whole lines and end it by the signal;
#             a background job starts with SIGINT ignored, and the program
#             keeps a signal ignored at start ignored, so env resets them
#   waiting   a stop while the case file or the result file is still being
#             opened or first read touches no file and says only that
#   slow      a stop while a write to a slow reader blocks, on the result
#             file and on standard output, finishes the write: whole lines
#   limits    a file-size limit and a full disk mid-batch leave exactly the
#             whole lines written, and say after which case
#   redirect  a standard stream that is one of the files is refused
#   two-runs  a second run on a result file in use is refused
#   ctrl-c    the Windows build under Wine, which turns SIGINT into Ctrl-C,
#             in the middle of the batch: whole CR LF lines, and the
#             runtime's exit status 3
#   cross-lock  the Windows build under Wine beside the Linux build, whose
#             program COS_SERIES_LINUX names (the check is skipped, status
#             77, without it), and under a second Wine prefix: in each
#             order the second run on the first run's result file is refused
#   other-lock  a lock that another program holds refuses the run
#   devices   the null device is no shared file: it may be the result file
#             and a standard stream at once, and two runs may write to it;
#             a FIFO stays in the checks
#   progress-slow  a batch of few cases, on a slow case file and on a slow
#             result file, shows its progress on a terminal, and erases it
#             for good at its end
#   disk-full a full disk mid-batch leaves exactly the whole lines written,
#             and says so
#   closed    a standard stream closed at start costs the other two, on
#             pipes, nothing: each gets what it gets with all three open
#   study     cases piped in and results piped out (- - in a pipeline); a
#             SIGINT while the program waits for input leaves the report
#             its header and the whole rows of the cases done
#   refusals  a run refused for a file that is in use by another process,
#             or that it may not make (as another user, where the check
#             runs as root), removes the files it made, and leaves those
#             that were there
#   std-outputs  the report and the picture on standard output (- as their
#             FILE) are the bytes they are in a file, in a pipe too, and
#             messages follow the report's rows there
#   arguments an empty operand, which a case folder's args cannot hold, is
#             refused as an empty FILE is
#   faults    faults that strace injects (skipped, status 77, where it is
#             missing or cannot trace): a close that fails after every
#             byte is written, on each file of a run; a help on a terminal
#             whose first write fails, which only the stream's error tells
# Usage: tests/e2e/streams.sh CHECK path/to/cos_series
#        tests/e2e/streams.sh CHECK path/to/cos_series.exe path/to/wine
#        tests/e2e/streams.sh CHECK path/to/cos_series -- EMULATOR [ARG]...
# The third form is a Linux cross build under qemu-user (qemu-aarch64 -L
# SYSROOT), which runs the program and pty_run, the target's too, and is
# otherwise Linux: the emulator passes the signals on to the program, and
# ends by the signal that ends it.  It catches every signal itself, so
# that SigCgt says only that the emulator has started; but the program
# sets up its stop handlers before anything that can make it sleep, so a
# sleep in a system call still shows them in place.
# Under Wine, standard error and the files are compared without the CRs of
# their CR LF line ends; the case folders check those.
# No check acts after a delay: each waits for an event that shows the
# program in the state it needs (a line in a file, the other end of a
# FIFO, a lock, a system call that sleeps, the end of a thread).
set -euo pipefail
check=$1
prog=$(realpath "$2")
cases=$(cd "$(dirname "$0")/cases" && pwd)
wine=
emulator=()
if [ "${3:-}" = -- ]; then
  emulator=("${@:4}")
else
  wine=${3:-}
fi
# The program, under Wine for the Windows build; a stop ends it by the
# signal there, and by the runtime's status 3 for Ctrl-C under Wine.
cmd=("${emulator[@]}" "$prog")
pty=("${emulator[@]}" "${PTY_RUN:-}")
stopped=130
if [ -n "$wine" ]; then
  cmd=("$wine" "$prog")
  stopped=3
fi
work=$(mktemp -d)
# A check that gives up leaves no program of its own behind.
trap 'kill -s KILL $(jobs -pr) 2> /dev/null || true; umount "$work/disk" 2> /dev/null || true; rm -rf "$work"' EXIT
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

# cases_said ERR PATTERN: the case number of the one message in ERR, which
# must be PATTERN with <n> for the number; empty when it is not so.
cases_said() {
  local group='\([0-9]*\)'
  local pattern=${2//<n>/"$group"}
  if [ "$(tr -d '\r' < "$1" | wc -l)" -eq 1 ]; then
    tr -d '\r' < "$1" | sed -n "s/^$pattern\$/\\1/p"
  fi
}

# whole_lines WHAT ERR END [FILE [PATTERN]]: FILE (cos_output.dat) holds
# exactly the lines of the cases that the only message, in ERR, says were
# finished, and at least one.
whole_lines() {
  local done_cases file=${4:-cos_output.dat}
  done_cases=$(cases_said "$2" "${5:-cos_series: interrupted after case <n>}")
  if [ -z "$done_cases" ] || [ "$done_cases" -lt 1 ]; then
    echo "$1: standard error: $(cat "$2")"
    failures=$((failures + 1))
    return
  fi
  lines "$done_cases" "${3:-\\n}" > want
  if ! cmp want "$file"; then
    echo "$1: the result file is not the $done_cases whole lines:"
    diff want "$file" | head -n 5 || true
    failures=$((failures + 1))
  fi
}

# state PID: the state letter of the process (R, S, D, Z, ...), or nothing.
state() {
  local s
  s=$(cat "/proc/$1/stat" 2> /dev/null) || return 0
  s=${s##*) }
  echo "${s%% *}"
}

# ended PID: the process is gone, or is left only to be reaped.  A
# process of several threads, as qemu-user is, may still take a signal
# for a moment once its state can no longer be read, as it ends: that is
# ended too, or else the end would seem to come and go.
ended() {
  local s
  kill -0 "$1" 2> /dev/null || return 0
  s=$(state "$1")
  [ -z "$s" ] || [ "$s" = Z ]
}

# asleep PID SIG: the program has set up its stop handlers (it catches SIG)
# and sleeps in a system call: an open, a read or a write that waits for
# the other end of a FIFO, since its other files never make it wait.
asleep() {
  local mask
  mask=$(awk '$1 == "SigCgt:" { print $2 }' "/proc/$1/status" 2> /dev/null)
  [ -n "$mask" ] && (( 0x$mask >> ($(kill -l "$2") - 1) & 1 )) && [ "$(state "$1")" = S ]
}

# ended_reads PID: the read calls of the threads of PID that have ended,
# that is, of the whole process less those of its living threads.  A
# thread that comes or goes between the looks can only make it smaller.
ended_reads() {
  local all n t live=0
  all=$(awk '$1 == "syscr:" { print $2 }' "/proc/$1/io" 2> /dev/null)
  [ -n "$all" ] || return 1
  for t in /proc/"$1"/task/*; do
    n=$(awk '$1 == "syscr:" { print $2 }' "$t/io" 2> /dev/null)
    live=$((live + ${n:-0}))
  done
  echo $((all - live))
}

# thread_ended_since PID BASE: a thread of PID has ended since
# ended_reads gave BASE.
thread_ended_since() {
  local n
  n=$(ended_reads "$1") && [ "$n" -gt "$2" ]
}

# await WHAT PID TEST...: waits for the event that TEST looks for, looking
# again every 10 ms.  The end of PID first, or a minute without the event,
# is a fault, never a trigger: the check says so and fails.
await() {
  local what=$1 pid=$2 deadline=$((SECONDS + 60))
  shift 2
  until "$@"; do
    if ended "$pid" && ! "$@"; then
      echo "$what: the program ended first"
      failures=$((failures + 1))
      return 1
    fi
    if [ "$SECONDS" -ge "$deadline" ]; then
      echo "$what: not within a minute"
      failures=$((failures + 1))
      return 1
    fi
    sleep 0.01
  done
}

# pair WHAT END FIRST... -- SECOND...: the first run holds a/cos_output.dat
# while it waits for more cases; the second reaches the same file by a
# link. END is the first run's line end.
pair() {
  local what=$1 end=$2 first=()
  shift 2
  while [ "$1" != -- ]; do first+=("$1"); shift; done
  shift
  rm -rf a b
  mkdir a b
  mkfifo a/cos_input.dat
  printf 'old results\n' > a/cos_output.dat
  (cd a && exec "${first[@]}" > /dev/null 2> ../err-a) &
  pid=$!
  exec 3> a/cos_input.dat
  printf '3\n1 0 0\n' >&3
  # The first run holds the file once it has truncated it: on POSIX the
  # lock comes first, under Wine the share mode comes with the open.
  await "$what: the first run's result file truncated" "$pid" test ! -s a/cos_output.dat
  printf '1\n1 1 0\n' > b/cos_input.dat
  ln -s ../a/cos_output.dat b/cos_output.dat
  cd b
  run "$@" 2> ../err-b
  cd ..
  expect "$what: second run: exit status" 2 "$status"
  expect "$what: second run: standard error" "cos_series: cos_output.dat: in use by another process" "$(text err-b)"
  printf '1 1 0\n1 0 0\n' >&3
  exec 3>&-
  run wait "$pid"
  expect "$what: first run: exit status" 0 "$status"
  expect "$what: first run: standard error" "" "$(text err-a)"
  lines 3 "$end" > want
  cmp -s want a/cos_output.dat || { echo "$what: the first run's result file is not its 3 whole lines:"; od -c a/cos_output.dat | head -n 8; failures=$((failures + 1)); }
}

# hold_lock FILE: a lock from a script on FILE, as fcntl(2) or lockf(3)
# takes it: the whole file, held by the process pid until fd 3 closes.
# perl comes with every Debian; the struct flock is x86-64 Linux's.
hold_lock() {
  mkfifo hold
  perl -MFcntl -e '
    open(my $f, "+<", $ARGV[0]) or die "$ARGV[0]: $!\n";
    my $lk = pack("s s x4 q q i x4", F_WRLCK, 0, 0, 0, 0);
    fcntl($f, F_SETLK, $lk) or die "lock: $!\n";
    $| = 1;
    print "locked\n";
    <STDIN>;' "$1" < hold > held &
  pid=$!
  exec 3> hold
  await "lock holder: the lock" "$pid" test -s held
}

# endless: a case file that announces 2^31 - 1 cases, "1 0 0" and "1 1 0"
# by turns, and sends them until its reader goes away; as a FIFO the
# batch lasts until a stop.
endless() {
  echo 2147483647
  exec yes $'1 0 0\n1 1 0'
}

# while_working WHAT END: a stop while the program works through cases
# that keep coming: it comes once the first result lines are in the file,
# and every finished case, those lines among them, has its whole line.
while_working() {
  local seen said
  rm -f cos_input.dat cos_output.dat
  mkfifo cos_input.dat
  env --default-signal=INT "${cmd[@]}" > /dev/null 2> err &
  pid=$!
  endless > cos_input.dat 2> /dev/null &
  feeder=$!
  await "$1: the first result lines" "$pid" test -s cos_output.dat
  seen=$(wc -l < cos_output.dat)
  kill -s INT "$pid"
  run wait "$pid"
  kill "$feeder" 2> /dev/null || true
  wait "$feeder" 2> /dev/null || true
  expect "$1: exit status" "$stopped" "$status"
  whole_lines "$1" err "$2"
  said=$(cases_said err "cos_series: interrupted after case <n>")
  if [ -n "$said" ] && [ "$said" -lt "$seen" ]; then
    echo "$1: stopped after case $said, but $seen lines were in the file before the stop"
    failures=$((failures + 1))
  fi
}

# slow_reader WHAT PID: the program writes to a FIFO that the test has
# opened and does not read; the stop comes once that write waits.
slow_reader() {
  await "$1: a write that waits" "$2" asleep "$2" INT
  kill -s INT "$2"
}

# text FILE: its bytes, with the CRs of CR LF line ends dropped.
text() {
  tr -d '\r' < "$1"
}

# run CMD...: runs it, its exit status in status, without ending the script.
run() {
  set +e
  "$@"
  status=$?
  set -e
}

# erased_progress WHAT FILE COUNT AFTER: FILE, what a terminal was given,
# holds the progress of a batch of COUNT cases, each update after a CR,
# then its erasure, as many spaces as the line between two CRs, and then
# exactly AFTER.
erased_progress() {
  local all re cr=$'\r'
  all=$(cat "$2"; echo .)
  all=${all%.}
  re="^(${cr}(cos_series: case [0-9]+ of $3 \\([0-9]+%\\)) *)+${cr}( +)${cr}(.*)\$"
  if ! [[ $all =~ $re ]]; then
    echo "$1: the terminal shows: $(cat -A "$2" | head -c 600)"
    failures=$((failures + 1))
    return
  fi
  expect "$1: columns erased" "${#BASH_REMATCH[2]}" "${#BASH_REMATCH[3]}"
  expect "$1: after the erasure" "$4" "${BASH_REMATCH[4]}"
}

case $check in
pipe)
  # 1000 searches of 17 iterations: far more trace than a pipe holds.
  { echo 2000; for ((i = 0; i < 1000; i++)); do echo '2 1 1e999'; echo '1 1 0'; done; } > cases
  want=$(for ((i = 1; i <= 2000; i += 2)); do
    echo "Case $i: cos(1.000) = -1.000000000000"
    echo "Case $((i + 1)): cos(1.000) = 0.500000000000"
  done)
  # A reader that goes away before the first trace line: the cases come
  # through a FIFO only once it has gone, so no write can be under way.
  mkfifo cos_input.dat trace.fifo
  "${cmd[@]}" > trace.fifo 2> err &
  pid=$!
  exec 4< trace.fifo
  exec 4<&-
  cat cases > cos_input.dat
  run wait "$pid"
  expect "reader gone at once: exit status" 2 "$status"
  expect "reader gone at once: standard error" "cos_series: standard output: Broken pipe" "$(text err)"
  expect "reader gone at once: result file" "$want" "$(text cos_output.dat)"

  # A reader that takes the first line and goes away, maybe while a write
  # to it waits.  Wine reports such a write as a bad handle, so there only
  # the reader above runs.
  if [ -z "$wine" ]; then
    rm -f cos_input.dat cos_output.dat
    mv cases cos_input.dat
    set +e
    "${cmd[@]}" 2> err | head -n 1 > /dev/null
    status=${PIPESTATUS[0]}
    set -e
    expect "exit status" 2 "$status"
    expect "standard error" "cos_series: standard output: Broken pipe" "$(text err)"
    expect "result file" "$want" "$(text cos_output.dat)"
  fi
  ;;
log)
  printf '3\n2 0 0.5\n7 0 0\n2 0 -1\n' > cos_input.dat
  set +e
  "${cmd[@]}" > log 2>&1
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
    env --default-signal=INT,TERM,HUP "${cmd[@]}" > /dev/null 2> err &
    pid=$!
    exec 3> cos_input.dat
    printf '5\n1 0 0\n1 1 0\n' >&3
    # Once the write is done the program is awake until it has taken all
    # of it: it sleeps again only in the read for case 3.
    await "SIG$sig while waiting: the read for case 3" "$pid" asleep "$pid" "$sig"
    kill -s "$sig" "$pid"
    # The signal alone ends the wait: the writer stays open until then.
    await "SIG$sig while waiting: the end of the program" "$pid" ended "$pid" || true
    exec 3>&-
    run wait "$pid"
    expect "SIG$sig while waiting: exit status" "$((128 + $(kill -l "$sig")))" "$status"
    expect "SIG$sig while waiting: standard error" "cos_series: interrupted after case 2" "$(text err)"
    expect "SIG$sig while waiting: result file" "$(lines 2)" "$(text cos_output.dat)"
  done

  # While working through cases that keep coming: every finished case
  # has its whole line, and no more.
  while_working "SIGINT while working" '\n'
  ;;
study)
  # - - in a pipeline: the results alone come out, with no trace.
  run bash -c 'printf "2\n2 1 0.5\n1 0 0\n" | "$@" - - | cat > piped' sh "${cmd[@]}"
  expect "- -: exit status" 0 "$status"
  expect "- -: the results" "$(printf 'Case 1: cos(1.000) = 0.540277777778\nCase 2: cos(0.000) = 1.000000000000')" "$(text piped)"
  # A stop while the report is open: its rows are whole.
  rm -f cos_input.dat cos_output.dat r.csv
  mkfifo cos_input.dat
  env --default-signal=INT "${cmd[@]}" --report=r.csv --no-trace > /dev/null 2> err &
  pid=$!
  exec 3> cos_input.dat
  printf '5\n1 0 0\n1 1 0\n' >&3
  await "SIGINT with a report: the read for case 3" "$pid" asleep "$pid" INT
  kill -s INT "$pid"
  await "SIGINT with a report: the end of the program" "$pid" ended "$pid" || true
  exec 3>&-
  run wait "$pid"
  expect "SIGINT with a report: exit status" "$stopped" "$status"
  expect "SIGINT with a report: the report" "$(printf 'case,type,x,parameter,terms,result,cos,error,wrapped\n1,1,0,0,2,1,1,0,no\n2,1,1,0,2,0.5,0.5403023058681398,-0.040302305868139765,no')" "$(text r.csv)"
  expect "SIGINT with a report: CR LF" 3 "$(tr -cd '\r' < r.csv | wc -c)"

  # A file-size limit of 1024 bytes, which the 24 result lines keep
  # within: the report is cut back to its rows that fit whole, and the
  # picture, which does not fit, to nothing.
  [ -n "$wine" ] && { echo "no file-size limit under Wine: the rest is skipped"; exit "$failures"; }
  rm -f cos_input.dat cos_output.dat
  awk 'BEGIN { print 24; for (i = 0; i < 24; i++) print "1 1 0" }' > cos_input.dat
  run bash -c 'ulimit -f 1; exec "$@" --no-trace --report=r.csv --plot=p.svg' sh "${cmd[@]}" 2> err
  expect "file-size limit: exit status" 2 "$status"
  awk 'BEGIN { printf "case,type,x,parameter,terms,result,cos,error,wrapped\r\n"
    for (i = 1; i <= 24; i++) printf "%d,1,1,0,2,0.5,0.5403023058681398,-0.040302305868139765,no\r\n", i }' > all.csv
  fit=$(awk '{ n += length($0) + 1; if (n > 1024) exit; k = NR - 1 } END { print k }' all.csv)
  head -n "$((fit + 1))" all.csv > want.csv
  cmp -s want.csv r.csv || { echo "file-size limit: the report is not its $fit whole rows"; failures=$((failures + 1)); }
  expect "file-size limit: standard error" \
    "$(printf 'cos_series: p.svg: File too large\ncos_series: r.csv: File too large (after case %d)' "$fit")" "$(text err)"
  expect "file-size limit: the picture" 0 "$(wc -c < p.svg)"
  expect "file-size limit: the results" \
    "$(awk 'BEGIN { for (i = 1; i <= 24; i++) printf "Case %d: cos(1.000) = 0.500000000000\n", i }')" \
    "$(text cos_output.dat)"
  ;;
waiting)
  # A stop while the program waits to open the case file (a FIFO with no
  # writer), to read its first bytes (a writer that sends nothing), or to
  # open the result file (a FIFO with no reader).  Wine opens a FIFO
  # without waiting for its other end, so there only the read waits.
  wheres="open read result"
  [ -n "$wine" ] && wheres=read
  for where in $wheres; do
    rm -f cos_input.dat cos_output.dat
    if [ "$where" = result ]; then
      printf '1\n1 0 0\n' > cos_input.dat
      mkfifo cos_output.dat
    else
      mkfifo cos_input.dat
      printf 'old results\n' > cos_output.dat
    fi
    env --default-signal=INT "${cmd[@]}" > /dev/null 2> err &
    pid=$!
    # The writer's open returns once the program has opened the case file,
    # after it set up its stop handlers.
    [ "$where" = read ] && exec 3> cos_input.dat
    if [ -n "$wine" ]; then
      # Wine runs the Ctrl-C handler on a thread of its own, which ends
      # once the handler has returned; the read cannot be cancelled there,
      # so the stop is taken only then, and the wait ends when the FIFO
      # gets its other end and loses it again.
      base=$(ended_reads "$pid") || { echo "no /proc/$pid/io to see a thread end"; exit 1; }
      kill -s INT "$pid"
      await "stop while waiting to $where: the Ctrl-C handler" "$pid" \
        thread_ended_since "$pid" "$base"
    else
      await "stop while waiting to $where: the wait" "$pid" asleep "$pid" INT
      kill -s INT "$pid"
      # The stop alone ends the wait: the FIFO keeps its ends until then.
      if ! await "stop while waiting to $where: the end of the program" "$pid" ended "$pid"; then
        echo "stop while waiting to $where: the program goes on waiting"
      fi
    fi
    [ "$where" = read ] && exec 3>&-
    if [ "$where" = result ]; then
      exec 4<> cos_output.dat
    else
      exec 4<> cos_input.dat
    fi
    exec 4>&-
    run wait "$pid"
    expect "stop while waiting to $where: exit status" "$stopped" "$status"
    expect "stop while waiting to $where: standard error" \
      "cos_series: interrupted after case 0" "$(text err)"
    if [ "$where" != result ]; then
      expect "stop while waiting to $where: result file" "old results" "$(text cos_output.dat)"
    fi
  done
  ;;
slow)
  # The result file is a FIFO whose reader waits: the program blocks in a
  # write when the stop comes.
  rm -f cos_input.dat cos_output.dat
  batch 200000 > cos_input.dat
  mkfifo cos_output.dat
  env --default-signal=INT "${cmd[@]}" > /dev/null 2> err &
  pid=$!
  exec 3< cos_output.dat
  slow_reader "slow result reader" "$pid"
  cat <&3 > got
  exec 3<&-
  run wait "$pid"
  expect "slow result reader: exit status" 130 "$status"
  whole_lines "slow result reader" err '\n' got

  # Standard output is a FIFO whose reader waits, with a trace of four
  # lines per case.
  rm -f cos_output.dat trace.fifo
  awk 'BEGIN { n = 200000; print n; for (i = 0; i < n; i++) print "2 0 -1" }' > cos_input.dat
  mkfifo trace.fifo
  env --default-signal=INT "${cmd[@]}" > trace.fifo 2> err &
  pid=$!
  exec 3< trace.fifo
  slow_reader "slow trace reader" "$pid"
  cat <&3 > trace
  exec 3<&-
  run wait "$pid"
  expect "slow trace reader: exit status" 130 "$status"
  n=$(cases_said err "cos_series: interrupted after case <n>")
  if [ -z "$n" ]; then
    echo "slow trace reader: standard error: $(cat err)"
    failures=$((failures + 1))
  else
    awk -v n="$n" 'BEGIN { for (i = 1; i <= n; i++)
      printf "-------------\nDetla: -1.000000\nCosN: 0.000000\nCosNMinus1: 0.000000\n" }' > want
    cmp -s want trace || { echo "slow trace reader: the trace is not $n whole searches"; failures=$((failures + 1)); }
    awk -v n="$n" 'BEGIN { for (i = 1; i <= n; i++) printf "Case %d: cos(0.000) = 0.000000000000\n", i }' > want
    cmp -s want cos_output.dat || { echo "slow trace reader: the result file is not $n lines"; failures=$((failures + 1)); }
  fi
  ;;
limits)
  # ulimit -f counts 1024-byte blocks: a write past 10240 bytes fails.
  # 5000 lines are more than the program's buffer holds, so the failure
  # comes in the middle of the batch.
  batch 5000 > cos_input.dat
  run bash -c 'ulimit -f 10; exec "$@"' sh "${cmd[@]}" 2> err
  expect "file-size limit: exit status" 2 "$status"
  # The lines that fit whole in 10240 bytes.
  lines 5000 > all
  fit=$(awk '{ n += length($0) + 1; if (n > 10240) exit; k = NR } END { print k }' all)
  expect "file-size limit: standard error" \
    "cos_series: cos_output.dat: File too large (after case $fit)" "$(text err)"
  whole_lines "file-size limit" err '\n' cos_output.dat \
    "cos_series: cos_output.dat: File too large (after case <n>)"

  # Standard output appended to a log under the same limit: the trace
  # fails, and the log keeps every byte it had, since only the program's
  # own result file is ever cut back.
  awk 'BEGIN { for (i = 0; i < 1000; i++) printf "log line %05d of another program\n", i }' > log
  cp log log.before
  awk 'BEGIN { n = 600; print n; for (i = 0; i < n; i++) print "2 0 -1" }' > cos_input.dat
  run bash -c 'ulimit -f 30; exec "$@" >> log' sh "${cmd[@]}" 2> err
  expect "appended log: exit status" 2 "$status"
  expect "appended log: standard error" "cos_series: standard output: File too large" "$(text err)"
  if ! cmp -s -n "$(wc -c < log.before)" log.before log || [ "$(wc -c < log)" -lt "$(wc -c < log.before)" ]; then
    echo "appended log: the log lost bytes it had"
    failures=$((failures + 1))
  fi
  awk 'BEGIN { for (i = 1; i <= 600; i++) printf "Case %d: cos(0.000) = 0.000000000000\n", i }' > want
  cmp -s want cos_output.dat || { echo "appended log: the result file is not all 600 lines"; failures=$((failures + 1)); }
  batch 5000 > cos_input.dat

  # A full disk: a small tmpfs, where the machine lets one be mounted.
  mkdir disk
  if mount -t tmpfs -o size=64k tmpfs disk 2> /dev/null; then
    ln -s ../cos_input.dat disk/cos_input.dat
    cd disk
    run "${cmd[@]}" 2> ../err
    cd ..
    expect "full disk: exit status" 2 "$status"
    whole_lines "full disk" err '\n' disk/cos_output.dat \
      "cos_series: cos_output.dat: No space left on device (after case <n>)"
    umount disk
  else
    echo "full disk: no tmpfs can be mounted here; the file-size limit stands in"
  fi
  ;;
redirect)
  printf '1\n2 0 0.5\n' > cos_input.dat
  run "${cmd[@]}" > cos_output.dat 2> err
  expect "> cos_output.dat: exit status" 2 "$status"
  expect "> cos_output.dat: standard error" "cos_series: cos_output.dat: is also standard output" "$(text err)"
  expect "> cos_output.dat: result file" "" "$(text cos_output.dat)"

  printf 'old results\n' > cos_output.dat
  run "${cmd[@]}" >> cos_output.dat 2> err
  expect ">> cos_output.dat: exit status" 2 "$status"
  expect ">> cos_output.dat: standard error" "cos_series: cos_output.dat: is also standard output" "$(text err)"
  expect ">> cos_output.dat: result file" "old results" "$(text cos_output.dat)"

  run "${cmd[@]}" 2> cos_output.dat > out
  expect "2> cos_output.dat: exit status" 2 "$status"
  expect "2> cos_output.dat: result file" "cos_series: cos_output.dat: is also standard error" "$(text cos_output.dat)"
  expect "2> cos_output.dat: standard output" "" "$(text out)"

  rm -f cos_output.dat
  run "${cmd[@]}" >> cos_input.dat 2> err
  expect ">> cos_input.dat: exit status" 2 "$status"
  expect ">> cos_input.dat: standard error" "cos_series: cos_input.dat: is also standard output" "$(text err)"
  expect ">> cos_input.dat: case file" "$(printf '1\n2 0 0.5')" "$(text cos_input.dat)"
  [ -e cos_output.dat ] && { echo ">> cos_input.dat: a result file was made"; failures=$((failures + 1)); }
  ;;
two-runs)
  end='\n'
  [ -z "$wine" ] || end='\r\n'
  pair "two runs" "$end" "${cmd[@]}" -- "${cmd[@]}"
  ;;
ctrl-c)
  # Under Wine the Ctrl-C handler runs on a thread of its own, and a
  # process that ends while that thread is still ending can hang until
  # wineserver kills it: the program must not be able to end before the
  # thread.  So the Ctrl-C comes in the middle of the batch, while the
  # program waits for the rest of a case, and the rest comes once the
  # thread has ended.  5000 cases are more lines than the program's buffer
  # holds; the message for the unknown type after them, which the program
  # writes at once, shows that it has taken all before it; then the type
  # and x of a case whose parameter is still to come.
  rm -f cos_input.dat cos_output.dat
  mkfifo cos_input.dat
  env --default-signal=INT "${cmd[@]}" > /dev/null 2> err &
  pid=$!
  exec 3> cos_input.dat
  { batch 5000 | sed 1s/.*/5002/; printf '7 0 0\n1 0 '; } >&3
  await "Ctrl-C: the message for case 5001" "$pid" grep -q 'case 5001:' err
  # Wine's loader execs into the program, so $pid is the program itself;
  # other cases may be running the same program at the same time.
  base=$(ended_reads "$pid") || { echo "no /proc/$pid/io to see a thread end"; exit 1; }
  kill -s INT "$pid"
  await "Ctrl-C: the Ctrl-C handler" "$pid" thread_ended_since "$pid" "$base"
  exec 3>&-
  run wait "$pid"
  expect "Ctrl-C: exit status" "$stopped" "$status"
  expect "Ctrl-C: standard error" "cos_series: cos_input.dat:5002: case 5001: type: 7 is not 1 or 2
cos_series: interrupted after case 5001" "$(text err)"
  lines 5000 '\r\n' > want
  cmp -s want cos_output.dat || { echo "Ctrl-C: the result file is not the 5000 whole CR LF lines"; failures=$((failures + 1)); }
  ;;
cross-lock)
  linux=${COS_SERIES_LINUX:-}
  if [ -z "$wine" ] || [ -z "$linux" ] || [ ! -x "$linux" ]; then
    echo "cross-lock: skipped: it runs the Windows build under Wine, with COS_SERIES_LINUX naming the Linux build's program"
    exit 77
  fi
  linux=$(realpath "$linux")
  # A second prefix has a Wine server of its own, which does not see the
  # share modes of the first.
  second=$work/prefix2
  trap 'WINEPREFIX=$second wineserver -k 2> /dev/null || true; rm -rf "$work"' EXIT
  mkdir "$second"
  WINEPREFIX=$second wineserver -p < /dev/null > /dev/null 2>&1
  WINEPREFIX=$second "$wine" wineboot --init < /dev/null > /dev/null 2>&1
  pair "Linux, then Windows" '\n' "$linux" -- "${cmd[@]}"
  pair "Windows, then Linux" '\r\n' "${cmd[@]}" -- "$linux"
  pair "Windows, then Windows under another prefix" '\r\n' "${cmd[@]}" -- env WINEPREFIX="$second" "${cmd[@]}"
  ;;
other-lock)
  printf '1\n1 0 0\n' > cos_input.dat
  printf 'old results\n' > cos_output.dat
  hold_lock cos_output.dat
  expect "lock holder" locked "$(cat held)"
  run "${cmd[@]}" 2> err
  expect "locked file: exit status" 2 "$status"
  expect "locked file: standard error" "cos_series: cos_output.dat: in use by another process" "$(text err)"
  expect "locked file: result file" "old results" "$(text cos_output.dat)"
  exec 3>&-
  run wait "$pid"
  expect "lock holder: exit status" 0 "$status"
  # The lock goes with its holder.
  run "${cmd[@]}" 2> err
  expect "after the lock: exit status" 0 "$status"
  expect "after the lock: result file" "$(lines 1)" "$(text cos_output.dat)"
  ;;
devices)
  printf '2\n1 0 0\n2 0 0.5\n' > cos_input.dat
  trace=$(printf -- '-------------\nDetla: 0.500000\nCosN: 0.000000\nCosNMinus1: 0.000000\nCosN: 1.000000\nCosNMinus1: 0.000000')
  ln -s /dev/null cos_output.dat
  run "${cmd[@]}" 2> /dev/null > out
  expect "2> /dev/null, the result file /dev/null: exit status" 0 "$status"
  expect "2> /dev/null, the result file /dev/null: standard output" "$trace" "$(text out)"

  # Two runs on the null device: the first holds it while it waits for
  # more cases, and has said so on standard error.
  rm cos_input.dat
  mkfifo cos_input.dat
  "${cmd[@]}" > out-a 2> err-a &
  pid=$!
  exec 3> cos_input.dat
  printf '2\n7 0 0\n' >&3
  await "the first run on /dev/null: its message" "$pid" test -s err-a
  mkdir b
  printf '1\n1 1 0\n' > b/cos_input.dat
  ln -s /dev/null b/cos_output.dat
  cd b
  run "${cmd[@]}" 2> ../err-b
  cd ..
  expect "a second run on /dev/null: exit status" 0 "$status"
  expect "a second run on /dev/null: standard error" "" "$(text err-b)"
  printf '1 0 0\n' >&3
  exec 3>&-
  run wait "$pid"
  expect "the first run on /dev/null: exit status" 1 "$status"
  expect "the first run on /dev/null: standard error" "cos_series: cos_input.dat:2: case 1: type: 7 is not 1 or 2" "$(text err-a)"

  # A FIFO keeps its identity: as the result file and standard output
  # it is refused.  Under Wine a pipe has none.
  if [ -z "$wine" ]; then
    rm -f cos_input.dat cos_output.dat
    printf '1\n2 0 0.5\n' > cos_input.dat
    mkfifo cos_output.dat
    cat cos_output.dat > got &
    pid=$!
    run "${cmd[@]}" > cos_output.dat 2> err
    wait "$pid"
    expect "> FIFO cos_output.dat: exit status" 2 "$status"
    expect "> FIFO cos_output.dat: standard error" "cos_series: cos_output.dat: is also standard output" "$(text err)"
    expect "> FIFO cos_output.dat: what the FIFO got" "" "$(cat got)"
  fi
  ;;
disk-full)
  # A small tmpfs, where the machine lets one be mounted.
  batch 5000 > cos_input.dat
  mkdir disk
  if ! mount -t tmpfs -o size=64k tmpfs disk 2> /dev/null; then
    echo "disk-full: skipped: no tmpfs can be mounted here"
    exit 77
  fi
  ln -s ../cos_input.dat disk/cos_input.dat
  cd disk
  run "${cmd[@]}" 2> ../err
  cd ..
  expect "full disk: exit status" 2 "$status"
  end='\n'
  [ -n "$wine" ] && end='\r\n'
  whole_lines "full disk" err "$end" disk/cos_output.dat \
    "cos_series: cos_output.dat: No space left on device (after case <n>)"
  umount disk
  ;;
trace-kept)
  # The trace never runs ahead of the result file: a file-size limit cuts
  # the result file in the middle of the batch, while the trace goes to a
  # pipe, which the limit does not reach.  Every line reads "Case i:
  # cos(0.000) = 1.000000000000", 35 bytes and the digits of i, so case
  # 99 + m ends at byte 3654 + 38m, and case 272 is the last whole in
  # 10240 bytes.  The trace holds the searches of the odd cases up to it.
  awk 'BEGIN { n = 4000; print n; for (i = 1; i <= n; i++) print (i % 2 ? "2 0 0.5" : "1 0 0") }' > cos_input.dat
  set +e
  bash -c 'ulimit -f 10; exec "$@"' sh "${cmd[@]}" 2> err | cat > trace
  status=${PIPESTATUS[0]}
  set -e
  expect "trace after a cut: exit status" 2 "$status"
  expect "trace after a cut: standard error" \
    "cos_series: cos_output.dat: File too large (after case 272)" "$(text err)"
  awk 'BEGIN { for (i = 1; i <= 272; i++) printf "Case %d: cos(0.000) = 1.000000000000\n", i }' > want
  cmp -s want cos_output.dat || { echo "trace after a cut: the result file is not 272 lines"; failures=$((failures + 1)); }
  expect "trace after a cut: searches" 136 "$(grep -c -- '^-------------$' trace || true)"
  awk 'BEGIN { for (i = 1; i <= 136; i++)
    printf "-------------\nDetla: 0.500000\nCosN: 0.000000\nCosNMinus1: 0.000000\nCosN: 1.000000\nCosNMinus1: 0.000000\n" }' > want
  cmp -s want trace || { echo "trace after a cut: the trace is not 136 whole searches"; failures=$((failures + 1)); }
  ;;
tty-trace)
  # Standard output a terminal (pty_run, in PTY_RUN): each search's trace
  # comes as the search ends, after its result line, while the program
  # waits for the next case.  The reads' time limit only ends a check
  # that fails.
  [ -x "${PTY_RUN:-}" ] || { echo "PTY_RUN must be the absolute path of pty_run" >&2; exit 2; }
  mkfifo cos_input.dat tty.fifo
  "${pty[@]}" -o tty.fifo "${cmd[@]}" &
  pid=$!
  exec 4< tty.fifo
  exec 3> cos_input.dat
  # tty_lines N: the next N lines the terminal shows.
  tty_lines() {
    local line i
    for ((i = 0; i < $1; i++)); do
      IFS= read -r -t 20 -u 4 line || { echo "(no line ${i} after 20 s)"; return; }
      printf '%s\n' "$line"
    done
  }
  printf '3\n2 0 0.5\n' >&3
  expect "first search on a terminal" "-------------
Detla: 0.500000
CosN: 0.000000
CosNMinus1: 0.000000
CosN: 1.000000
CosNMinus1: 0.000000" "$(tty_lines 6)"
  expect "result file at the first search" "Case 1: cos(0.000) = 1.000000000000" "$(text cos_output.dat)"
  printf '1 1 0\n2 0 -1\n' >&3
  expect "second search on a terminal" "-------------
Detla: -1.000000
CosN: 0.000000
CosNMinus1: 0.000000" "$(tty_lines 4)"
  expect "result file at the second search" "Case 1: cos(0.000) = 1.000000000000
Case 2: cos(1.000) = 0.500000000000
Case 3: cos(0.000) = 0.000000000000" "$(text cos_output.dat)"
  exec 3>&-
  expect "terminal after the searches" "" "$(cat <&4)"
  exec 4<&-
  run wait "$pid"
  expect "trace on a terminal: exit status" 0 "$status"
  ;;
progress)
  # Standard error a terminal (pty_run, in PTY_RUN) and standard output
  # not: after the batch's first second its progress shows there, and is
  # erased before the message that ends the batch.  Beside it, fed the
  # same cases at the same time, a run with standard error in a file and
  # a run with both streams on one terminal show none.  tee feeds all
  # three an endless "1 0 0" until the first run's progress has been
  # shown twice and a third update begins; each result file is a FIFO
  # that cat empties.
  [ -x "${PTY_RUN:-}" ] || { echo "PTY_RUN must be the absolute path of pty_run" >&2; exit 2; }
  mkdir a b c
  for d in a b c; do
    mkfifo "$d/cos_input.dat" "$d/cos_output.dat"
    cat "$d/cos_output.dat" > /dev/null &
  done
  mkfifo feed a.fifo
  (cd a && exec "${pty[@]}" ../a.fifo "${cmd[@]}" > trace) &
  pa=$!
  (cd b && exec "${cmd[@]}" > trace 2> err) &
  pb=$!
  (cd c && exec "${pty[@]}" -o ../c.tty "${cmd[@]}") &
  pc=$!
  exec 4< a.fifo
  tee a/cos_input.dat b/cos_input.dat > c/cos_input.dat < feed &
  pt=$!
  exec 5> feed
  echo 2147483647 >&5
  yes '1 0 0' >&5 &
  py=$!
  # Each update begins with a CR: the text before the first is empty.
  updates=0
  : > a.tty
  while [ "$updates" -lt 2 ] && IFS= read -r -d $'\r' -t 20 -u 4 chunk; do
    printf '%s\r' "$chunk" >> a.tty
    [[ $chunk == "cos_series: case "* ]] && updates=$((updates + 1))
  done
  expect "progress: updates shown" 2 "$updates"
  kill "$py"
  wait "$py" || true
  exec 5>&-
  cat <&4 >> a.tty
  exec 4<&-
  for p in a b c; do
    pid=pa
    [ "$p" = b ] && pid=pb
    [ "$p" = c ] && pid=pc
    run wait "${!pid}"
    expect "progress, run $p: exit status" 1 "$status"
  done
  wait "$pt" || true
  # The cases end where yes was stopped, maybe inside a case.
  msg=$(cat b/err)
  if ! [[ $msg =~ ^cos_series:\ cos_input\.dat:[0-9]+:\ case\ [0-9]+:\ (type|x|parameter):\ unexpected\ end\ of\ file$ ]] ||
    [ "$(wc -l < b/err)" -ne 1 ]; then
    echo "progress: standard error in a file is not the one message: $(cat -A b/err | head -n 5)"
    failures=$((failures + 1))
  fi
  expect "progress: both streams on one terminal" "$msg" "$(cat c.tty)"
  erased_progress progress a.tty 2147483647 "$msg"$'\n'
  expect "progress: trace" "" "$(cat a/trace b/trace)"
  ;;
progress-end)
  # A batch that ends with no message erases its progress, and standard
  # error shows nothing more.  The result file is a FIFO that the check
  # reads a line at a time, which holds the program back, until the
  # progress shows; then it reads the rest at once, and the batch ends at
  # its count.  Half a million cases take far longer than a second so.
  [ -x "${PTY_RUN:-}" ] || { echo "PTY_RUN must be the absolute path of pty_run" >&2; exit 2; }
  awk 'BEGIN { n = 500000; print n; for (i = 0; i < n; i++) print "1 0 0" }' > cos_input.dat
  mkfifo cos_output.dat a.fifo
  "${pty[@]}" a.fifo "${cmd[@]}" > trace &
  pid=$!
  exec 4< a.fifo
  exec 6< cos_output.dat
  lines=0
  shown=no
  while IFS= read -r -u 6 line; do
    lines=$((lines + 1))
    if read -r -t 0 -u 4; then
      shown=yes
      break
    fi
  done
  expect "progress at the end: shown while the batch ran" yes "$shown"
  lines=$((lines + $(wc -l <&6)))
  exec 6<&-
  cat <&4 > a.tty
  exec 4<&-
  run wait "$pid"
  expect "progress at the end: exit status" 0 "$status"
  expect "progress at the end: result lines" 500000 "$lines"
  erased_progress "progress at the end" a.tty 500000 ""
  expect "progress at the end: trace" "" "$(cat trace)"
  ;;
closed)
  # A search's trace, and then a message.  Under Wine a closed descriptor
  # is taken by one of Wine's own files: that must not make the program
  # take a pipe on another one for Wine's.
  printf '3\n1 1 2\n2 0 0.5\n7 0 0\n' > cos_input.dat
  trace=$'-------------\nDetla: 0.500000\nCosN: 0.000000\nCosNMinus1: 0.000000\nCosN: 1.000000\nCosNMinus1: 0.000000'
  msg="cos_series: cos_input.dat:4: case 3: type: 7 is not 1 or 2"
  results=$'Case 1: cos(1.000) = 0.540277777778\nCase 2: cos(0.000) = 1.000000000000'
  # closed FD WANT-STATUS WANT-OUT WANT-ERR: the program with descriptor
  # FD closed and the other two on pipes, whose readers keep what comes
  # in out and err.
  closed() {
    rm -f cos_output.dat out err st
    : > out
    : > err
    set +e
    case $1 in
    0) { "${cmd[@]}" <&- 2>&1 >&3 3>&- | cat > err; echo "${PIPESTATUS[0]}" > st; } 3>&1 | cat > out ;;
    1) echo | { "${cmd[@]}" 2>&1 >&- | cat > err; echo "${PIPESTATUS[0]}" > st; } ;;
    2) echo | { "${cmd[@]}" 2>&- | cat > out; echo "${PIPESTATUS[0]}" > st; } ;;
    esac
    set -e
    expect "descriptor $1 closed: exit status" "$2" "$(cat st)"
    expect "descriptor $1 closed: standard output" "$3" "$(text out)"
    expect "descriptor $1 closed: standard error" "$4" "$(text err)"
    expect "descriptor $1 closed: result file" "$results" "$(text cos_output.dat)"
  }
  closed 0 1 "$trace" "$msg"
  closed 1 2 "" "$msg"$'\n'"cos_series: standard output: Bad file descriptor"
  closed 2 1 "$trace" ""
  ;;
progress-slow)
  # Standard error a terminal, and a batch of fewer cases than the
  # program used to finish between two looks at the clock: its progress
  # shows where the program waits, on a case file whose cases come
  # slowly, and on a result file that is read slowly.  Each waits for the
  # first whole progress line; a case, or a result line, goes each time
  # the terminal shows nothing new for a while: 10 ms for a case, so that
  # the first second's cases do not fill the result file's buffer, and
  # the progress must come from a read; 2 ms for a result line.
  [ -x "${PTY_RUN:-}" ] || { echo "PTY_RUN must be the absolute path of pty_run" >&2; exit 2; }
  # progress_byte COUNT WAIT: adds to shown the next byte that the terminal
  # (fd 4) shows within WAIT seconds; status 0 when shown then ends in a whole
  # progress line, whose case number is in BASH_REMATCH[1], 1 when not,
  # 2 when no byte came.
  progress_byte() {
    local c re=$'\r'"cos_series: case ([0-9]+) of $1 \\([0-9]+%\\)\$"
    IFS= read -r -N 1 -t "$2" -u 4 c || return 2
    shown+=$c
    [[ $shown =~ $re ]]
  }
  # The cases come through a FIFO, one each time the terminal is still.
  # tee keeps every byte the terminal shows in a.tty: a read that times
  # out can lose the byte it was taking, so fd 4, which the loop reads,
  # only paces the feed and spots the first progress line.
  mkfifo cos_input.dat a.fifo a.copy
  "${pty[@]}" a.fifo "${cmd[@]}" > trace &
  pid=$!
  tee a.tty < a.fifo > a.copy &
  tee_pid=$!
  exec 4< a.copy
  exec 3> cos_input.dat
  echo 5000 >&3
  fed=0 shown="" seen=""
  while [ "$fed" -lt 4000 ]; do
    run progress_byte 5000 0.01
    [ "$status" -eq 0 ] && { seen=${BASH_REMATCH[1]}; written=$(wc -c < cos_output.dat); break; }
    [ "$status" -eq 1 ] && continue
    printf '%s\n' "$( ((fed % 2)) && echo '1 1 0' || echo '1 0 0')" >&3
    fed=$((fed + 1))
  done
  if [ -z "$seen" ] || [ "$seen" -gt "$fed" ]; then
    echo "slow case file: no progress shown for $fed cases fed (after case ${seen:-none})"
    failures=$((failures + 1))
  fi
  expect "slow case file: result bytes written before the progress" 0 "${written:-none}"
  batch 5000 | tail -n +$((fed + 2)) >&3
  exec 3>&-
  cat <&4 > /dev/null
  exec 4<&-
  wait "$tee_pid"
  run wait "$pid"
  expect "slow case file: exit status" 0 "$status"
  lines 5000 > want
  cmp -s want cos_output.dat || { echo "slow case file: the result file is not its 5000 lines"; failures=$((failures + 1)); }
  erased_progress "slow case file" a.tty 5000 ""
  expect "slow case file: trace" "" "$(cat trace)"

  # The result file is a FIFO read a line each time the terminal is still,
  # to its end: each write then waits far longer than an update's 250 ms.
  # So an update is due at the message about case 3000, whose trace goes
  # first and writes the result file; and at the last write, after the
  # batch's end has erased the progress.  Both must leave it erased.
  rm -f cos_input.dat cos_output.dat
  batch 4000 | sed '3001s/.*/7 0 0/' > cos_input.dat
  mkfifo cos_output.dat b.fifo b.copy
  "${pty[@]}" b.fifo "${cmd[@]}" > trace &
  pid=$!
  tee b.tty < b.fifo > b.copy &
  tee_pid=$!
  exec 4< b.copy
  exec 6< cos_output.dat
  got=0 shown="" seen=""
  while :; do
    run progress_byte 4000 0.002
    [ "$status" -eq 0 ] && seen=${BASH_REMATCH[1]}
    [ "$status" -ne 2 ] && continue
    IFS= read -r -u 6 line || break
    got=$((got + 1))
  done
  if [ -z "$seen" ]; then
    echo "slow result file: no progress shown for $got lines read"
    failures=$((failures + 1))
  fi
  exec 6<&-
  cat <&4 > /dev/null
  exec 4<&-
  wait "$tee_pid"
  run wait "$pid"
  expect "slow result file: exit status" 1 "$status"
  expect "slow result file: result lines" 3999 "$got"
  msg="cos_series: cos_input.dat:3001: case 3000: type: 7 is not 1 or 2"
  all=$(cat b.tty; echo .)
  all=${all%.}
  up=$'\r'"cos_series: case [0-9]+ of 4000 \\([0-9]+%\\) *"
  re="^($up)+"$'\r'" +"$'\r'"$msg"$'\n'"(($up)+"$'\r'" +"$'\r'")?\$"
  if ! [[ $all =~ $re ]]; then
    echo "slow result file: the progress is not erased before the message and at the end: $(cat -A b.tty | head -c 600)"
    failures=$((failures + 1))
  fi
  expect "slow result file: trace" "" "$(cat trace)"
  ;;
refusals)
  printf '1\n1 0 0\n' > c.dat
  printf 'old results\n' > old.out
  # unmade WHAT NAME...: none of the files is there.
  unmade() {
    local what=$1 name
    shift
    for name in "$@"; do
      [ ! -e "$name" ] || { echo "$what: $name was left"; failures=$((failures + 1)); }
    done
  }
  printf 'held\n' > held.dat
  hold_lock held.dat
  run "${cmd[@]}" --no-trace --report=n.csv --plot=held.dat c.dat n.out 2> err
  expect "a file in use: exit status" 2 "$status"
  expect "a file in use: standard error" "cos_series: held.dat: in use by another process" "$(text err)"
  unmade "a file in use" n.out n.csv
  expect "a file in use: the file held" held "$(text held.dat)"
  run "${cmd[@]}" --no-trace --report=n.csv --plot=held.dat c.dat old.out 2> err
  expect "a file in use beside an old result file: exit status" 2 "$status"
  unmade "a file in use beside an old result file" n.csv
  expect "a file in use beside an old result file: the result file" "old results" "$(text old.out)"
  exec 3>&-
  run wait "$pid"

  # A folder the run may not write in.  Root may write anywhere, so as
  # root the run is another user's, in a folder that all may write.
  [ -n "$wine" ] && exit "$failures"
  as=()
  if [ "$(id -u)" = 0 ]; then
    command -v setpriv > /dev/null || { echo "refusals: skipped in part: setpriv is missing, and root may write anywhere"; exit "$failures"; }
    as=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
    chmod 777 .
  fi
  mkdir shut
  chmod 555 shut
  run "${as[@]}" "${cmd[@]}" --no-trace --report=n.csv --plot=shut/p.svg c.dat n.out 2> err
  expect "a folder shut: exit status" 2 "$status"
  expect "a folder shut: standard error" "cos_series: shut/p.svg: Permission denied" "$(text err)"
  unmade "a folder shut" n.out n.csv shut/p.svg
  ;;
std-outputs)
  printf '3\n1 0 2\n7 1.5 3\n2 1 -1\n' > c.dat
  run "${cmd[@]}" --report=r.csv --plot=p.svg c.dat a.out 2> /dev/null
  expect "to files: exit status" 1 "$status"
  run bash -c '"$@" --report=- c.dat b.out 2> /dev/null | cat > piped.csv' sh "${cmd[@]}"
  cmp -s r.csv piped.csv || { echo "--report=- in a pipe: not the bytes of the report in a file"; failures=$((failures + 1)); }
  run "${cmd[@]}" --plot=- c.dat c.out > got.svg 2> /dev/null
  expect "--plot=-: exit status" 1 "$status"
  cmp -s p.svg got.svg || { echo "--plot=-: not the bytes of the picture in a file"; failures=$((failures + 1)); }
  cmp -s a.out b.out && cmp -s a.out c.out || { echo "the result files differ"; failures=$((failures + 1)); }
  # The message about case 2 comes after the rows before it.
  run "${cmd[@]}" --report=- c.dat d.out > log 2>&1
  expect "--report=- in a combined log: exit status" 1 "$status"
  expect "--report=- in a combined log" "case,type,x,parameter,terms,result,cos,error,wrapped
1,1,0,2,4,1,1,0,no
cos_series: c.dat:3: case 2: type: 7 is not 1 or 2
2,7,1.5,3,,,,,
3,2,1,-1,0,0,0.5403023058681398,-0.5403023058681398,no" "$(text log)"
  ;;
arguments)
  printf '1\n1 0 0\n' > cos_input.dat
  for at in results cases; do
    ops=(cos_input.dat '')
    [ "$at" = cases ] && ops=('' out.dat)
    run "${cmd[@]}" "${ops[@]}" > out 2> err
    expect "an empty $at operand: exit status" 64 "$status"
    expect "an empty $at operand: standard error" 'cos_series: "" names no file
usage: cos_series [OPTION]... [CASES [RESULTS]]' "$(text err)"
    expect "an empty $at operand: standard output" "" "$(text out)"
    [ ! -e cos_output.dat ] && [ ! -e out.dat ] || { echo "an empty $at operand: a result file was made"; failures=$((failures + 1)); }
  done
  ;;
faults)
  command -v strace > /dev/null || { echo "faults: skipped: strace is missing (.ci/provision installs it)"; exit 77; }
  strace -o /dev/null true 2> /dev/null || { echo "faults: skipped: strace cannot trace here"; exit 77; }
  [ -x "${PTY_RUN:-}" ] || { echo "PTY_RUN must be the absolute path of pty_run" >&2; exit 2; }
  # LeakSanitizer, in the sanitizers' build, does not work under ptrace.
  export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
  printf '2\n1 0.5 3\n2 1.0 0.01\n' > cos_input.dat
  here=$(pwd -P)
  # failed_close FILE WANT-ERR ARG...: the run with ARG..., whose close of
  # FILE, once all its bytes are written, fails with EIO.  strace -P
  # takes the calls on that file alone.
  failed_close() {
    local file=$1 want=$2
    shift 2
    rm -f cos_output.dat r.csv t.txt p.svg
    run strace -o /dev/null -P "$here/$file" -e trace=close -e inject=close:error=EIO \
      "${cmd[@]}" "$@" > out 2> err
    expect "failed close of $file: exit status" 2 "$status"
    expect "failed close of $file: standard error" "$want" "$(text err)"
  }
  failed_close p.svg "cos_series: p.svg: Input/output error" --plot=p.svg
  failed_close cos_output.dat "cos_series: cos_output.dat: Input/output error"
  # The report and the trace hold the lines of case 2, the last, whole.
  failed_close r.csv "cos_series: r.csv: Input/output error (after case 2)" --report=r.csv
  failed_close t.txt "cos_series: t.txt: Input/output error (after case 2)" --trace=t.txt

  # The help on a terminal goes a line at a time: the first write, the
  # usage line, fails, the rest is shown, and the last flush succeeds.
  run "${pty[@]}" -o tty strace -o /dev/null -e trace=write -e inject=write:error=EIO:when=1 \
    "${cmd[@]}" --help
  expect "help, its first write failed: exit status" 2 "$status"
  expect "help, its first write failed: the terminal" \
    "$(tail -n +2 "$cases/arg-help/stdout")"$'\n'"cos_series: standard output: Input/output error" \
    "$(cat tty)"
  ;;
*)
  echo "usage: $0 CHECK path/to/cos_series, or ctrl-c path/to/cos_series.exe wine" >&2
  exit 2
  ;;
esac

if [ "$failures" -gt 0 ]; then
  echo "$failures difference(s) in $check" >&2
  exit 1
fi
