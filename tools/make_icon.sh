#!/bin/sh
# Draws the application icon: a capacitance-voltage curve on a small chart panel.
# Needs ImageMagick; the PNG it writes is committed, so building never runs this.
set -eu
out="${1:-$(dirname "$0")/../src/platform/icons/junction.png}"
# The curve C(V) = 1 / sqrt(Vd - V), sampled across the plot and scaled into it.
points=$(awk 'BEGIN {
    for (i = 0; i <= 20; i++) {
        v = -6 + i * 6 / 20; c = 1 / sqrt(1.0 - v);
        x = 7 + i * 21 / 20; y = 25 - (c - 0.378) / (1.0 - 0.378) * 19;
        printf "%.2f,%.2f ", x, y
    } }')
convert -size 32x32 xc:none \
    -fill '#d4d0c8' -stroke '#808080' -strokewidth 1 -draw 'roundrectangle 0.5,0.5 31.5,31.5 4,4' \
    -fill white -stroke black -draw 'rectangle 5.5,4.5 28.5,26.5' \
    -stroke '#a0a0a0' -strokewidth 1 -draw 'line 12.5,5 12.5,26' -draw 'line 20.5,5 20.5,26' \
    -draw 'line 6,15.5 28,15.5' \
    -fill none -stroke '#008000' -strokewidth 2 -draw "polyline $points" \
    -stroke black -strokewidth 1 -draw 'line 5.5,27.5 29,27.5' -draw 'line 4.5,4 4.5,27.5' \
    +dither -colors 16 PNG8:"$out"
