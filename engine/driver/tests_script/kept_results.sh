#!/usr/bin/env bash
# An earlier run's report and result files survive the runs that must not
# replace them:
# - a run killed (SIGKILL) inside its load cases leaves them byte for byte;
# - a second run on the same report while the first one runs is refused with
#   a message naming the report, creates nothing, and the first run's report
#   and result files are whole (as a run alone writes them).
# A run after the killed one completes, and no written or lock file is left.
#   kept_results.sh OUT_DIR ENGINE INPUT   (INPUT: a model of many load cases)
set -uo pipefail
out=$1 engine=$2 input=$3
rm -rf "$out" && mkdir -p "$out/run" "$out/before" "$out/second" || exit 1
export ZANDOR_HEADLESS=1
unset DISPLAY
fail() {
  echo "$*" >&2
  exit 1
}
mask() {
  sed -E -e 's/[0-9]{2}-[0-9]{2}-[0-9]{4}( at +[0-9]{1,2}: ?[0-9]{1,2})?/DATE/g' \
    -e 's/Run at +[0-9]{1,2}: ?[0-9]{1,2}/Run at TIME/' "$1"
}
same_set() {
  for f in "$out"/before/m.*; do
    name=$(basename "$f")
    if [ "$name" = m.out ] && [ "${1:-}" = masked ]; then
      [ "$(mask "$f")" = "$(mask "$name")" ] || fail "$2: the report m.out differs"
    else
      cmp -s "$f" "$name" || fail "$2: $name differs or is missing"
    fi
  done
}
cd "$out/run" && cp "$input" m.in || exit 1

"$engine" m:200 i:m.in o:m.out >first.txt 2>&1 || fail "the first run ended with status $?"
[ -f m.NCV ] || fail "the first run left no closing file"
cp m.* ../before/ || exit 1

# Killed inside its load cases.
"$engine" m:200 i:m.in o:m.out >killed.txt 2>&1 &
pid=$!
for _ in $(seq 1 6000); do
  grep -q 'LOAD CASE #= *3$' killed.txt && break
  sleep 0.01
done
kill -KILL "$pid"
wait "$pid" 2>/dev/null
status=$?
[ "$status" -eq 137 ] || fail "the run to be killed ended by itself with status $status"
same_set exact "after the killed run"

# Two runs on one report.
"$engine" m:200 i:m.in o:m.out >one.txt 2>&1 &
pid=$!
# The run reads its data only once it holds the report's lock. (The killed
# run's m.out.tmp is still there, so that name does not show that this run
# has started: a second run started on it could take the lock first.)
for _ in $(seq 1 6000); do
  grep -q 'READING DATA' one.txt && break
  sleep 0.01
done
cp "$input" ../second/b.in || exit 1
(cd ../second && "$engine" m:200 i:b.in o:../run/m.out >../second.txt 2>&1)
status=$?
wait "$pid"
first=$?
[ "$status" -eq 1 ] || fail "the second run on the report ended with status $status"
grep -q ' \*\*\* ERROR - The report "../run/m.out" is being written by another run' ../second.txt ||
  fail "the second run's message: $(cat ../second.txt)"
[ "$(ls ../second)" = b.in ] || fail "the second run created $(ls ../second)"
[ "$first" -eq 0 ] || fail "the first of the two runs ended with status $first"
same_set masked "after two runs on one report"
leftover=$(ls ./*.tmp ./*.lock 2>/dev/null)
[ -z "$leftover" ] || fail "left behind: $leftover"
exit 0
