#!/bin/sh
# Starts the real program on a real X server, waits for its window "Form1", asks it to close
# and checks that it ends with exit code 0. Any further arguments go to the program, which must
# ignore them: Qt's own options such as -qwindowtitle and -reverse included. SMOKE_TITLE names
# another window to wait for (that of junction-analyze --window, say).
# Usage: [SMOKE_TITLE=TITLE] smoke_test.sh PROGRAM CLOSE_WINDOW [ARGUMENT...]
set -u
junction=$1
close_window=$2
shift 2
# xvfb-run gives the program a display of its own for the duration of this script.
exec xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
    junction=$1
    close_window=$2
    shift 2
    "$junction" "$@" & pid=$!
    title=${SMOKE_TITLE:-Form1}
    if ! "$close_window" "$title" 30; then kill $pid; wait $pid; echo "window $title did not appear"; exit 1; fi
    # Give it time to close; fail rather than hang.
    for i in $(seq 1 100); do
        kill -0 $pid 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 $pid 2>/dev/null; then kill -9 $pid; echo "program did not close"; exit 1; fi
    wait $pid; status=$?
    echo "exit code $status"
    [ $status -eq 0 ]
' smoke "$junction" "$close_window" "$@"
