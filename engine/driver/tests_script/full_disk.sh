#!/usr/bin/env bash
# Runs on a disk that fills up, at several sizes: a file system of the size of
# an earlier run's set and a little more (none, 4, 16, 32, 64 and 88 KiB
# more), and one with room to spare. Where the disk fills the run ends with
# status 1, prints the failure and what became of the files once (one error
# message, one word that the earlier files stay), leaves the earlier set byte
# for byte and no file of its own behind. With room the run completes.
# The file system is a tmpfs in a mount namespace of this test's own.
#   full_disk.sh OUT_DIR ENGINE INPUT
set -uo pipefail
out=$1 engine=$2 input=$3
if [ -z "${ZANDOR_FULL_DISK_INSIDE:-}" ]; then
  command -v unshare >/dev/null || { echo "no unshare: skipped"; exit 77; }
  unshare -rm true 2>/dev/null || { echo "no mount namespace of one's own here: skipped"; exit 77; }
  ZANDOR_FULL_DISK_INSIDE=1 exec unshare -rm --propagation private "$0" "$@"
fi
fail() {
  echo "$*" >&2
  exit 1
}
export ZANDOR_HEADLESS=1
unset DISPLAY
rm -rf "$out" && mkdir -p "$out/earlier" "$out/disk" || exit 1
# The earlier set, of a smaller wind load, so that a new file in its place shows.
sed -e 's/L=2 F=20 /L=2 F=35 /' "$input" >"$out/earlier/m.in" || exit 1
(cd "$out/earlier" && "$engine" i:m.in o:m.out >console.txt 2>&1) || fail "the earlier run: $(tail -5 "$out/earlier/console.txt")"
rm "$out/earlier/console.txt" "$out/earlier/m.in"
cp "$input" "$out/new.in" || exit 1
disk=$out/disk
used_by_set() {
  mount -t tmpfs -o size=64m tmpfs "$disk" || exit 77
  cp "$out"/earlier/* "$disk"/ && cp "$out/new.in" "$disk/m.in" || exit 1
  df -B1 --output=used "$disk" | tail -1
  umount "$disk"
}
used=$(used_by_set)
for extra in 0 4096 16384 32768 65536 90112 room; do
  size=$((used + ${extra/room/33554432}))
  mount -t tmpfs -o "size=$size" tmpfs "$disk" || fail "no tmpfs of $size bytes"
  cp "$out"/earlier/* "$disk"/ || fail "the earlier set does not fit in $size bytes"
  cp "$out/new.in" "$disk/m.in" || fail "the input does not fit in $size bytes"
  (cd "$disk" && "$engine" i:m.in o:m.out >../console.txt 2>../stderr.txt)
  status=$?
  what="a disk of the set and $extra bytes more"
  if [ "$extra" = room ]; then
    [ "$status" -eq 0 ] || fail "$what: status $status: $(cat "$out/console.txt")"
    cmp -s "$disk/m.PLF" "$out/earlier/m.PLF" && fail "$what: the plot file was not replaced"
  else
    [ "$status" -eq 1 ] || fail "$what: status $status: $(tail -20 "$out/console.txt")"
    for stream in console stderr; do
      file=$out/$stream.txt
      errors=$(grep -c '\*\*\* ERROR' "$file")
      full=$(grep -c 'No space left on device' "$file")
      kept=$(grep -c 'This run leaves the earlier files as they were' "$file")
      if [ "$stream" = console ] || [ "$errors" -ne 0 ]; then
        [ "$errors" -eq 1 ] && [ "$full" -eq 1 ] && [ "$kept" -eq 1 ] ||
          fail "$what: $errors errors, $full full disks, $kept earlier sets told on the $stream: $(cat "$file")"
      fi
    done
    for f in "$out"/earlier/*; do
      cmp -s "$f" "$disk/$(basename "$f")" || fail "$what: $(basename "$f") differs from the earlier one"
    done
    left=$(ls -A "$disk" | while read -r f; do
      [ "$f" = m.in ] || [ -e "$out/earlier/$f" ] || echo "$f"
    done)
    [ -z "$left" ] || fail "$what: left behind: $left"
  fi
  umount "$disk"
done
exit 0
