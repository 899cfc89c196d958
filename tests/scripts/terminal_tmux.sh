#!/usr/bin/env bash
# The text adapter on a real terminal (tmux, under dash, which repairs nothing itself): the
# dialogue in the alternate screen, painted from the console's cells, typed lines edited and
# echoed by the program (typeahead and pastes shown at their own prompts), the one-key final wait,
# the terminal exactly as before afterwards, also after Ctrl-C, Ctrl-D and SIGTERM, and the values
# and result lines left on the normal screen after every way out.
set -u
vellaro=$(realpath "$1")
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 77; }
source "$(dirname "$0")/check_support.bash"
socket="vellaro_terminal_$$"
tmux_() { tmux -L "$socket" "$@"; }
extra_cleanup='tmux_ kill-server 2>/dev/null'

# wait_for TEXT: until the pane shows TEXT (at most 10 s; the pane drops trailing blanks)
wait_for() {
    for _ in $(seq 100); do
        tmux_ capture-pane -p -t session | grep -qF -- "$1" && return 0
        sleep 0.1
    done
    fail "the pane never showed '$1'"
    tmux_ capture-pane -p -t session >&2
    return 1
}
alternate_on() { tmux_ display-message -p -t session '#{alternate_on}'; }

# The program run from the pane's shell by a wrapper that outlives a Ctrl-C (an interactive shell
# would drop the rest of its command line), recording the stty settings around the run, the
# program's pid and status, and anything the program left unread. A third argument sends the
# program's standard output to that file instead of the terminal.
cat >"$work/run_one.sh" <<'WRAPPER'
name=$1
stty -g >"$name.before"
trap : INT
if [ -n "${3-}" ]; then
    sh -c 'echo $$ >"$0.pid"; exec "$1" --display=text' "$name" "$2" >"$3"
else
    sh -c 'echo $$ >"$0.pid"; exec "$1" --display=text' "$name" "$2"
fi
echo $? >"$name.status.tmp"
stty -g >"$name.after"
read -r -t 0.5 -n 16 left
printf %s "$left" >"$name.leftover"
mv "$name.status.tmp" "$name.status"
WRAPPER

# start NAME: until the new run holds the alternate screen. The previous run's values stay on the
# normal screen, so its prompts prove nothing; and a key sent while the shell's line discipline
# still has the terminal is cooked by it (Ctrl-D becomes an end-of-file mark the program never
# sees as a key).
start() {
    tmux_ send-keys -t session "clear; cd '$work' && bash run_one.sh $1 '$vellaro'" Enter
    for _ in $(seq 100); do
        [ "$(alternate_on)" = 1 ] && break
        sleep 0.1
    done
    wait_for "Frequency(MHz) ?" || return 1
}

# check_restored NAME STATUS [TEXT LEFT ON THE NORMAL SCREEN]
check_restored() {
    local name=$1
    wait_file "$work/$name.status" || return 1
    [ "$(cat "$work/$name.status")" = "$2" ] || fail "$name: exit status $(cat "$work/$name.status"), expected $2"
    cmp -s "$work/$name.before" "$work/$name.after" || fail "$name: terminal settings changed"
    [ "$(alternate_on)" = 0 ] || fail "$name: the alternate screen is still shown"
    [ -s "$work/$name.leftover" ] && fail "$name: left unread: $(od -c "$work/$name.leftover")"
    if [ -n "${3-}" ] && ! tmux_ capture-pane -p -t session | grep -qF -- "$3"; then
        fail "$name: '$3' is not left on the normal screen"
        tmux_ capture-pane -p -t session >&2
    fi
}

# check_dialogue NAME: the screen of a complete 14, 50, 200, 5 run, each value after its prompt.
check_dialogue() {
    wait_for "Press any key to exit" || return 1
    local screen
    screen=$(tmux_ capture-pane -p -t session)
    row() { sed -n "$1p" <<<"$screen"; }
    [ "$(row 1)" = "        VELLARO (v3.0)" ] || fail "$1: title row: '$(row 1)'"
    [ "$(row 7)" = "Frequency(MHz) ? 14" ] || fail "$1: frequency row: '$(row 7)'"
    [ "$(row 9)" = "            R1 ? 50" ] || fail "$1: R1 row: '$(row 9)'"
    [ "$(row 11)" = "            R2 ? 200" ] || fail "$1: R2 row: '$(row 11)'"
    [ "$(row 13)" = "             Q ? 5" ] || fail "$1: Q row: '$(row 13)'"
    [ "$(row 18)" = "         L11=0.861u     C11=346.1p     C12=199.1p     (Q=5.03)" ] ||
        fail "$1: network 1 row: '$(row 18)'"
    [ "$(row 24)" = "         C41=131.3p     C42=185.8p     L41=0.455u     (Q=5.00)" ] ||
        fail "$1: network 4 row: '$(row 24)'"
    [ "$(row 29)" = "Press any key to exit" ] || fail "$1: closing row: '$(row 29)'"
    sleep 0.2
}

tmux_ -f /dev/null new-session -d -s session -x 80 -y 30 \
    "env -u DISPLAY -u WAYLAND_DISPLAY PS1='$ ' dash -i" || exit 77
sleep 0.3

# The whole dialogue typed at the keyboard.
if start dialogue; then
    [ "$(alternate_on)" = 1 ] || fail "dialogue: not in the alternate screen"
    for value in 14 50 200 5; do
        tmux_ send-keys -t session "$value" Enter
    done
    if check_dialogue dialogue; then
        # One key, sent as several bytes: all of them belong to the key press.
        tmux_ send-keys -t session Up
        check_restored dialogue 0 "         L11=0.861u     C11=346.1p     C12=199.1p     (Q=5.03)"
        tmux_ capture-pane -p -t session | grep -qF "            R2 ? 200" ||
            fail "dialogue: the values typed are not left on the normal screen"
        # Exactly these lines, then the shell's: no closing prompt, nothing merged or doubled.
        tmux_ capture-pane -p -t session | sed -n 1,10p >"$work/left.txt"
        cat >"$work/left.expected" <<'LEFT'
        VELLARO (v3.0)
Frequency(MHz) ? 14
            R1 ? 50
            R2 ? 200
             Q ? 5
         L11=0.861u     C11=346.1p     C12=199.1p     (Q=5.03)
         C21=85.5p     L21=2.009u     L22=3.501u     (Q=5.07)
         L31=2.842u     C31=69.6p     C32=98.5p     (Q=5.00)
         C41=131.3p     C42=185.8p     L41=0.455u     (Q=5.00)
$
LEFT
        cmp -s "$work/left.txt" "$work/left.expected" ||
            fail "dialogue: the lines left after exit: $(diff "$work/left.expected" "$work/left.txt")"
    fi
fi

# All four values pasted at the first prompt: each echoes only when its own prompt reads it.
if start paste; then
    tmux_ set-buffer -b values $'14\n50\n200\n5\n'
    tmux_ paste-buffer -d -b values -t session
    check_dialogue paste && tmux_ send-keys -t session x
    check_restored paste 0
fi

# Typed ahead before the program has drawn anything: held until the first prompt reads it.
tmux_ send-keys -t session "cd '$work' && bash run_one.sh early '$vellaro'" Enter \
    14 Enter 50 Enter 200 Enter 5 Enter
check_dialogue early && tmux_ send-keys -t session x
check_restored early 0

# An end of input typed ahead with a value, while the shell's terminal still read whole lines:
# the value is taken, then the input ends at the next prompt.
tmux_ send-keys -t session "clear; cd '$work' && bash run_one.sh early_end '$vellaro'" Enter 14 Enter C-d
check_restored early_end 1 "Frequency(MHz) ? 14"
wait_for "vellaro: input ended before all values were given"

# Line editing: Backspace takes back the last typed character and nothing of the prompt on an
# empty line; the bytes of an arrow key are not text.
if start editing; then
    tmux_ send-keys -t session 1 5 BSpace 4 Up Enter
    wait_for "R1 ?" && tmux_ send-keys -t session BSpace BSpace 5 0 Left Enter 200 Enter 5 Enter
    check_dialogue editing && tmux_ send-keys -t session x
    check_restored editing 0
fi

# Ctrl-D at a prompt ends the input: status 1 and the message, on the restored terminal.
if start end_of_input; then
    tmux_ send-keys -t session 14 Enter
    wait_for "R1 ?" && tmux_ send-keys -t session C-d
    check_restored end_of_input 1 "Frequency(MHz) ? 14"
    wait_for "vellaro: input ended before all values were given"
fi

# Standard output to a file, standard input the terminal: the terminal's own line editing and
# echo, no alternate screen, the dialogue in the file.
tmux_ send-keys -t session "clear; cd '$work' && bash run_one.sh to_file '$vellaro' to_file.out" Enter
if wait_file "$work/to_file.pid"; then
    sleep 0.3
    tmux_ send-keys -t session 1 5 BSpace 4 Enter 50 Enter 200 Enter 5 Enter
    for _ in $(seq 100); do
        grep -qF "Press any key to exit" "$work/to_file.out" && break
        sleep 0.1
    done
    sleep 0.2
    tmux_ send-keys -t session x
    check_restored to_file 0
    grep -qF "L11=0.861u     C11=346.1p     C12=199.1p     (Q=5.03)" "$work/to_file.out" ||
        fail "to_file: the results are not in the output file"
fi

# Ctrl-C at a prompt is a break: status 130, terminal restored.
if start interrupt; then
    tmux_ send-keys -t session 14 Enter
    wait_for "R1 ?" && tmux_ send-keys -t session C-c
    check_restored interrupt 130 "Frequency(MHz) ? 14"
fi

# SIGTERM while waiting at a prompt: status 143, terminal restored.
if start terminate; then
    wait_file "$work/terminate.pid" && kill -TERM "$(cat "$work/terminate.pid")"
    check_restored terminate 143
fi

# Ctrl-C at the final wait is an ordinary key: a normal end.
if start final_ctrl_c; then
    tmux_ send-keys -t session 14 Enter 50 Enter 200 Enter 5 Enter
    wait_for "Press any key to exit" && sleep 0.2 && tmux_ send-keys -t session C-c
    check_restored final_ctrl_c 0 "C41=131.3p"
fi

finish terminal_tmux
