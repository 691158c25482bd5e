#!/bin/sh
# Starts the real program on X with a display where no server runs: it must say so in one line
# on stderr, naming that display, and end with exit status 1 rather than abort.
# Usage: no_display_test.sh PROGRAM [ARGUMENT...]
set -u
junction=$1
shift
# A display number with no server: no lock file and no socket.
n=4711
while [ -e /tmp/.X$n-lock ] || [ -e /tmp/.X11-unix/X$n ]; do n=$((n + 1)); done
err=$(mktemp)
trap 'rm -f "$err"' EXIT
env -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE -u WAYLAND_DISPLAY DISPLAY=:$n "$junction" "$@" 2>"$err"
status=$?
echo "exit status $status; stderr:"
cat "$err"
[ $status -eq 1 ] || { echo "expected exit status 1"; exit 1; }
[ "$(wc -l <"$err")" -eq 1 ] || { echo "expected one line on stderr"; exit 1; }
grep -q ":$n" "$err" || { echo "the line does not name display :$n"; exit 1; }
