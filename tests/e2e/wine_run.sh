#!/usr/bin/env bash
# The unit tests' emulator: runs a Windows test program under Wine.
#   wine_run.sh CMAKE WINE PREFIX PROGRAM ARGS...
# A test runs inside the fixture "wine", which set up PREFIX and gives
# the environment. CTest lists the tests (--gtest_list_tests) when it
# starts, before any fixture: that run sets PREFIX up as the fixture
# does, takes it down after, and drops the CRs of its list.
set -euo pipefail
cmake=$1 wine=$2 prefix=$3
shift 3
if [[ " $* " != *" --gtest_list_tests "* ]]; then
  exec "$wine" "$@"
fi
fixture() {
  "$cmake" -DWINE="$wine" -DPREFIX="$prefix" -DACTION="$1" \
    -P "$(dirname "$0")/wine_prefix.cmake" >&2
}
fixture start
trap 'fixture stop' EXIT
WINEDEBUG=-all WINEPREFIX=$prefix "$wine" "$@" | tr -d '\r'
