#!/bin/sh
# junction-sweep --plot against what a user would write instead (bench/peers/sweep_plot_peer.py:
# numpy + matplotlib computing the same sweep, printing the same lines and drawing the same chart
# as a PNG), each run as a whole process, alternately, several times; prints the medians and
# their ratio. Also the start-up of junction-sweep without a plot, which must not pay for Qt,
# next to an empty program and to the same run with a plot.
#
# usage: bench/cli/sweep_plot_bench.sh [RUNS] [BUILD_DIR]   (from the source tree, after make
#        build; the peer needs Debian's python3-numpy and python3-matplotlib)
set -eu
runs=${1:-7}
build=${2:-build}
sweep="$build/junction-sweep"
peer="bench/peers/sweep_plot_peer.py"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fields="1e16 11.9 0.8 1 -99999 0"

# Wall seconds of one run of the command, its output thrown away.
seconds() {
    start=$(date +%s%N)
    "$@" >/dev/null 2>"$dir/stderr" || { cat "$dir/stderr" >&2; exit 1; }
    end=$(date +%s%N)
    echo $(((end - start) / 1000))
}

median() {
    sort -n | awk '{ v[NR] = $1 } END { printf "%.1f", v[int((NR + 1) / 2)] / 1000 }'
}

: >"$dir/ours"
: >"$dir/peer"
: >"$dir/bare"
: >"$dir/lines"
: >"$dir/small"
for i in $(seq "$runs"); do
    seconds "$sweep" --plot "$dir/ours.png" cv $fields >>"$dir/ours"
    seconds /usr/bin/python3 "$peer" "$dir/peer.png" $fields >>"$dir/peer"
    seconds /bin/true >>"$dir/bare"
    seconds "$sweep" cv 1e16 11.9 0.8 1 -6 0 >>"$dir/lines"
    seconds "$sweep" --plot "$dir/small.png" cv 1e16 11.9 0.8 1 -6 0 >>"$dir/small"
done
ours=$(median <"$dir/ours")
peer=$(median <"$dir/peer")
echo "100,000-voltage sweep with its chart as PNG, median of $runs whole-process runs:"
echo "  junction-sweep --plot  $ours ms"
echo "  numpy + matplotlib     $peer ms"
awk -v o="$ours" -v p="$peer" 'BEGIN { printf "  ratio                  %.3f (goal <= 0.2)\n", o / p }'
echo "start-up, the worked example (7 voltages):"
echo "  empty program          $(median <"$dir/bare") ms"
echo "  junction-sweep         $(median <"$dir/lines") ms"
echo "  junction-sweep --plot  $(median <"$dir/small") ms"
