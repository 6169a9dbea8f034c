#!/usr/bin/env bash
# Runs the window check on a virtual X server. Exit 77 means skipped (no
# virtual server could be started).
set -uo pipefail
server=$1 check=$2
shift 2  # the rest goes to the check
here=$(cd "$(dirname "$0")" && pwd)
platform=$here/../../../platform/tests_windowed
# The X font libraries keep caches for the life of the process; they are not ours.
export LSAN_OPTIONS="suppressions=$platform/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
. "$platform/virtual_display.sh"
on_virtual_display "$server" "$check" "$@"
