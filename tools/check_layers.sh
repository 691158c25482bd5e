#!/bin/sh
# Fails when an include under the given source folder (default: src) runs against the layers:
#   platform/, results/  never include from junction/, analysis/ or ui/;
#   platform/            takes from results/ only the number rules (number text, separator);
#   junction/            never includes from ui/, and from results/ only number parsing;
#   analysis/            never includes from ui/;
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
    if ((from == "platform" || from == "results") && (to == "junction" || to == "analysis" || to == "ui")) bad = 1
    if (from == "platform" && to == "results" && inc != "results/number_text.h" && inc != "results/decimal_separator.h") bad = 1
    if (from == "junction" && (to == "ui" || (to == "results" && inc != "results/number_parsing.h"))) bad = 1
    if (from == "analysis" && to == "ui") bad = 1
    if (from == "python" && (to == "ui" || to == "plot")) bad = 1
    if (from == "analysis_window" && to != from && to != "analysis" && to != "results" && to != "platform") bad = 1
    if (to == "analysis_window" && from != to && from != "app" && from != "cli" && from != "plot" && !(from == "ui" && inc == "analysis_window/open_analysis_window.h")) bad = 1
    if ((to == "app" || to == "cli" || to == "python") && from != to) bad = 1
    if (bad) { print file ":" $2 ": includes " inc " against the layers"; found = 1 }
}
END { exit found }'
