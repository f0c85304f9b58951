#!/usr/bin/env bash
# Runs a test program with a display to open windows on: the one in force,
# or else a private virtual X server with Mesa's software renderer, started
# for this run and stopped after it. Without either the program runs as it
# is and its window tests skip.
set -u
# Leak reports of sanitizer builds leave out what the media libraries keep.
export LSAN_OPTIONS="suppressions=$(dirname "$0")/media_leaks.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]] || ! command -v Xvfb >/dev/null 2>&1; then
  exec "$@"
fi
numfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$numfile" 2>/dev/null &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -f "$numfile"' EXIT
for _ in $(seq 1 100); do
  [[ -s "$numfile" ]] && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.05
done
if [[ -s "$numfile" ]]; then
  export DISPLAY=":$(head -n1 "$numfile")"
  export LIBGL_ALWAYS_SOFTWARE=1
fi
"$@"
