#!/usr/bin/env bash
# Without a desktop (no DISPLAY, no WAYLAND_DISPLAY): asking for the window is the graphics error
# with status 255 and no dialogue; the automatic choice falls back to text mode and runs.
set -u
vellaro=$(realpath "$1")
source "$(dirname "$0")/check_support.bash"
headless() { env -u DISPLAY -u WAYLAND_DISPLAY "$vellaro" "$@"; }

printf '14\n50\n200\n5\n\n' | headless --display=window >"$work/window.out" 2>"$work/window.err"
status=$?
[ "$status" = 255 ] || fail "--display=window: exit status $status, expected 255"
grep -qF "BGI Error: Graphics not initialized (use 'initgraph')" "$work/window.out" ||
    fail "--display=window: no graphics error on standard output: $(od -c "$work/window.out")"
grep -qF "Frequency" "$work/window.out" && fail "--display=window: the dialogue was shown"
[ -s "$work/window.err" ] && fail "--display=window: standard error: $(cat "$work/window.err")"

printf '14\n50\n200\n5\n\n' | headless --display=auto >"$work/auto.out" 2>"$work/auto.err"
status=$?
[ "$status" = 0 ] || fail "--display=auto: exit status $status, expected 0"
grep -qF $'L11=0.861u     C11=346.1p     C12=199.1p     (Q=5.03)\r\n' "$work/auto.out" ||
    fail "--display=auto: no first result line on standard output"
grep -qF "Press any key to exit" "$work/auto.out" || fail "--display=auto: no closing prompt"
[ -s "$work/auto.err" ] && fail "--display=auto: standard error: $(cat "$work/auto.err")"

finish window_no_display
