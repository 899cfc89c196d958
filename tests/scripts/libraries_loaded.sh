#!/usr/bin/env bash
# The libraries a run loads, as the dynamic loader reports them (LD_DEBUG=files), not as ldd
# guesses: a piped dialogue, --report, --help and --version load neither SDL2 nor libpng nor
# terminfo, at start or later, and open nothing with dlopen at all; a run with --screenshot
# opens libpng, a window run (under a private Xvfb) opens SDL2.
source "$(dirname "$0")/check_support.bash"
# libdbus, which SDL2 loads for a window, keeps an allocation to the end of the process.
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")" && pwd)/window_lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
vellaro=$(realpath "$1")
answers='14\n50\n200\n5\n\n'

# loaded NAME ARGS...: runs vellaro with the answers piped in; NAME.files gets one line per
# library the loader mapped: "<library> needed" or "<library> opened" (dlopen).
loaded() {
    local name=$1
    shift
    rm -f "$work/$name".ld.*
    # shellcheck disable=SC2059
    printf "$answers" | LD_DEBUG=files LD_DEBUG_OUTPUT="$work/$name.ld" "$vellaro" "$@" \
        >/dev/null 2>"$work/$name.err"
    echo $? >"$work/$name.status"
    sed -n -e 's/.*file=\([^ ]*\) .*needed by.*/\1 needed/p' \
        -e 's/.*file=\([^ ]*\) .*dynamically loaded by.*/\1 opened/p' "$work/$name".ld.* |
        sort -u >"$work/$name.files"
}

for run in "text --display=text" "report --report 14 50 200 5" "help --help" "version --version"; do
    read -r name arguments <<<"$run"
    # shellcheck disable=SC2086
    loaded "$name" $arguments
    [ "$(cat "$work/$name.status")" = 0 ] || fail "$name: status $(cat "$work/$name.status")"
    grep -q '^libc.so' "$work/$name.files" || fail "$name: no loader report read"
    if grep -qi 'sdl' "$work/$name.files"; then
        fail "$name: SDL2 was loaded: $(grep -i sdl "$work/$name.files" | tr '\n' ' ')"
    fi
    if grep -q '^libpng' "$work/$name.files"; then
        fail "$name: libpng was loaded"
    fi
    if grep -qE '^lib(tinfo|ncurses)' "$work/$name.files"; then
        fail "$name: terminfo was loaded, with no terminal to ask"
    fi
    if grep -q ' opened$' "$work/$name.files"; then
        fail "$name: a library was opened at run time: $(grep ' opened$' "$work/$name.files")"
    fi
done

# The other side: what needs a library does open it, so the checks above can tell.
loaded screenshot --display=text --screenshot="$work/screen.png"
[ "$(cat "$work/screenshot.status")" = 0 ] ||
    fail "screenshot: status $(cat "$work/screenshot.status"): $(cat "$work/screenshot.err")"
grep -q '^libpng16.* opened$' "$work/screenshot.files" || fail "screenshot: libpng was not opened"
if grep -qi 'sdl' "$work/screenshot.files"; then
    fail "screenshot: SDL2 was loaded"
fi

if command -v Xvfb >/dev/null; then
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display_number" \
        >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    extra_cleanup="kill $xvfb_pid 2>/dev/null; wait $xvfb_pid 2>/dev/null"
    for _ in $(seq 100); do
        [ -s "$work/display_number" ] && break
        sleep 0.1
    done
    [ -s "$work/display_number" ] || fail "no X server could be started: $(cat "$work/xvfb.log")"
    DISPLAY=":$(head -n 1 "$work/display_number")" loaded window --display=window
    if grep -q 'built without SDL2' "$work/window.err"; then
        echo "this build has no window: only the runs without one were checked"
    else
        [ "$(cat "$work/window.status")" = 0 ] ||
            fail "window: status $(cat "$work/window.status"): $(cat "$work/window.err")"
        grep -q '^libSDL2.* opened$' "$work/window.files" ||
            fail "window: SDL2 was not opened: $(grep ' opened$' "$work/window.files" | tr '\n' ' ')"
        if grep -q '^libSDL2.* needed$' "$work/window.files"; then
            fail "window: SDL2 is linked at start"
        fi
    fi
fi

finish libraries_loaded
