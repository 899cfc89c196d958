#!/usr/bin/env bash
# The ways a window run ends besides a key: the close button or Ctrl-C at a prompt, and the close
# button or Ctrl-C at the final wait, each with its exit status and the window gone.
source "$(dirname "$0")/window_helpers.bash" "$1"
start_xvfb

# at_prompt NAME: started and answered up to the R1 prompt; the window id on stdout.
at_prompt() {
    start_program "$1" --display=window
    local id
    id=$(find_window "$1") || return 1
    focus "$id"
    wait_for_colour "$id" 272x32+0+192 00AA00 || return 1 # "Frequency(MHz) ? " on row 7
    type_text 14
    press Return
    wait_for_colour "$id" 80x32+192+256 00AA00 || return 1 # "R1 ? " on row 9
    echo "$id"
}

# at_final_wait NAME: the whole dialogue answered; the window id on stdout.
at_final_wait() {
    local id
    id=$(at_prompt "$1") || return 1
    for value in 50 200 5; do
        type_text "$value"
        press Return
    done
    wait_for_colour "$id" 336x32+0+896 AA5500 || return 1 # "Press any key to exit"
    echo "$id"
}

# expect_end NAME STATUS: the exit status, and no window left.
expect_end() {
    local status
    status=$(wait_status "$1")
    [ "$status" = "$2" ] || fail "$1: exit status $status, expected $2; stderr: $(cat "$work/$1.err")"
    window_gone || fail "$1: the window is still open"
}

if id=$(at_prompt close_at_prompt); then
    press_close_button "$id" || fail "close_at_prompt: the run ended before the close button"
    expect_end close_at_prompt 1
    grep -qF "vellaro: input ended before all values were given" "$work/close_at_prompt.err" ||
        fail "close_at_prompt: standard error: $(cat "$work/close_at_prompt.err")"
else
    fail "close_at_prompt: the run never reached the prompt"
fi
stop_program close_at_prompt

if id=$(at_prompt break_at_prompt); then
    type_text 5
    press ctrl+c
    expect_end break_at_prompt 130
    [ -s "$work/break_at_prompt.err" ] &&
        fail "break_at_prompt: standard error: $(cat "$work/break_at_prompt.err")"
else
    fail "break_at_prompt: the run never reached the prompt"
fi
stop_program break_at_prompt

if id=$(at_final_wait close_at_final_wait); then
    press_close_button "$id" || fail "close_at_final_wait: the run ended before the close button"
    expect_end close_at_final_wait 0
else
    fail "close_at_final_wait: the run never reached the final wait"
fi
stop_program close_at_final_wait

if id=$(at_final_wait break_at_final_wait); then
    press ctrl+c
    expect_end break_at_final_wait 0
else
    fail "break_at_final_wait: the run never reached the final wait"
fi
stop_program break_at_final_wait
finish
