# Shared by the window tests: a private X server (Xvfb), the program in a tmux pane so that its
# standard input is a terminal (keys then come from the window), and ways to find, type into,
# capture and close its window. Source it with the program's path as $1.
set -u
vellaro=$(realpath "$1")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
for tool in Xvfb xdotool convert compare identify tmux /usr/bin/python3; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 77; }
done
/usr/bin/python3 -c 'import Xlib' 2>/dev/null || { echo "python3-xlib is not installed"; exit 77; }

# A sanitizer build reports what the system's libraries keep until exit; only our own leaks count.
export LSAN_OPTIONS="suppressions=$here/window_lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

work=$(mktemp -d)
socket="vellaro_window_$$"
xvfb_pid=""
tmux_() { tmux -L "$socket" "$@"; }
cleanup() {
    tmux_ kill-server 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    if [ -n "${VELLARO_KEEP_WORK:-}" ]; then
        echo "kept: $work" >&2
    else
        rm -rf "$work"
    fi
}
trap cleanup EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
finish() {
    [ "$failures" -eq 0 ] && echo "all window checks passed"
    [ "$failures" -eq 0 ]
    exit $?
}

# start_xvfb: a private 1280 x 1024 screen; the server picks a free display number itself and
# reports it once it accepts clients (tests running side by side never share one). Exports DISPLAY.
start_xvfb() {
    # No autorepeat: on a busy machine a key held between xdotool's press and release would
    # repeat, and a stray Return ends the final wait. No reset: the server would otherwise start
    # afresh whenever its last client leaves, and a run connecting meanwhile could lose its window.
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset -ardelay 60000 \
        3>"$work/display_number" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
        if [ -s "$work/display_number" ]; then
            export DISPLAY=":$(head -n 1 "$work/display_number")"
            unset WAYLAND_DISPLAY
            return 0
        fi
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    echo "no X server could be started: $(cat "$work/xvfb.log")"
    exit 77
}

# start_program NAME ARGS...: the program in a fresh tmux pane; writes NAME.status at its end and
# its standard error to NAME.err.
start_program() {
    local name=$1
    shift
    {
        printf 'cd %q || exit\n' "$work"
        printf '%q' "$vellaro"
        printf ' %q' "$@"
        printf ' 2>%q\n' "$name.err"
        printf 'echo $? > %q.tmp && mv %q.tmp %q\n' "$name.status" "$name.status" "$name.status"
        printf 'sleep 600\n' # keeps the pane for a look while the test runs
    } >"$work/$name.run"
    # A session that lives for the whole test keeps the tmux server up between runs: when the
    # last session ends the server exits, and a run started while it is still going away is lost.
    tmux_ has-session -t keeper 2>/dev/null ||
        tmux_ -f /dev/null new-session -d -s keeper "sleep 100000"
    tmux_ -f /dev/null new-session -d -s "$name" -x 100 -y 40 "bash $work/$name.run" ||
        fail "$name: tmux could not start the run"
}

# find_window NAME: the window id of run NAME on stdout (at most 20 s). One program runs at a time.
find_window() {
    local ids
    for _ in $(seq 200); do
        ids=$(xdotool search --onlyvisible --name '^VELLARO \(v3\.0\)$' 2>/dev/null)
        if [ "$(wc -w <<<"$ids")" -gt 1 ]; then
            fail "more than one window titled 'VELLARO (v3.0)': $ids"
            return 1
        fi
        if [ -n "$ids" ]; then
            echo "$ids"
            return 0
        fi
        if [ -s "$work/$1.status" ]; then
            fail "$1 ended with status $(cat "$work/$1.status") before its window appeared:" \
                "$(cat "$work/$1.err")"
            return 1
        fi
        sleep 0.1
    done
    fail "$1: no window titled 'VELLARO (v3.0)' appeared"
    return 1
}

# stop_program NAME: ends what is left of a run (its pane), so that a failed case leaves no window.
stop_program() {
    tmux_ kill-session -t "$1" 2>/dev/null
    window_gone || fail "$1: the window outlived its pane"
}

# focus WINDOW: keyboard focus to it (there is no window manager to do it).
focus() { timeout 10 xdotool windowfocus --sync "$1"; }

type_text() { timeout 10 xdotool type --delay 30 "$1"; }
press() { timeout 10 xdotool key --delay 30 "$@"; }

# capture WINDOW FILE.ppm: what the window shows (ImageMagick's import can wait forever for an
# event from a window that is busy closing).
capture() { timeout 10 /usr/bin/python3 "$here/window_capture.py" "$1" "$2"; }

# region_has_colour FILE WxH+X+Y RRGGBB: whether that colour occurs in the region.
region_has_colour() {
    convert "$1" -crop "$2" +repage -format %c histogram:info:- | grep -qi "#$3"
}

# wait_for_colour WINDOW WxH+X+Y RRGGBB: until the window shows that colour there (at most 10 s).
wait_for_colour() {
    for _ in $(seq 50); do
        capture "$1" "$work/poll.ppm" 2>/dev/null && region_has_colour "$work/poll.ppm" "$2" "$3" &&
            return 0
        sleep 0.2
    done
    fail "the window never showed #$3 in $2"
    return 1
}

# wait_status NAME: the program's exit status on stdout (at most 10 s).
wait_status() {
    for _ in $(seq 100); do
        if [ -s "$work/$1.status" ]; then
            cat "$work/$1.status"
            return 0
        fi
        sleep 0.1
    done
    fail "$1: the program did not end"
    echo none
    return 1
}

# window_gone: whether no window of the program is left (at most 5 s).
window_gone() {
    for _ in $(seq 50); do
        xdotool search --onlyvisible --name '^VELLARO' >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    return 1
}

# press_close_button WINDOW: what a window manager sends when its close button is clicked.
press_close_button() { /usr/bin/python3 "$here/window_close_request.py" "$1"; }

# pixels_differing A B: how many pixels differ between two pictures of one size.
pixels_differing() { compare -metric AE "$1" "$2" null: 2>&1; }
