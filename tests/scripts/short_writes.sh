#!/usr/bin/env bash
# Every write taken 7 bytes at a time (a preloaded write(2), as a pipe or a terminal may take
# them): the dialogue, the fault lines, the report, the usage text and the screenshot come out
# byte for byte as when each write is taken whole.
set -u
vellaro=$1
source "$(dirname "$0")/check_support.bash"
shim=${VELLARO_SHORT_WRITES:?}
export -n DISPLAY WAYLAND_DISPLAY
unset DISPLAY WAYLAND_DISPLAY
# The sanitizers' runtime would insist on being preloaded first; the shim only wraps write.
short=(env LD_PRELOAD="$shim" ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0")

# The shim itself: a write of 10 bytes takes 7.
taken=$("${short[@]}" python3 -c 'import os, sys; print(os.write(2, b"0123456789"), end="")' 2>/dev/null)
[ "$taken" = 7 ] || fail "the shim let a write take $taken bytes, not 7"

# compare NAME INPUT ARGS...: whole and short writes give the same output, errors and status.
compare() {
    local name=$1 input=$2
    shift 2
    printf "$input" | "$vellaro" "$@" >"$work/$name.whole" 2>"$work/$name.whole.err"
    local whole=$?
    printf "$input" | "${short[@]}" "$vellaro" "$@" >"$work/$name.short" 2>"$work/$name.short.err"
    local short_status=$?
    [ "$short_status" = "$whole" ] || fail "$name: status $short_status with short writes, $whole whole"
    cmp -s "$work/$name.whole" "$work/$name.short" ||
        fail "$name: standard output differs: $(cmp "$work/$name.whole" "$work/$name.short" 2>&1)"
    cmp -s "$work/$name.whole.err" "$work/$name.short.err" ||
        fail "$name: standard error differs: $(od -c "$work/$name.short.err" | head -3)"
    [ -s "$work/$name.whole" ] || [ -s "$work/$name.whole.err" ] || fail "$name: no output at all"
}
compare dialogue '14\n50\n200\n5\n\n' --display=text --screenshot="$work/short.png"
mv "$work/short.png" "$work/short_writes.png"
"$vellaro" --display=text --screenshot="$work/whole.png" <<<$'14\n50\n200\n5\n' >/dev/null
cmp -s "$work/whole.png" "$work/short_writes.png" || fail "the screenshot differs with short writes"
compare fault '0\n50\n200\n5\n' --display=text
compare report '' --report 14 50 200 5 --series=E12 --json
compare help '' --help
grep -q 'L11=0.861u' "$work/dialogue.whole" || fail "dialogue: no result line"

finish short_writes
