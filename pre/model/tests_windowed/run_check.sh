#!/usr/bin/env bash
# Runs the window check on a virtual X server. Exit 77 means skipped (no
# virtual server could be started).
set -uo pipefail
xvfb_run=$1 check=$2
here=$(cd "$(dirname "$0")" && pwd)
# The X font libraries keep caches for the life of the process; they are not ours.
export LSAN_OPTIONS="suppressions=$here/../../../platform/tests_windowed/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
log=$(mktemp)
timeout 100 "$xvfb_run" -a -s "-screen 0 1280x1024x24" "$check" 2>"$log"
status=$?
cat "$log" >&2
if grep -q "Xvfb failed to start" "$log"; then rm -f "$log"; exit 77; fi
rm -f "$log"
exit "$status"
