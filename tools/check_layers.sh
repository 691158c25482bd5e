#!/bin/sh
# Fails when an include under the given source folder (default: src) runs against the layers:
#   platform/            includes only from itself (numbers/ holds the number rules);
#   results/             never includes from junction/, analysis/ or ui/;
#   junction/, analysis/ never include from ui/ or results/;
#   python/              includes from none of the Qt folders (ui/, plot/) nor from cli/;
#   analysis_window/     includes only from analysis/, results/ and platform/; of the others
#                        only ui/ (its one entry header), app/, cli/ and plot/ (which draws
#                        the window's charts into files) include from it;
#   app/, cli/, python/  are included by nothing outside themselves.
set -u
src=${1:-src}
cd "$src" || exit 2
grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' --include='*.h' --include='*.cpp' . |
awk -F: '
{
    file = $1; sub(/^\.\//, "", file); split(file, f, "/"); from = f[1]
    match($0, /"[^"]+"/); inc = substr($0, RSTART + 1, RLENGTH - 2); split(inc, t, "/"); to = t[1]
    bad = 0
    if (from == "platform" && to != "platform") bad = 1
    if (from == "results" && (to == "junction" || to == "analysis" || to == "ui")) bad = 1
    if ((from == "junction" || from == "analysis") && (to == "ui" || to == "results")) bad = 1
    if (from == "python" && (to == "ui" || to == "plot")) bad = 1
    if (from == "analysis_window" && to != from && to != "analysis" && to != "results" && to != "platform") bad = 1
    if (to == "analysis_window" && from != to && from != "app" && from != "cli" && from != "plot" && !(from == "ui" && inc == "analysis_window/open_analysis_window.h")) bad = 1
    if ((to == "app" || to == "cli" || to == "python") && from != to) bad = 1
    if (bad) { print file ":" $2 ": includes " inc " against the layers"; found = 1 }
}
END { exit found }'
