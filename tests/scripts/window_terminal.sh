#!/usr/bin/env bash
# The window and the terminal it was started from (Xvfb, tmux, dash): the terminal says in one
# line where to type, keys typed into it meanwhile never reach the shell afterwards, the values
# and result lines are left on it, a paste (Ctrl-V, Shift-Insert, the middle button) types its
# text at the prompt, and a lost connection to the X server ends the run in order with status 6.
source "$(dirname "$0")/window_helpers.bash" "$1"
start_xvfb

tmux_ has-session -t keeper 2>/dev/null || tmux_ -f /dev/null new-session -d -s keeper "sleep 100000"
tmux_ -f /dev/null new-session -d -s shell -x 100 -y 40 "env PS1='$ ' dash -i" || fail "no pane"
sleep 0.3
tmux_ send-keys -t shell "cd '$work' && '$vellaro' --display=window --screenshot=shell.png 2>shell.err; echo ended:\$? >shell.status" Enter
id=$(find_window shell) || finish
for _ in $(seq 50); do
    tmux_ capture-pane -p -t shell | grep -qF 'type there' && break
    sleep 0.1
done
tmux_ capture-pane -p -t shell | grep -qF 'vellaro: the dialogue is in the window "VELLARO (v3.0)"; type there' ||
    fail "the terminal does not say where to type"
# Typed into the wrong place: the terminal, not the window.
tmux_ send-keys -t shell 14 Enter
focus "$id"
wait_for_colour "$id" 272x32+0+192 00AA00 || finish
# A paste: the clipboard holds the three values R1, R2 and Q, one per line.
/usr/bin/python3 "$here/window_clipboard.py" $'50\n200\n5\n' >"$work/clipboard.log" 2>&1 &
clipboard=$!
sleep 0.5
type_text 14
press Return
press ctrl+v
wait_for_colour "$id" 336x32+0+896 AA5500 || fail "the pasted values did not answer R1, R2 and Q"
kill "$clipboard" 2>/dev/null
press space
for _ in $(seq 100); do
    [ -s "$work/shell.status" ] && break
    sleep 0.1
done
[ "$(cat "$work/shell.status")" = ended:0 ] || fail "window run: $(cat "$work/shell.status")"
sleep 0.5
screen=$(tmux_ capture-pane -p -t shell)
grep -qF "not found" <<<"$screen" && fail "a key typed into the terminal ran in the shell: $screen"
grep -qF "         L11=0.861u     C11=346.1p     C12=199.1p     (Q=5.03)" <<<"$screen" ||
    fail "the results are not left on the terminal: $screen"
grep -qF "            R2 ? 200" <<<"$screen" || fail "the pasted R2 is not left on the terminal"
[ -s "$work/shell.err" ] && fail "standard error: $(cat "$work/shell.err")"

# A paste with CR LF line ends (copied from a DOS file): each CR LF is one Enter, so the last
# one answers Q and "Press any key to exit" still waits for its key.
/usr/bin/python3 "$here/window_clipboard.py" $'50\r\n200\r\n5\r\n' >"$work/crlf.log" 2>&1 &
clipboard=$!
sleep 0.5
start_program crlf --display=window
id=$(find_window crlf) || finish
focus "$id"
wait_for_colour "$id" 272x32+0+192 00AA00 || finish
type_text 14
press Return
press ctrl+v
if wait_for_colour "$id" 336x32+0+896 AA5500; then
    sleep 0.5
    [ -s "$work/crlf.status" ] && fail "CR LF paste: a line end counted twice ended the wait"
    press space
    [ "$(wait_status crlf)" = 0 ] || fail "CR LF paste: exit status $(cat "$work/crlf.status")"
else
    fail "the CR LF paste did not answer R1, R2 and Q"
fi
kill "$clipboard" 2>/dev/null
stop_program crlf

# pastes_frequency NAME SELECTION HOW COMMAND...: with the selection holding "14", COMMAND at the
# frequency prompt (HOW, for the message) answers it, so the R1 prompt shows on row 9.
pastes_frequency() {
    local name=$1 selection=$2 how=$3 holder
    shift 3
    /usr/bin/python3 "$here/window_clipboard.py" $'14\n' "$selection" >"$work/$name.log" 2>&1 &
    holder=$!
    sleep 0.5
    start_program "$name" --display=window
    id=$(find_window "$name") || finish
    focus "$id"
    wait_for_colour "$id" 272x32+0+192 00AA00 || finish
    "$@"
    wait_for_colour "$id" 272x32+0+256 00AA00 || fail "$how did not paste the frequency"
    kill "$holder" 2>/dev/null
    stop_program "$name"
}
middle_click() { timeout 10 xdotool mousemove --window "$id" 100 100 click 2; }
# The middle button pastes the primary selection; Shift-Insert the clipboard, as Ctrl-V does.
pastes_frequency middle PRIMARY "the middle button" middle_click
pastes_frequency shift_insert CLIPBOARD "Shift-Insert" press shift+Insert

# The X server goes away while the window waits for a value: status 6, one line, no XIO text.
start_program lost --display=window --screenshot=lost.png
id=$(find_window lost) || finish
wait_for_colour "$id" 272x32+0+192 00AA00 || finish
kill "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null
xvfb_pid=""
[ "$(wait_status lost)" = 6 ] || fail "lost display: exit status $(cat "$work/lost.status"), expected 6"
[ "$(cat "$work/lost.err")" = $'vellaro: the connection to the window\'s display was lost\r' ] ||
    fail "lost display: standard error: $(cat "$work/lost.err")"
[ -s "$work/lost.png" ] || fail "lost display: no screenshot of the screen as it was"
finish
