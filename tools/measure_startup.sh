#!/usr/bin/env bash
# Start-up, whole-run time and peak memory of vellaro beside the minimal programs of bench/, in
# one interleaved run: headless, --report, --help, Q = 1e7 and the window's first prompt (under a
# private Xvfb). A measurement, not a test: it prints medians, quartiles and ratios, judges nothing.
#
# usage: tools/measure_startup.sh [build folder, default build] [pairs, default 40] [more options]
#   more options go to vellaro_process_bench, e.g. --cpu=3 or --cases=headless,window
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "${1:-$here/../build}")
pairs=${2:-40}
shift $(($# < 2 ? $# : 2))
bench="$build/bench/vellaro_process_bench"
[ -x "$bench" ] || { echo "no $bench: build the project first (with SDL2 and X11)"; exit 1; }
command -v Xvfb >/dev/null || { echo "Xvfb is not installed (apt-get install xvfb)"; exit 1; }

work=$(mktemp -d)
xvfb_pid=""
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT
# 1280 x 1024 gives the window a scale of 2, which the first-prompt probe expects.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display_number" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display_number" ] && break
    sleep 0.1
done
[ -s "$work/display_number" ] || { echo "no X server could be started"; exit 1; }
DISPLAY=":$(head -n 1 "$work/display_number")" "$bench" --pairs="$pairs" --vellaro="$build/vellaro" "$@"
