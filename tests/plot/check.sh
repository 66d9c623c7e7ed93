#!/usr/bin/env bash
# check.sh xml|render SAMPLE PROGRAM [EMULATOR]: the picture of the sample
# batch, written by plot_sample, and the program's own picture of the
# class study of its manual (each under EMULATOR for the Windows build),
# checked as XML by xmllint (structure: lines, marks, legend, the cases
# shown), or rendered by headless Chromium and its PNG read back by
# check_png.py.  On Linux the study's picture is examples/convergence.svg,
# which the README shows.  A missing tool fails the check: it never
# passes unseen.
set -euo pipefail
mode=$1 sample=$2 program=$3
shift 3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/plot-check.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

need() {
  command -v "$1" > /dev/null || { echo "check.sh: $1 is missing (.ci/provision installs it)" >&2; exit 1; }
}

fail=0
# expect WHAT WANT GOT
expect() {
  if [ "$2" != "$3" ]; then
    echo "check.sh: $1: want '$2', got '$3'" >&2
    fail=1
  fi
}

# count FILE XPATH: the number of nodes, by xmllint.
count() {
  xmllint --xpath "count($2)" "$1"
}

# the SVG element of class CLASS
of() {
  echo "//*[local-name()='$1'][@class='$2']"
}

# Relative names: under Wine an absolute Unix name is not the file's.
"$@" "$sample" first.svg
"$@" "$sample" chosen.svg 9 5 40 2
# The study: cos at 0 to 2 pi in steps of pi/4 for term counts 0 to 16,
# and the picture of the 10-term case of each x from pi/4 on.
awk 'BEGIN { pi = atan2(0, -1); print 9 * 17
  for (i = 0; i <= 8; i++) for (n = 0; n <= 16; n++)
    printf "1 %.17g %d\n", i * pi / 4, n }' > study.dat
"$@" "$program" --plot=study.svg --plot-cases=26,43,60,77,94,111,128,145 study.dat study.out

case $mode in
xml)
  need xmllint
  for f in first.svg chosen.svg; do
    xmllint --noout "$f" || { echo "check.sh: $f is not well-formed XML" >&2; exit 1; }
    expect "$f: scripts" 0 "$(count $f "//*[local-name()='script']")"
    expect "$f: links" 0 "$(count $f "//@*[local-name()='href']")"
    expect "$f: styles" 0 "$(count $f "//*[local-name()='style']")"
    expect "$f: the root" svg "$(xmllint --xpath "local-name(/*)" $f)"
    expect "$f: the font" sans-serif "$(xmllint --xpath "string(/*/@font-family)" $f)"
    expect "$f: other fonts" 0 "$(count $f "/*//*/@font-family")"
  done
  f=first.svg
  expect "$f: lines" 6 "$(count $f "$(of polyline line)")"
  expect "$f: marks of 0" 32 "$(count $f "//*[@class='mark zero']")"
  expect "$f: marks of inf" 6 "$(count $f "//*[@class='mark inf']")"
  expect "$f: marks of NaN" 3 "$(count $f "//*[@class='mark nan']")"
  expect "$f: points" 98 "$(count $f "//*[@class='point']")"
  expect "$f: rings" 8 "$(count $f "$(of circle result)")"
  expect "$f: legend" 8 "$(count $f "$(of text legend)")"
  expect "$f: legend 2" "case 2: x = 3.14159265358979" "$(xmllint --xpath "string(($(of text legend))[2])" $f)"
  expect "$f: legend 8" "case 9: x = 1" "$(xmllint --xpath "string(($(of text legend))[8])" $f)"
  expect "$f: shows" "Shows cases 1, 2, 3, 4, 6, 7, 8, 9 of 12 cases in the batch (11 evaluated; the first ones shown)" \
    "$(xmllint --xpath "string($(of text shows))" $f)"
  expect "$f: the wrapping" 1 "$(count $f "$(of line wrap)")"
  f=chosen.svg
  expect "$f: lines" 2 "$(count $f "$(of polyline line)")"
  expect "$f: legend" "case 9: x = 1" "$(xmllint --xpath "string(($(of text legend))[1])" $f)"
  expect "$f: shows" "Shows cases 9, 2 of 12 cases in the batch (11 evaluated; as chosen)" \
    "$(xmllint --xpath "string($(of text shows))" $f)"
  expect "$f: note" "case 40: not in the batch, not shown." "$(xmllint --xpath "string(($(of text note))[4])" $f)"
  f=study.svg
  xmllint --noout "$f" || { echo "check.sh: $f is not well-formed XML" >&2; exit 1; }
  expect "$f: scripts, links, styles" 0 \
    "$(count $f "//*[local-name()='script' or local-name()='style'] | //@*[local-name()='href']")"
  expect "$f: lines" 8 "$(count $f "$(of polyline line)")"
  expect "$f: rings" 8 "$(count $f "$(of circle result)")"
  expect "$f: legend 1" "case 26: x = 0.7853981633974483" "$(xmllint --xpath "string(($(of text legend))[1])" $f)"
  expect "$f: legend 8" "case 145: x = 6.283185307179586" "$(xmllint --xpath "string(($(of text legend))[8])" $f)"
  expect "$f: shows" "Shows cases 26, 43, 60, 77, 94, 111, 128, 145 of 153 cases in the batch (153 evaluated; as chosen)" \
    "$(xmllint --xpath "string($(of text shows))" $f)"
  if [ $# -eq 0 ] && ! cmp -s $f "$here/../../examples/convergence.svg"; then
    echo "check.sh: examples/convergence.svg is not the picture the program draws now; make it anew (and its PNG)" >&2
    fail=1
  fi
  ;;
render)
  browser=$(command -v chromium || command -v chromium-browser || true)
  [ -n "$browser" ] || { echo "check.sh: chromium is missing (.ci/provision installs it)" >&2; exit 1; }
  need python3
  sandbox=()
  [ "$(id -u)" != 0 ] || sandbox=(--no-sandbox)
  for f in first chosen study; do
    size=$(python3 -c 'import sys, xml.etree.ElementTree as E; r = E.parse(sys.argv[1]).getroot(); print(r.get("width") + "," + r.get("height"))' $f.svg)
    "$browser" --headless "${sandbox[@]}" --disable-gpu --disable-background-networking \
      --disable-component-update --disable-sync --no-first-run --hide-scrollbars \
      --user-data-dir="$work/profile-$f" --window-size="$size" --screenshot="$work/$f.png" \
      "file://$work/$f.svg" > browser-$f.log 2>&1 ||
      { cat browser-$f.log >&2; echo "check.sh: $browser failed on $f.svg" >&2; exit 1; }
    [ -s $f.png ] || { cat browser-$f.log >&2; echo "check.sh: no $f.png" >&2; exit 1; }
    python3 "$here/check_png.py" $f.svg $f.png || fail=1
  done
  ;;
*)
  echo "usage: check.sh xml|render SAMPLE PROGRAM [EMULATOR]" >&2
  exit 64
  ;;
esac
exit $fail
