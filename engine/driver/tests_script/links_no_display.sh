#!/usr/bin/env bash
# The engine for batch runs loads no display library: neither X11 (nor its
# client libraries) nor FLTK, nor the font libraries they bring.
#   links_no_display.sh ENGINE
set -uo pipefail
libraries=$(ldd "$1") || exit 1
echo "$libraries"
if grep -Ei 'libX|libxcb|fltk|fontconfig|freetype|libGL' <<<"$libraries"; then
  echo "$1 links a display library (above)" >&2
  exit 1
fi
