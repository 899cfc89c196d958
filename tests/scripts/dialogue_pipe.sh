#!/usr/bin/env bash
# The program driven through pipes: exact bytes on standard output and error, and exit statuses.
set -u
vellaro=$1
source "$(dirname "$0")/check_support.bash"

# run NAME EXPECTED_STATUS INPUT [ARGS...]: output in $work/NAME.out and .err
run() {
    local name=$1 expected=$2 input=$3
    shift 3
    printf '%b' "$input" | timeout 10 "$vellaro" "$@" >"$work/$name.out" 2>"$work/$name.err"
    local status=$?
    [ "$status" -eq "$expected" ] || fail "$name: exit status $status, expected $expected"
}

# same_bytes NAME FILE EXPECTED(printf format)
same_bytes() {
    printf "$3" >"$work/$1.expected"
    cmp -s "$2" "$work/$1.expected" || {
        fail "$1: bytes differ"
        diff <(od -c "$work/$1.expected") <(od -c "$2") | head -20 >&2
    }
}

title='        VELLARO (v3.0)\r\n'
frequency='\033[32m\033[7HFrequency(MHz) ? '
r1='\r\n            R1 ? '
r2='\r\n            R2 ? '
reminder='\033[33m\033[13HRemind  R1 < R2\r\n\033[1;32m\033[7H\r\n'
q='\033[0;32m\r\n             Q ? '
results='\033[36m\033[18;10HL11=0.861u     C11=346.1p     C12=199.1p     (Q=5.03)'
results+='\033[20;10HC21=85.5p     L21=2.009u     L22=3.501u     (Q=5.07)'
results+='\033[22;10HL31=2.842u     C31=69.6p     C32=98.5p     (Q=5.00)'
results+='\033[24;10HC41=131.3p     C42=185.8p     L41=0.455u     (Q=5.00)'
closing='\033[33m\033[29HPress any key to exit\r\n\033[0m'
whole="$title$frequency$r1$r2$q$results$closing"
ended='vellaro: input ended before all values were given\r\n'

run plain 0 '14\n50\n200\n5\n\n'
same_bytes plain "$work/plain.out" "$whole"
[ -s "$work/plain.err" ] && fail "plain: something on standard error"

run refused 0 '14\n50\n50\n50\n200\n5\n\n'
same_bytes refused "$work/refused.out" "$title$frequency$r1$r2$reminder$r1$r2$q$results$closing"

for typed in '14\n50 200\n5\n\n' '\n14\n\n50\n\n200\n5\n\n' 'abc\n14\n50\nR2\n200\n5\n\n' \
    '14\n50\n200\n5'; do
    run variant 0 "$typed"
    same_bytes "variant $typed" "$work/variant.out" "$whole"
done

run early 1 '14\n50\n'
same_bytes early "$work/early.out" "$title$frequency$r1$r2"
same_bytes early-message "$work/early.err" "$ended"

run nothing 1 ''
same_bytes nothing "$work/nothing.out" "$title$frequency"
same_bytes nothing-message "$work/nothing.err" "$ended"

run nan 3 '14\n+NAN\n200\n'
same_bytes nan "$work/nan.out" "$title$frequency$r1$r2"
same_bytes nan-message "$work/nan.err" 'Floating point error: Domain.\r\nAbnormal program termination\r\n'

# The values of the dialogue's options, in both forms GNU tools take.
run display-as-next-word 0 '14\n50\n200\n5\n\n' --display text
same_bytes display-as-next-word "$work/display-as-next-word.out" "$whole"
run screenshot-as-next-word 0 '14\n50\n200\n5\n\n' --disp=text --screenshot "$work/next.png"
[ -s "$work/next.png" ] || fail "--screenshot FILE: no screenshot written"

# No window can open without a display: the graphics error and nothing of the dialogue.
printf '14\n50\n200\n5\n\n' | env -u DISPLAY -u WAYLAND_DISPLAY timeout 10 "$vellaro" \
    --display=window >"$work/window.out" 2>"$work/window.err"
status=$?
[ "$status" -eq 255 ] || fail "window without a display: exit status $status, expected 255"
same_bytes window "$work/window.out" "\r\nBGI Error: Graphics not initialized (use 'initgraph')\r\n\r\n"

# Without a display the automatic choice is the text adapter.
printf '14\n50\n200\n5\n\n' | env -u DISPLAY -u WAYLAND_DISPLAY timeout 10 "$vellaro" \
    >"$work/auto.out" 2>/dev/null || fail "automatic display without a display did not end with 0"
same_bytes auto "$work/auto.out" "$whole"

# --display=plain: the same dialogue as plain lines, no escape sequence, the values after their
# prompts, the reminder on a line of its own.
run display_plain 0 '14\n50\n50\n50\n200\n5\n\n' --display=plain
same_bytes display_plain "$work/display_plain.out" "        VELLARO (v3.0)\r\nFrequency(MHz) ? 14\r\n            R1 ? 50\r\n            R2 ? 50\r\nRemind  R1 < R2\r\n            R1 ? 50\r\n            R2 ? 200\r\n             Q ? 5\r\nL11=0.861u     C11=346.1p     C12=199.1p     (Q=5.03)\r\nC21=85.5p     L21=2.009u     L22=3.501u     (Q=5.07)\r\nL31=2.842u     C31=69.6p     C32=98.5p     (Q=5.00)\r\nC41=131.3p     C42=185.8p     L41=0.455u     (Q=5.00)\r\nPress any key to exit\r\n"

# A screenshot that cannot be written (a device that refuses it) does not pass for a successful
# run; one into a directory that does not exist is refused before the dialogue (output_streams.sh).
run screenshot-refused 4 '14\n50\n200\n5\n\n' --display=text --screenshot=/dev/full
grep -q 'cannot write the screenshot /dev/full: No space left on device' \
    "$work/screenshot-refused.err" || fail "screenshot failure not reported"

finish dialogue_pipe
