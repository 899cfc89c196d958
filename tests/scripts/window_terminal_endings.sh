#!/usr/bin/env bash
# A window run started from a terminal ends in order on every way out besides its own keys (Xvfb
# with a window manager, tmux, dash): the window destroyed by another program, SIGTERM, SIGHUP,
# Ctrl-C in the terminal, a run in the background (`&`, or Ctrl-Z then bg), the X server gone.
# Each leaves its exit status, no library text on standard error, the screenshot, the values and
# result lines on the terminal, and a line typed into the terminal meanwhile never runs in the
# shell; none stops.
source "$(dirname "$0")/window_helpers.bash" "$1"
command -v matchbox-window-manager >/dev/null || { echo "matchbox-window-manager is not installed"; exit 77; }
command -v dash >/dev/null || { echo "dash is not installed"; exit 77; }
start_xvfb
matchbox-window-manager -use_titlebar no >"$work/wm.log" 2>&1 &
wm_pid=$!
extra_cleanup() { kill "$wm_pid" 2>/dev/null; }
trap 'extra_cleanup; cleanup' EXIT

# The program run by a wrapper that outlives a Ctrl-C, recording its pid and its status.
cat >"$work/run_one.sh" <<'WRAPPER'
name=$1
shift
trap : INT
sh -c 'echo $$ >"$0.pid"; exec "$@"' "$name" "$@" 2>"$name.err"
echo $? >"$name.status.tmp"
mv "$name.status.tmp" "$name.status"
WRAPPER

tmux_ has-session -t keeper 2>/dev/null || tmux_ -f /dev/null new-session -d -s keeper "sleep 100000"

# shell NAME: a dash pane of its own
shell() {
    tmux_ -f /dev/null new-session -d -s "$1" -x 100 -y 40 "env PS1='$ ' dash -i" || fail "$1: no pane"
    sleep 0.3
}
# run NAME [&]: the program from the pane's shell, in the background with '&'
run() {
    tmux_ send-keys -t "$1" "cd '$work' && bash run_one.sh $1 '$vellaro' --display=window --screenshot=$1.png ${2-}" Enter
}
# shown_at WxH+X+Y: the region of the picture at scale 2 (1280 x 960) in the window, which the
# window manager has made as large as the screen: the picture is centred in it
shown_at() {
    local width height
    eval "$(xdotool getwindowgeometry --shell "$id" | grep -E '^(WIDTH|HEIGHT)=')"
    width=$WIDTH height=$HEIGHT
    IFS='x+' read -r w h x y <<<"$1"
    echo "${w}x$h+$((x + (width - 1280) / 2))+$((y + (height - 960) / 2))"
}
# at_prompt NAME: the window shows the frequency prompt, 14 is typed there and R1 asked
at_prompt() {
    id=$(find_window "$1") || return 1
    focus "$id"
    sleep 0.3 # the window manager has sized it
    wait_for_colour "$id" "$(shown_at 272x32+0+192)" 00AA00 || return 1
    type_text 14
    press Return
    wait_for_colour "$id" "$(shown_at 80x32+192+256)" 00AA00
}
# typed_into_terminal NAME: a command typed into the terminal instead of the window
typed_into_terminal() { tmux_ send-keys -t "$1" "touch ran_$1" Enter; }

# ended_in_order NAME STATUS ERROR: the status, the standard error, the screenshot, the lines
# left on the terminal, the typed command thrown away, no window left
ended_in_order() {
    local name=$1 status screen
    status=$(wait_status "$name")
    [ "$status" = "$2" ] || fail "$name: exit status $status, expected $2 (stopped: $(ps -o stat= -p "$(cat "$work/$name.pid")"))"
    [ "$(cat "$work/$name.err")" = "$3" ] || fail "$name: standard error: $(cat "$work/$name.err")"
    [ -s "$work/$name.png" ] || fail "$name: no screenshot"
    sleep 0.3
    screen=$(tmux_ capture-pane -p -t "$name")
    grep -qx "Frequency(MHz) ? 14" <<<"$screen" || fail "$name: the values are not left on the terminal: $screen"
    [ -e "$work/ran_$name" ] && fail "$name: a line typed into the terminal ran in the shell"
    window_gone || fail "$name: the window is still open"
}

input_ended=$'vellaro: input ended before all values were given\r'
# name|how it ends|status|standard error
cases=(
    "destroyed|xdotool windowclose|1|$input_ended"
    "terminated|kill -TERM|143|"
    "hung_up|kill -HUP|129|"
    "interrupted|Ctrl-C in the terminal|130|"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r name how status error <<<"$entry"
    shell "$name"
    run "$name"
    at_prompt "$name" || { fail "$name: the run never reached the R1 prompt"; continue; }
    typed_into_terminal "$name"
    sleep 0.3
    case $how in
    xdotool*) xdotool windowclose "$id" ;;
    kill*) $how "$(cat "$work/$name.pid")" ;;
    Ctrl-C*) tmux_ send-keys -t "$name" C-c ;;
    esac
    ended_in_order "$name" "$status" "$error"
done

# In the background from the start, and stopped with Ctrl-Z then continued with bg: the end
# (the close button at the R1 prompt) must not stop the program for touching the terminal.
shell background
run background '&'
if at_prompt background; then
    press_close_button "$id"
    ended_in_order background 1 "$input_ended"
fi
shell resumed
run resumed
if at_prompt resumed; then
    tmux_ send-keys -t resumed C-z
    sleep 0.5
    tmux_ send-keys -t resumed bg Enter
    sleep 0.5
    press_close_button "$id"
    ended_in_order resumed 1 "$input_ended"
fi

# Last, as it takes the X server with it: the display lost leaves the same record behind.
shell lost
run lost
if at_prompt lost; then
    typed_into_terminal lost
    sleep 0.3
    kill "$xvfb_pid"
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
    ended_in_order lost 6 $'vellaro: the connection to the window\'s display was lost\r'
fi
finish
