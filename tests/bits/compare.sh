#!/usr/bin/env bash
# Compares the bits of every series result of the 64-bit Linux build with
# those of the 32-bit Windows build, run under Wine.
# Usage: tests/bits/compare.sh [linux-build-dir] [windows-build-dir]
set -euo pipefail
linux=${1:-build/gcc}
windows=${2:-build/windows}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export WINEDEBUG=-all WINEPREFIX="$work/wineprefix"

"$linux/tests/cos_series_bits" > "$work/linux"
wine "$windows/tests/cos_series_bits.exe" | tr -d '\r' > "$work/windows"
wineserver -k 2>/dev/null || true
if ! cmp -s "$work/linux" "$work/windows"; then
  echo "series bits differ between the builds:" >&2
  diff "$work/linux" "$work/windows" | head -n 20 >&2
  exit 1
fi
echo "series bits: $(wc -l < "$work/linux") results, the same in both builds"
