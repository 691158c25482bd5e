#!/bin/sh
# Takes the window's screenshot that the README and the AppStream metadata show: the real
# program on a virtual X server after the worked example, typed and clicked through the
# keyboard as a user would (the tab order is part of the window's layout).
# Needs xvfb, xdotool and imagemagick; `make screenshot` installs them and runs this.
# Usage: make_screenshot.sh JUNCTION [OUTPUT.png]
set -eu
junction=$1
output=${2:-docs/screenshot.png}
exec xvfb-run -a -s "-screen 0 1280x1024x24" sh -eu -c '
    LC_ALL=C.UTF-8 "$1" & pid=$!
    trap "kill $pid 2>/dev/null || true" EXIT
    window=$(timeout 30 xdotool search --sync --name "^Form1\$" | head -n 1)
    xdotool windowfocus --sync "$window"
    sleep 0.5
    # The first tab stop is the C-V button; the six fields follow the three buttons.
    xdotool key Tab Tab Tab
    for text in 1e16 11.9 0.8 1 -6; do
        xdotool type -- "$text"
        xdotool key Tab
    done
    xdotool type -- 0
    # Back from the last field to the C-V button, then on to the 1/c^2-V button.
    xdotool key shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab
    xdotool key space
    xdotool key Tab space
    sleep 1
    import -window "$window" png:- | convert png:- -strip "$2"
' make_screenshot "$junction" "$output"
