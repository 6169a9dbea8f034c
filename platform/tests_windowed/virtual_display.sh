# Sourced by the window checks: runs a check on a virtual X server of its own.
#
#   on_virtual_display SERVER CHECK [ARGS...]
#
# SERVER is the Xvfb program. The server is started with -displayfd, so that
# it picks a display number no running server holds (a lock a dead server
# left is taken over, one held by a live process is passed by) and says which
# once it accepts clients. A start that fails for any reason (the server
# ends, or names no display in 20 s) is tried again, on the number the next
# start picks; so is a check whose server ended under it, or that could not
# open the display (status 77, or FLTK's "Can't open display"). Returns the check's
# status, or 77 (skipped) when no server could be started in five tries.
# On a failure it prints why: the check's status and output, and the server's
# own messages.
on_virtual_display() {
  local server=$1
  shift
  local work try pid display status
  work=$(mktemp -d) || return 1
  for try in 1 2 3 4 5; do
    : >"$work/display"
    "$server" -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/server.log" &
    pid=$!
    display=
    for _ in $(seq 1 200); do
      display=$(head -n 1 "$work/display" 2>/dev/null)
      [ -n "$display" ] && break
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    if [ -z "$display" ] || ! kill -0 "$pid" 2>/dev/null; then
      kill "$pid" 2>/dev/null
      wait "$pid" 2>/dev/null
      echo "virtual X server, start $try of 5: it failed to start (exit $?); its messages:" >&2
      cat "$work/server.log" >&2
      sleep 1
      continue
    fi
    DISPLAY=":$display" timeout 100 "$@" >"$work/check.log" 2>&1
    status=$?
    # A display the server named but that refused the check's connection
    # (FLTK ends the check with status 1 and "Can't open display") is the
    # server's failure, not the check's.
    if ! kill -0 "$pid" 2>/dev/null || [ "$status" -eq 77 ] ||
      { [ "$status" -ne 0 ] && grep -q "Can't open display" "$work/check.log"; }; then
      kill "$pid" 2>/dev/null
      wait "$pid" 2>/dev/null
      echo "virtual X server :$display, start $try of 5: the check could not use it (check status $status);" \
        "the check's output and the server's messages:" >&2
      cat "$work/check.log" "$work/server.log" >&2
      sleep 1
      continue
    fi
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    cat "$work/check.log"
    if [ "$status" -ne 0 ]; then
      [ "$status" -eq 124 ] && echo "the check did not end within 100 s" >&2
      echo "the check ended with status $status on the virtual X server :$display; the server's messages:" >&2
      cat "$work/server.log" >&2
    fi
    rm -rf "$work"
    return "$status"
  done
  echo "no virtual X server could be started in 5 tries: skipped" >&2
  rm -rf "$work"
  return 77
}
