#!/usr/bin/env bash
# Without a desktop (no DISPLAY, no WAYLAND_DISPLAY): asking for the window is the graphics error
# with status 255, no dialogue and one line on standard error saying why; the automatic choice
# falls back to text mode and runs.
set -u
vellaro=$(realpath "$1")
source "$(dirname "$0")/check_support.bash"
# A sanitizer build reports what the system's libraries keep until exit; only our own leaks count.
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")" && pwd)/window_lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
headless() { env -u DISPLAY -u WAYLAND_DISPLAY "$vellaro" "$@"; }

printf '14\n50\n200\n5\n\n' | headless --display=window >"$work/window.out" 2>"$work/window.err"
status=$?
[ "$status" = 255 ] || fail "--display=window: exit status $status, expected 255"
grep -qF "BGI Error: Graphics not initialized (use 'initgraph')" "$work/window.out" ||
    fail "--display=window: no graphics error on standard output: $(od -c "$work/window.out")"
grep -qF "Frequency" "$work/window.out" && fail "--display=window: the dialogue was shown"
[ "$(cat "$work/window.err")" = $'vellaro: no desktop to open a window on (DISPLAY and WAYLAND_DISPLAY are not set)\r' ] ||
    fail "--display=window: standard error: $(od -c "$work/window.err")"

printf '14\n50\n200\n5\n\n' | headless --display=auto >"$work/auto.out" 2>"$work/auto.err"
status=$?
[ "$status" = 0 ] || fail "--display=auto: exit status $status, expected 0"
grep -qF $'L11=0.861u     C11=346.1p     C12=199.1p     (Q=5.03)\r\n' "$work/auto.out" ||
    fail "--display=auto: no first result line on standard output"
grep -qF "Press any key to exit" "$work/auto.out" || fail "--display=auto: no closing prompt"
[ -s "$work/auto.err" ] && fail "--display=auto: standard error: $(cat "$work/auto.err")"

# A DISPLAY that names no X server (a stale one after an ssh session): no invisible window. The
# window is the graphics error with the reason in plain words, the automatic choice the text mode.
stale() { env -u WAYLAND_DISPLAY DISPLAY=:79 "$vellaro" "$@"; }
printf '14\n50\n200\n5\n\n' | stale --display=window >"$work/stale_window.out" 2>"$work/stale_window.err"
status=$?
[ "$status" = 255 ] || fail "stale DISPLAY, --display=window: exit status $status, expected 255"
[ "$(cat "$work/stale_window.out")" = $'\r\nBGI Error: Graphics not initialized (use \'initgraph\')\r\n\r' ] ||
    fail "stale DISPLAY, --display=window: standard output: $(od -c "$work/stale_window.out")"
[ "$(cat "$work/stale_window.err")" = $'vellaro: no X server answers at DISPLAY=:79\r' ] ||
    fail "stale DISPLAY, --display=window: standard error: $(od -c "$work/stale_window.err")"

printf '14\n50\n200\n5\n\n' | stale --display=auto >"$work/stale_auto.out" 2>"$work/stale_auto.err"
status=$?
[ "$status" = 0 ] || fail "stale DISPLAY, --display=auto: exit status $status, expected 0"
cmp -s "$work/stale_auto.out" "$work/auto.out" ||
    fail "stale DISPLAY, --display=auto: not the dialogue of the text mode"
[ -s "$work/stale_auto.err" ] && fail "stale DISPLAY, --display=auto: standard error: $(cat "$work/stale_auto.err")"

finish window_no_display
