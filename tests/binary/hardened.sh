#!/usr/bin/env bash
# Fails unless the program is built hardened, as a distribution's checks
# want it.
#   ELF (Linux): a position-independent executable; its relocations all
#   done at load (BIND_NOW) and then read-only (GNU_RELRO); the stack
#   protector's and the C library's checked calls (__stack_chk_fail and
#   some __*_chk, from _FORTIFY_SOURCE); no .comment section.
#   PE (Windows): DYNAMIC_BASE (ASLR) and NX_COMPAT (DEP) in the optional
#   header's DllCharacteristics, and the relocations that ASLR needs.
# Usage: tests/binary/hardened.sh PROGRAM
#        tests/binary/hardened.sh --install CMAKE BUILD-DIR WORK-DIR
#   The second form installs the build's program under WORK-DIR first and
#   checks that one, the program as it is shipped.
set -euo pipefail
if [ "$1" = --install ]; then
  rm -rf "$4"
  "$2" --install "$3" --prefix "$4" --component Unspecified > /dev/null
  prog=$(find "$4" -type f \( -name cos_series -o -name cos_series.exe \))
else
  prog=$1
fi
[ -f "$prog" ] || { echo "hardened.sh: no program ($prog)" >&2; exit 1; }
faults=0
fault() {
  echo "$prog: $*" >&2
  faults=$((faults + 1))
}

case $(head -c 4 "$prog" | od -An -c | tr -d ' ') in
177ELF)
  readelf -hW "$prog" | grep -Eq '^ *Type: *DYN ' || fault "not position-independent (Type is not DYN)"
  dyn=$(readelf -dW "$prog")
  grep -Eq '\(FLAGS_1\).* PIE' <<< "$dyn" || fault "not a PIE (no PIE in FLAGS_1)"
  grep -Eq '\(BIND_NOW\)|\(FLAGS\).* BIND_NOW|\(FLAGS_1\).* NOW' <<< "$dyn" ||
    fault "relocations not all done at load (no BIND_NOW: -z now)"
  readelf -lW "$prog" | grep -q GNU_RELRO || fault "no GNU_RELRO segment (-z relro)"
  syms=$(readelf --dyn-syms -W "$prog" | awk '$7 == "UND" { sub(/@.*/, "", $8); print $8 }')
  grep -qx __stack_chk_fail <<< "$syms" || fault "no stack protector (no __stack_chk_fail)"
  grep -v -x __stack_chk_fail <<< "$syms" | grep -Eq '^__.*_chk$' ||
    fault "no checked calls of the C library (no __*_chk: _FORTIFY_SOURCE)"
  ! readelf -SW "$prog" | grep -q ' \.comment ' || fault "has a .comment section"
  ;;
MZ*)
  headers=$(objdump -p "$prog")
  chars=$(sed -n 's/^DllCharacteristics[[:space:]]*\([0-9a-fA-F]*\)$/\1/p' <<< "$headers")
  [ -n "$chars" ] || fault "no DllCharacteristics in its headers"
  (( (0x${chars:-0} & 0x0040) != 0 )) || fault "no DYNAMIC_BASE (ASLR): DllCharacteristics $chars"
  (( (0x${chars:-0} & 0x0100) != 0 )) || fault "no NX_COMPAT (DEP): DllCharacteristics $chars"
  ! grep -q 'relocations stripped' <<< "$headers" || fault "its relocations are stripped"
  objdump -h "$prog" | grep -q ' \.reloc ' || fault "no .reloc section, which ASLR needs"
  ;;
*)
  fault "neither ELF nor PE"
  ;;
esac
[ "$faults" -eq 0 ] && echo "$prog: hardened"
exit $((faults > 0))
