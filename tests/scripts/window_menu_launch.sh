#!/usr/bin/env bash
# A launch from the desktop menu: the desktop entry's own Exec line, no terminal anywhere,
# standard input and output on /dev/null. The window is the keyboard: the whole dialogue is typed
# into it and a key ends the run with status 0. Without --input=window such a launch ends at once.
source "$(dirname "$0")/window_helpers.bash" "$1"
start_xvfb

entry=$(cd "$here/../.." && pwd)/packaging/vellaro.desktop
exec_line=$(sed -n 's/^Exec=//p' "$entry")
read -ra command <<<"$exec_line"
[ "${command[0]}" = vellaro ] || fail "the entry's Exec does not start vellaro: $exec_line"
command[0]=$vellaro

# launch NAME ARGS...: the program in its own session (no controlling terminal), in the
# background; NAME.status at its end, standard error in NAME.err.
launch() {
    local name=$1
    shift
    (
        setsid "$@" </dev/null >/dev/null 2>"$work/$name.err"
        echo $? >"$work/$name.status.tmp" && mv "$work/$name.status.tmp" "$work/$name.status"
    ) &
}

# Without the window as keyboard, standard input is /dev/null: input ends before any value.
launch plain "$vellaro" --display=window
[ "$(wait_status plain)" = 1 ] || fail "without --input=window: status $(cat "$work/plain.status")"
window_gone || fail "without --input=window: a window stayed open"

launch menu "${command[@]}"
id=$(find_window menu) || finish
focus "$id"
wait_for_colour "$id" 272x32+0+192 00AA00 || finish # "Frequency(MHz) ? " on row 7
for value in 14 50 200 5; do
    type_text "$value"
    press Return
done
wait_for_colour "$id" 336x32+0+896 AA5500 || finish # "Press any key to exit" on row 29
capture "$id" "$work/final.ppm"
region_has_colour "$work/final.ppm" 832x32+144+544 00AAAA || fail "no result line on row 18"
press space
[ "$(wait_status menu)" = 0 ] || fail "menu launch: exit status $(cat "$work/menu.status")"
window_gone || fail "menu launch: the window is still open after the key"
[ -s "$work/menu.err" ] && fail "menu launch: standard error $(cat "$work/menu.err")"
finish
