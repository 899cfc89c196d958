#!/usr/bin/env bash
# A terminal's life around the program (tmux, under dash, which repairs nothing itself): any size
# with the notice while it is too small, resizes, Ctrl-Z and fg, SIGQUIT and SIGHUP, the final
# wait that any key ends, line editing with Tab, Ctrl-U, Ctrl-W and the terminal's own erase and
# kill keys, bracketed paste, Ctrl-C under setsid, TERM=dumb and --display=plain with values
# typed ahead or sent to a file, and the numbers left on the normal screen after a fault, after
# `vellaro < file` and after "Remind R1 < R2".
# `stty -g` of the pane is the same before, while stopped and after.
set -u
vellaro=$(realpath "$1")
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 77; }
command -v dash >/dev/null || { echo "dash is not installed"; exit 77; }
source "$(dirname "$0")/check_support.bash"
socket="vellaro_life_$$"
tmux_() { tmux -L "$socket" "$@"; }
extra_cleanup='tmux_ kill-server 2>/dev/null'
notice="vellaro needs a terminal"

# pane SESSION: what the pane shows
pane() { tmux_ capture-pane -p -t "$1"; }
# wait_for SESSION TEXT: until the pane shows TEXT (at most 10 s)
wait_for() {
    for _ in $(seq 100); do
        pane "$1" | grep -qF -- "$2" && return 0
        sleep 0.1
    done
    fail "$1: the pane never showed '$2'"
    pane "$1" >&2
    return 1
}
# wait_stopped NAME: until the program of run NAME is stopped (its pid from the wrapper)
wait_stopped() {
    local program
    wait_file "$work/$1.pid" || return 1
    program=$(cat "$work/$1.pid")
    for _ in $(seq 100); do
        case $(ps -o stat= -p "$program") in T*) return 0 ;; esac
        sleep 0.1
    done
    fail "$1: the program never stopped"
    return 1
}
alternate_on() { tmux_ display-message -p -t "$1" '#{alternate_on}'; }
# wait_row SESSION ROW TEXT: until that row of the pane reads TEXT exactly (at most 10 s)
wait_row() {
    for _ in $(seq 100); do
        [ "$(pane "$1" | sed -n "$2p")" = "$3" ] && return 0
        sleep 0.1
    done
    fail "$1: row $2 is '$(pane "$1" | sed -n "$2p")', expected '$3'"
    return 1
}

# The program run by a wrapper that records the terminal's settings before and after, its pid and
# its status. Extra arguments go to the program.
cat >"$work/run_one.sh" <<'WRAPPER'
name=$1
program=$2
shift 2
stty -g >"$name.before"
trap : INT QUIT
sh -c 'echo $$ >"$0.pid"; exec "$@"' "$name" "$program" "$@"
echo $? >"$name.status.tmp"
stty -g >"$name.after"
mv "$name.status.tmp" "$name.status"
WRAPPER

# session NAME COLUMNS ROWS [ENV...]: a pane of that size running dash
session() {
    local name=$1 columns=$2 rows=$3
    shift 3
    tmux_ -f /dev/null new-session -d -s "$name" -x "$columns" -y "$rows" \
        "env -u DISPLAY -u WAYLAND_DISPLAY PS1='$ ' $* dash -i" || exit 77
    sleep 0.3
}
# run SESSION NAME [ARGS...]: the wrapper started from the pane's shell
run() {
    local where=$1 name=$2
    shift 2
    tmux_ send-keys -t "$where" "cd '$work' && bash run_one.sh $name '$vellaro' $*" Enter
}
# finished NAME STATUS: the status, and the terminal's settings as before
finished() {
    wait_file "$work/$1.status" || return 1
    [ "$(cat "$work/$1.status")" = "$2" ] || fail "$1: exit status $(cat "$work/$1.status"), expected $2"
    cmp -s "$work/$1.before" "$work/$1.after" || fail "$1: terminal settings changed"
}
# type_values SESSION: the four values, each with Enter
type_values() { tmux_ send-keys -t "$1" 14 Enter 50 Enter 200 Enter 5 Enter; }
results=("L11=0.861u     C11=346.1p     C12=199.1p     (Q=5.03)"
    "C21=85.5p     L21=2.009u     L22=3.501u     (Q=5.07)"
    "L31=2.842u     C31=69.6p     C32=98.5p     (Q=5.00)"
    "C41=131.3p     C42=185.8p     L41=0.455u     (Q=5.00)")
# results_once SESSION WHAT: each result line on its own row, exactly once
results_once() {
    local screen row
    screen=$(pane "$1")
    for row in 0 1 2 3; do
        [ "$(grep -cF -- "${results[$row]}" <<<"$screen")" = 1 ] ||
            fail "$1, $2: '${results[$row]}' is not shown exactly once"
        [ "$(sed -n "$((18 + 2 * row))p" <<<"$screen")" = "         ${results[$row]}" ] ||
            fail "$1, $2: row $((18 + 2 * row)): '$(sed -n "$((18 + 2 * row))p" <<<"$screen")'"
    done
}

# Small terminals, one row or one column short included, show the notice (typing goes on
# meanwhile), the console once enlarged; a large one shows the console at once.
for size in "80 24" "80 25" "40 20" "80 29" "79 30" "120 40"; do
    read -r columns rows <<<"$size"
    name="size_${columns}x$rows"
    session "$name" "$columns" "$rows"
    run "$name" "$name" --display=text
    if [ "$rows" -lt 30 ] || [ "$columns" -lt 80 ]; then
        wait_for "$name" "$notice" || continue
        type_values "$name"
        sleep 0.5
        pane "$name" | grep -qF "L11=" && fail "$name: results shown in a terminal too small"
        tmux_ resize-window -t "$name" -x 80 -y 30
    else
        wait_for "$name" "Frequency(MHz) ?" || continue
        type_values "$name"
    fi
    wait_for "$name" "Press any key to exit" || continue
    results_once "$name" "once large enough"
    [ "$(pane "$name" | sed -n 13p)" = "             Q ? 5" ] || fail "$name: Q row: $(pane "$name" | sed -n 13p)"
    pane "$name" | grep -qF "$notice" && fail "$name: the notice is still shown"
    tmux_ send-keys -t "$name" x
    finished "$name" 0
    wait_for "$name" "${results[3]}"
done

# Resized mid-dialogue, smaller and back: what was typed stays, nothing merged.
session resize 80 30
run resize resize --display=text
if wait_for resize "Frequency(MHz) ?"; then
    tmux_ send-keys -t resize 14 Enter 5
    wait_row resize 9 "            R1 ? 5"
    tmux_ resize-window -t resize -x 100 -y 35
    sleep 0.3
    wait_row resize 9 "            R1 ? 5"
    tmux_ resize-window -t resize -x 60 -y 20
    wait_for resize "$notice"
    tmux_ send-keys -t resize 0 Enter 200 Enter
    tmux_ resize-window -t resize -x 80 -y 30
    wait_for resize "R2 ? 200"
    wait_row resize 9 "            R1 ? 50"
    tmux_ send-keys -t resize 5 Enter
    wait_for resize "Press any key to exit" && tmux_ send-keys -t resize x
    finished resize 0
fi

# stopped_at_r1 NAME: a run started in its own session, 14 typed, waiting at the R1 prompt
stopped_at_r1() {
    session "$1" 80 30
    run "$1" "$1" --display=text
    wait_for "$1" "Frequency(MHz) ?" && wait_file "$work/$1.pid" || return 1
    tmux_ send-keys -t "$1" 14 Enter
    wait_for "$1" "R1 ?"
}
# given_back NAME WHEN: the terminal as the shell had it: the normal screen, the shell's settings
given_back() {
    [ "$(alternate_on "$1")" = 0 ] || fail "$1: the alternate screen is shown $2"
    tmux_ send-keys -t "$1" "stty -g >'$work/$1.stopped'" Enter
    wait_file "$work/$1.stopped"
    cmp -s "$work/$1.before" "$work/$1.stopped" || fail "$1: terminal settings $2 differ from the shell's"
}
# goes_on_after_fg NAME: fg takes the terminal again (the values stay on the normal screen while
# stopped, so only the alternate screen says so), the prompt is repainted and the dialogue ends.
goes_on_after_fg() {
    tmux_ send-keys -t "$1" fg Enter
    for _ in $(seq 100); do
        [ "$(alternate_on "$1")" = 1 ] && break
        sleep 0.1
    done
    [ "$(alternate_on "$1")" = 1 ] || fail "$1: not back in the alternate screen after fg"
    wait_for "$1" "Frequency(MHz) ? 14"
    tmux_ send-keys -t "$1" 50 Enter 200 Enter 5 Enter
    wait_for "$1" "Press any key to exit" && results_once "$1" "after fg"
}

# Ctrl-Z at a prompt: the terminal as the shell had it while stopped; fg repaints and goes on.
if stopped_at_r1 suspend; then
    tmux_ send-keys -t suspend C-z
    # The wrapper stops at once and the shell takes the terminal; the program may still be giving
    # it back, and the shell's "Stopped" may have gone to the alternate screen just before.
    wait_stopped suspend
    given_back suspend "while stopped"
    goes_on_after_fg suspend
    # At the final wait Ctrl-Z is a key like any other.
    tmux_ send-keys -t suspend C-z
    finished suspend 0
fi

# Ctrl-Z reaching the program after the shell has the terminal again, as when vellaro runs inside
# a script that stopped first: it still gives the terminal back and stops, and fg goes on.
if stopped_at_r1 late_stop; then
    program=$(cat "$work/late_stop.pid")
    kill -STOP "$(ps -o ppid= -p "$program" | tr -d ' ')"
    wait_for late_stop "Stopped"
    kill -TSTP "$program"
    wait_stopped late_stop
    given_back late_stop "while stopped"
    goes_on_after_fg late_stop
    tmux_ send-keys -t late_stop x
    finished late_stop 0
fi

# Ctrl-Z, then bg: the terminal stays the shell's (normal screen, its mode) and the program stops
# as a background job that wants its terminal; fg takes it again and the dialogue goes on.
if stopped_at_r1 background; then
    tmux_ send-keys -t background C-z
    wait_stopped background
    tmux_ send-keys -t background clear Enter bg Enter
    sleep 0.5
    wait_stopped background
    given_back background "after bg"
    pane background | grep -qF "R1 ?" && fail "background: the program painted over the shell"
    goes_on_after_fg background
    tmux_ send-keys -t background x
    finished background 0
fi

# Signals at a prompt: Ctrl-\ (SIGQUIT) and SIGHUP restore the terminal and end by the signal.
session signals 80 30
for case in "quit:131" "hangup:129" "final_quit:0"; do
    IFS=: read -r name wanted <<<"$case"
    run signals "$name" --display=text
    wait_for signals "Frequency(MHz) ?" || continue
    case $name in
    quit) tmux_ send-keys -t signals 14 Enter && wait_for signals "R1 ?" && tmux_ send-keys -t signals 'C-\' ;;
    hangup) wait_file "$work/hangup.pid" && kill -HUP "$(cat "$work/hangup.pid")" ;;
    final_quit) type_values signals && wait_for signals "Press any key" && tmux_ send-keys -t signals 'C-\' ;;
    esac
    finished "$name" "$wanted"
    [ "$(alternate_on signals)" = 0 ] || fail "$name: the alternate screen is still shown"
    [ "$name" = quit ] && wait_for signals "Frequency(MHz) ? 14"
    tmux_ send-keys -t signals clear Enter
    sleep 0.3
done

# Line editing: Tab separates as in a pipe, Ctrl-U takes the line, Ctrl-W the last word, and the
# terminal's own erase character (here '#') takes a character.
session editing 80 30
tmux_ send-keys -t editing "stty erase '#'" Enter
run editing editing --display=text
if wait_for editing "Frequency(MHz) ?"; then
    tmux_ send-keys -t editing 99 C-u 14 Enter
    tmux_ send-keys -t editing -l $'50\t200'
    tmux_ send-keys -t editing Enter
    wait_for editing "Q ?"
    tmux_ send-keys -t editing 5 " 77" C-w "6#" Enter
    wait_for editing "Press any key to exit"
    screen=$(pane editing)
    [ "$(sed -n 7p <<<"$screen")" = "Frequency(MHz) ? 14" ] || fail "editing: F row: $(sed -n 7p <<<"$screen")"
    [ "$(sed -n 9p <<<"$screen")" = "            R1 ? 50 200" ] || fail "editing: R1 row: $(sed -n 9p <<<"$screen")"
    # R1 and R2 from one line: the R2 prompt is written without a wait, Q comes a row higher.
    [ "$(sed -n 12p <<<"$screen")" = "             Q ? 5" ] || fail "editing: Q row: $(sed -n 12p <<<"$screen")"
    results_once editing "values 14, 50<Tab>200, 5"
    tmux_ send-keys -t editing x
    finished editing 0
fi

# TERM=dumb: plain lines, no escape sequence at all.
session dumb 80 30 TERM=dumb
run dumb dumb --display=text
if wait_for dumb "Frequency(MHz) ?"; then
    # The terminal echoes as the keys come: each value typed after its own prompt.
    tmux_ send-keys -t dumb 14 Enter
    wait_for dumb "R1 ?" && tmux_ send-keys -t dumb 50 Enter
    wait_for dumb "R2 ?" && tmux_ send-keys -t dumb 200 Enter
    wait_for dumb "Q ?" && tmux_ send-keys -t dumb 5 Enter
    wait_for dumb "Press any key to exit" && tmux_ send-keys -t dumb x
    finished dumb 0
    screen=$(pane dumb)
    grep -qx "Frequency(MHz) ? 14" <<<"$screen" || fail "dumb: no plain frequency line"
    grep -qx "            R2 ? 200" <<<"$screen" || fail "dumb: no plain R2 line"
    grep -qxF "${results[0]}" <<<"$screen" || fail "dumb: no plain first result line"
    [ "$(alternate_on dumb)" = 0 ] || fail "dumb: the alternate screen was used"
fi
TERM=dumb script -qc "printf '14\n50\n200\n5\n\n' | '$vellaro' --display=text" /dev/null >"$work/dumb.typescript" 2>&1
grep -q $'\033' "$work/dumb.typescript" && fail "dumb: an escape sequence reached the terminal"

# Plain lines on a terminal (TERM=dumb, --display=plain): values pasted at the first prompt each
# answer their own prompt, one under another; to a file, the values are in it beside the prompts.
session plain_paste 80 30 TERM=dumb
run plain_paste plain_paste --display=text
if wait_for plain_paste "Frequency(MHz) ?"; then
    tmux_ set-buffer -b values $'14\n50\n200\n5\n'
    tmux_ paste-buffer -d -b values -t plain_paste
    wait_for plain_paste "Press any key to exit" && tmux_ send-keys -t plain_paste x
    finished plain_paste 0
    screen=$(pane plain_paste)
    for line in "Frequency(MHz) ? 14" "            R1 ? 50" "            R2 ? 200" "             Q ? 5" \
        "${results[0]}"; do
        grep -qxF -- "$line" <<<"$screen" || fail "plain_paste: no line '$line': $screen"
    done
fi
session plain_file 80 30
run plain_file plain_file --display=plain ">plain_file.out"
if wait_file "$work/plain_file.pid"; then
    sleep 0.3
    type_values plain_file
    for _ in $(seq 100); do
        grep -qF "Press any key to exit" "$work/plain_file.out" && break
        sleep 0.1
    done
    tmux_ send-keys -t plain_file x
    finished plain_file 0
    for line in "Frequency(MHz) ? 14" "            R1 ? 50" "             Q ? 5"; do
        grep -qxF -- "$line"$'\r' "$work/plain_file.out" || fail "plain_file: no line '$line': $(cat -A "$work/plain_file.out")"
    done
fi

# The terminal's own kill key, a printable one (stty kill @), takes the typed line.
session kill_at 80 30
tmux_ send-keys -t kill_at "stty kill @" Enter
run kill_at kill_at --display=text
if wait_for kill_at "Frequency(MHz) ?"; then
    tmux_ send-keys -t kill_at 99@14 Enter
    wait_for kill_at "R1 ?"
    [ "$(pane kill_at | sed -n 7p)" = "Frequency(MHz) ? 14" ] || fail "kill_at: F row: $(pane kill_at | sed -n 7p)"
    tmux_ send-keys -t kill_at C-c
    finished kill_at 130
fi

# Bracketed paste, on before the run as a shell may leave it: the pasted values answer their
# prompts and the paste's end marker is no key, so the final wait goes on until a key.
session bracketed 80 30 TERM=tmux-256color
tmux_ send-keys -t bracketed "printf '\\033[?2004h'" Enter
run bracketed bracketed --display=text
if wait_for bracketed "Frequency(MHz) ?"; then
    tmux_ set-buffer -b values $'14\n50\n200\n5\n'
    tmux_ paste-buffer -p -d -b values -t bracketed
    wait_for bracketed "Press any key to exit" && results_once bracketed "pasted"
    sleep 0.5
    [ -e "$work/bracketed.status" ] && fail "bracketed: the end of the paste ended the final wait"
    tmux_ send-keys -t bracketed x
    finished bracketed 0
fi

# Under setsid the terminal is not the program's controlling one: Ctrl-C reaches it as a byte and
# is a break, and the terminal is given back before setsid's status is seen.
session detached 80 30
tmux_ send-keys -t detached "cd '$work' && bash run_one.sh detached setsid -w '$vellaro' --display=text" Enter
if wait_for detached "Frequency(MHz) ?"; then
    tmux_ send-keys -t detached 14 Enter
    wait_for detached "R1 ?" && tmux_ send-keys -t detached C-c
    finished detached 130
fi

# R1 typed again after "Remind R1 < R2", shorter than before: the screen keeps the old value's
# last digit, as the original draws it; the lines left afterwards say what was used.
session reminded 80 30
run reminded reminded --display=text
if wait_for reminded "Frequency(MHz) ?"; then
    tmux_ send-keys -t reminded 14 Enter 500 Enter 200 Enter 50 Enter 200 Enter 5 Enter
    wait_for reminded "Press any key to exit"
    [ "$(pane reminded | sed -n 9p)" = "            R1 ? 500" ] || fail "reminded: R1 row on the screen: $(pane reminded | sed -n 9p)"
    tmux_ send-keys -t reminded x
    finished reminded 0
    wait_for reminded "${results[3]}"
    pane reminded | grep -qx "            R1 ? 50" || fail "reminded: the R1 used is not left: $(pane reminded)"
fi

# A terminal with cursor addressing but no alternate screen (vt100): the full screen on the normal
# screen, and it stays there.
session vt100 80 30 TERM=vt100
run vt100 vt100 --display=text
if wait_for vt100 "Frequency(MHz) ?"; then
    [ "$(alternate_on vt100)" = 0 ] || fail "vt100: an alternate screen was used"
    type_values vt100
    wait_for vt100 "Press any key to exit" && results_once vt100 "on the normal screen"
    tmux_ send-keys -t vt100 x
    finished vt100 0
    [ "$(pane vt100 | grep -cF "${results[0]}")" = 1 ] || fail "vt100: the results did not stay once"
fi

# After a fault and after `vellaro < file` the lines printed stay on the normal screen.
session leftover 80 30
printf '14\n50\n200\n0\n' >"$work/faulting.txt"
printf '14\n50\n200\n5\n' >"$work/values.txt"
run leftover fault --display=text "<faulting.txt"
finished fault 3
wait_for leftover "through C31"
wait_for leftover "Floating point error: Divide by 0."
tmux_ send-keys -t leftover clear Enter
run leftover from_file --display=text "<values.txt"
finished from_file 0
wait_for leftover "${results[3]}"

finish terminal_life
