#!/usr/bin/env bash
# Runs a command on an X server of its own and answers its exit code. Xvfb picks a free display
# number itself (-displayfd) and says which once it takes connections, so servers started side
# by side, by this tree or another, never share one. A 1280 x 1024 screen of 24 bits; the server
# does not reset when its last client leaves (a test's tools come and go one at a time, and a
# client connecting during a reset is refused).
set -u
dir=$(mktemp -d)
server=""
trap '[ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null; rm -rf "$dir"' EXIT
trap 'exit 143' TERM INT
mkfifo "$dir/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -noreset -nolisten tcp 3>"$dir/display" 2>"$dir/log" &
server=$!
if ! read -r -t 60 number <"$dir/display"; then
  echo "with-xvfb: no X server started: $(cat "$dir/log")" >&2
  exit 1
fi
DISPLAY=":$number" "$@"
status=$?
exit $status
