#!/usr/bin/env bash
# Runs the window check on a virtual X server and reads its first screen save.
# Exit 77 means skipped (no virtual server or no display could be opened).
set -uo pipefail
xvfb_run=$1 check=$2 python=$3 reader=$4 out=$5
# The X font libraries keep caches for the life of the process; they are not ours.
here=$(cd "$(dirname "$0")" && pwd)
export LSAN_OPTIONS="suppressions=$here/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
log=$(mktemp)
# Another virtual server starting at the same moment can take the display
# number xvfb-run chose; start from a number of our own and try again then.
for try in 1 2 3; do
  timeout 100 "$xvfb_run" -a -n $((100 + ($$ + try * 37) % 800)) -s "-screen 0 1280x1024x24" "$check" "$out" 2>"$log"
  status=$?
  grep -q -e "Can't open display" -e "Xvfb failed to start" "$log" || break
  sleep 1
done
cat "$log" >&2
# No virtual server could be started here: nothing to test.
if grep -q -e "Xvfb failed to start" -e "Can't open display" "$log"; then rm -f "$log"; exit 77; fi
rm -f "$log"
[ "$status" -eq 0 ] || exit "$status"
# 632 x 448 area; world (0, 0)-(100, 100) in palette index 1 = (251, 1, 1)
# covers the pixels near the lower left corner.
for n in 1 10; do
  "$python" "$reader" "$out/shot_$n.bmp" 632 448 20 430 251 1 1 || exit 1
  "$python" "$reader" "$out/shot_$n.bmp" 632 448 20 20 255 255 255 || exit 1
done
