#!/usr/bin/env bash
# Headless runs of the engine where no stroke font can be found: the font
# folder (ZANDOR_HERSHEY_DIR) missing, or there and empty. Each run must end
# as the run with the installed fonts does: the same exit status, the same
# report (its date and time masked) and the same result files, byte for byte.
#   without_fonts.sh OUT_DIR ENGINE INPUT...
set -uo pipefail
out=$1 engine=$2
shift 2
rm -rf "$out" && mkdir -p "$out/empty_fonts" || exit 1
export ZANDOR_HEADLESS=1
unset DISPLAY
failed=0
for input in "$@"; do
  name=$(basename "$input" .in)
  for fonts in installed missing empty; do
    dir="$out/$name/$fonts"
    mkdir -p "$dir" && cp "$input" "$dir/model.in" || exit 1
    case $fonts in
      installed) font_env=(-u ZANDOR_HERSHEY_DIR) ;;
      missing) font_env=(ZANDOR_HERSHEY_DIR="$out/no_such_folder") ;;
      empty) font_env=(ZANDOR_HERSHEY_DIR="$out/empty_fonts") ;;
    esac
    (cd "$dir" && env "${font_env[@]}" timeout 120 "$engine" m:200 i:model.in o:model.out >screen.txt 2>&1)
    echo $? >"$dir/status"
    [ -f "$dir/model.out" ] && sed -i -E -e 's/[0-9]{2}-[0-9]{2}-[0-9]{4}( at +[0-9]{1,2}: ?[0-9]{1,2})?/DATE/g' \
      -e 's/Run at +[0-9]{1,2}: ?[0-9]{1,2}/Run at TIME/' "$dir/model.out"
  done
  base="$out/$name/installed"
  if [ "$(cat "$base/status")" -ne 0 ]; then
    tail -5 "$base/screen.txt" >&2
    echo "$name: the run with the fonts installed ended with status $(cat "$base/status")" >&2
    failed=1
    continue
  fi
  for fonts in missing empty; do
    dir="$out/$name/$fonts"
    # The screen text too: the console is the same with or without fonts.
    if ! diff -r "$base" "$dir" >"$dir.diff"; then
      head -20 "$dir.diff" >&2
      echo "$name: the run with the font folder $fonts differs from the run with the fonts installed" >&2
      failed=1
    else
      echo "$name: font folder $fonts: status 0, report, result files and screen as with the fonts installed"
    fi
  done
done
exit $failed
