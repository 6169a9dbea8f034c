#!/usr/bin/env bash
# Runs the window check on a virtual X server and reads its first screen save.
# Exit 77 means skipped (no virtual server could be started).
set -uo pipefail
server=$1 check=$2 python=$3 reader=$4 out=$5
here=$(cd "$(dirname "$0")" && pwd)
# The X font libraries keep caches for the life of the process; they are not ours.
export LSAN_OPTIONS="suppressions=$here/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
. "$here/virtual_display.sh"
on_virtual_display "$server" "$check" "$out"
status=$?
[ "$status" -eq 0 ] || exit "$status"
# 632 x 448 area; world (0, 0)-(100, 100) in palette index 1 = (251, 1, 1)
# covers the pixels near the lower left corner.
for n in 1 10; do
  "$python" "$reader" "$out/shot_$n.bmp" 632 448 20 430 251 1 1 || exit 1
  "$python" "$reader" "$out/shot_$n.bmp" 632 448 20 20 255 255 255 || exit 1
done
