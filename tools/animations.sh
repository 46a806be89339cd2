#!/usr/bin/env bash
# The README's animations, drawn by rgui-replay from the scripts beside them
# (docs/animations/<name>.script gives docs/animations/<name>.gif).
#
#   tools/animations.sh update [<rgui-replay>]   draws them anew
#   tools/animations.sh check <rgui-replay>      fails when a committed GIF is
#                                                not what its script gives
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
mode=${1:-}
replay=${2:-$here/build/default/rgui-replay}
[[ $mode == update || $mode == check ]] || { echo "usage: $0 update|check [<rgui-replay>]" >&2; exit 2; }
[[ -x $replay ]] || { echo "$0: no rgui-replay at $replay (build the default preset first)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for script in "$here"/docs/animations/*.script; do
    name=$(basename "$script" .script)
    "$replay" "$script" --gif "$work/$name.gif"
    if [[ $mode == update ]]; then
        cp "$work/$name.gif" "$here/docs/animations/$name.gif"
        echo "wrote docs/animations/$name.gif"
    elif ! cmp -s "$work/$name.gif" "$here/docs/animations/$name.gif"; then
        echo "FAIL: docs/animations/$name.gif is not what $name.script gives; run tools/animations.sh update and commit it" >&2
        status=1
    fi
done
exit $status
