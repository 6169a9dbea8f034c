#!/usr/bin/env bash
# Runs Zandor_gen headless on a script given through ZANDOR_SCRIPT, in a
# folder of its own, and compares the file the session saved with the
# checked copy.
#   scripted_session.sh ZANDOR_GEN SCRIPT SAVED_NAME CHECKED_COPY OUT_DIR
set -uo pipefail
gen=$1 script=$2 saved=$3 checked=$4 out=$5
rm -rf "$out" && mkdir -p "$out" && cd "$out" || exit 1
ZANDOR_HEADLESS=1 ZANDOR_SCRIPT="$script" timeout 60 "$gen" >session.log 2>&1
status=$?
if [ "$status" -ne 0 ]; then
  tail -20 session.log >&2
  echo "Zandor_gen ended with status $status" >&2
  exit 1
fi
if ! cmp -s "$saved" "$checked"; then
  diff "$saved" "$checked" >&2
  echo "the saved $saved differs from the checked copy" >&2
  exit 1
fi
echo "$saved equals the checked copy"
