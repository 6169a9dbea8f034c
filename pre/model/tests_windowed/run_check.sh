#!/usr/bin/env bash
# Runs the window check on a virtual X server. Exit 77 means skipped (no
# virtual server could be started).
set -uo pipefail
xvfb_run=$1 check=$2
shift 2  # the rest goes to the check
here=$(cd "$(dirname "$0")" && pwd)
# The X font libraries keep caches for the life of the process; they are not ours.
export LSAN_OPTIONS="suppressions=$here/../../../platform/tests_windowed/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
log=$(mktemp)
# Another virtual server starting at the same moment can take the display
# number xvfb-run chose; start from a number of our own and try again then.
for try in 1 2 3; do
  timeout 100 "$xvfb_run" -a -n $((100 + ($$ + try * 37) % 800)) -s "-screen 0 1280x1024x24" "$check" "$@" 2>"$log"
  status=$?
  grep -q -e "Can't open display" -e "Xvfb failed to start" "$log" || break
  sleep 1
done
cat "$log" >&2
if grep -q -e "Xvfb failed to start" -e "Can't open display" "$log"; then rm -f "$log"; exit 77; fi
rm -f "$log"
exit "$status"
