#!/usr/bin/env bash
# Fails when a file of the program includes a header of a folder that its
# own folder may not reach: each folder is a layer, and reaches only the
# layers below it, as the CMake targets link them.
#   check.sh SOURCE_DIR
set -euo pipefail
cd "$1"

# Each layer, and the layers it may reach besides itself.
declare -A reaches=(
  [crmath]=''
  [text]='crmath'
  [series]='text'
  [io]='text'
  [cases]='io text'
  [study]='io series text crmath'
  [driver]='cases study io series text crmath'
)

# The folder of each header of the program.
declare -A home=()
for dir in "${!reaches[@]}"; do
  for h in "$dir"/*.h; do
    name=${h#"$dir"/}
    if [ -n "${home[$name]:-}" ]; then
      echo "$name is in both ${home[$name]}/ and $dir/" >&2
      exit 1
    fi
    home[$name]=$dir
  done
done

bad=0
for dir in "${!reaches[@]}"; do
  for f in "$dir"/*.h "$dir"/*.cpp; do
    while IFS=: read -r line header; do
      to=${home[$header]:-}
      [ -n "$to" ] || continue
      case " $dir ${reaches[$dir]} " in
        *" $to "*) ;;
        *) echo "$f:$line: includes $to/$header, which $dir/ may not reach" >&2; bad=1 ;;
      esac
    done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$f" |
      sed 's/^\([0-9]*\):[^"]*"\([^"]*\)".*/\1:\2/' || true)
  done
done
exit $bad
