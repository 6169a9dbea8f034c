#!/usr/bin/env bash
# The window checks' virtual X server (virtual_display.sh) against servers and
# checks that fail:
# - a server that refuses its first start, as one meeting another process's
#   leftovers does: started again, the check passes, and the first start's
#   messages are printed;
# - a check that fails: its status comes back, its output and the server's
#   messages are printed;
# - a server that never starts: skipped (77) after five starts, each one's
#   messages printed;
# - a display the check cannot open (FLTK's words and status 1): started
#   again, the check passes.
#   virtual_display_test.sh OUT_DIR XVFB
set -uo pipefail
out=$1 server=$2
here=$(cd "$(dirname "$0")" && pwd)
command -v xdpyinfo >/dev/null || { echo "no xdpyinfo: skipped"; exit 77; }
rm -rf "$out" && mkdir -p "$out" || exit 1
fail() {
  echo "$*" >&2
  exit 1
}
. "$here/virtual_display.sh"

# A server that refuses its first start and then is the real one.
cat >"$out/once_refused" <<END
#!/usr/bin/env bash
if [ ! -e "$out/started" ]; then
  : >"$out/started"
  echo "(EE) Fatal server error: a refusal of the first start" >&2
  exit 1
fi
exec "$server" "\$@"
END
# A server that never starts.
cat >"$out/never" <<END
#!/usr/bin/env bash
echo "(EE) Fatal server error: this server never starts" >&2
exit 1
END
# A check that opens the display, and one that fails with words of its own.
printf '#!/usr/bin/env bash\nxdpyinfo >/dev/null && echo "the display $DISPLAY opened"\n' >"$out/opens"
printf '#!/usr/bin/env bash\necho "the check fails here"\nexit 3\n' >"$out/fails"
# A check whose first connection is refused, as FLTK ends it.
cat >"$out/refused_once" <<END
#!/usr/bin/env bash
if [ ! -e "$out/connected" ]; then
  : >"$out/connected"
  echo "Can't open display: \$DISPLAY"
  exit 1
fi
exec "$out/opens"
END
chmod +x "$out/once_refused" "$out/never" "$out/opens" "$out/fails" "$out/refused_once"

on_virtual_display "$out/once_refused" "$out/opens" >"$out/1.out" 2>"$out/1.err"
status=$?
[ "$status" -eq 0 ] || fail "a server refused once: status $status; $(cat "$out/1.out" "$out/1.err")"
grep -q "the display :[0-9]* opened" "$out/1.out" || fail "a server refused once: the check did not run: $(cat "$out/1.out")"
grep -q "start 1 of 5: it failed to start" "$out/1.err" || fail "a server refused once: no word of it: $(cat "$out/1.err")"
grep -q "a refusal of the first start" "$out/1.err" || fail "a server refused once: its message was not shown"

on_virtual_display "$server" "$out/fails" >"$out/2.out" 2>"$out/2.err"
status=$?
[ "$status" -eq 3 ] || fail "a failing check: status $status"
grep -q "the check fails here" "$out/2.out" || fail "a failing check: its output was not shown"
grep -q "the check ended with status 3" "$out/2.err" || fail "a failing check: its status was not told: $(cat "$out/2.err")"

on_virtual_display "$out/never" "$out/opens" >"$out/3.out" 2>"$out/3.err"
status=$?
[ "$status" -eq 77 ] || fail "a server that never starts: status $status"
[ "$(grep -c "this server never starts" "$out/3.err")" -eq 5 ] || fail "a server that never starts: $(cat "$out/3.err")"
grep -q "no virtual X server could be started in 5 tries" "$out/3.err" || fail "a server that never starts: no last word"
on_virtual_display "$server" "$out/refused_once" >"$out/4.out" 2>"$out/4.err"
status=$?
[ "$status" -eq 0 ] || fail "a display refused once: status $status; $(cat "$out/4.out" "$out/4.err")"
grep -q "the display :[0-9]* opened" "$out/4.out" || fail "a display refused once: the check did not run again"
grep -q "Can't open display" "$out/4.err" || fail "a display refused once: no word of it: $(cat "$out/4.err")"
exit 0
