#!/usr/bin/env bash
# The command line as GNU tools have it: exact error lines and statuses, help, version.
set -u
vellaro=$1
source "$(dirname "$0")/check_support.bash"

try_help="Try 'vellaro --help' for more information."

# expect STATUS STDERR ARGS...: the run ends with STATUS, writes exactly STDERR (lines) to
# standard error and nothing to standard output.
expect() {
    local status=$1 expected=$2
    shift 2
    timeout 10 "$vellaro" "$@" </dev/null >"$work/out" 2>"$work/err"
    local got=$?
    [ "$got" -eq "$status" ] || fail "'$*': status $got, expected $status"
    printf '%s\n' "$expected" >"$work/expected"
    cmp -s "$work/err" "$work/expected" || fail "'$*': stderr was '$(cat "$work/err")'"
    [ -s "$work/out" ] && fail "'$*': something on standard output"
}

expect 2 "vellaro: unrecognized option '--foo'
$try_help" --foo
expect 2 "vellaro: unrecognized option '--foo=1'
$try_help" --display=text --foo=1
expect 2 "vellaro: invalid option -- 'x'
$try_help" -x
expect 2 "vellaro: option '--s' is ambiguous; possibilities: '--screenshot' '--series' '--spice' '--sweep' '--smith' '--samples' '--seed'
$try_help" --s
expect 2 "vellaro: option '--display' requires an argument
$try_help" --display
expect 2 "vellaro: option '--json' doesn't allow an argument
$try_help" --report 14 50 200 5 --json=yes
expect 2 "vellaro: invalid argument 'vga' for '--display' (auto, window, text or plain)
$try_help" --display=vga
expect 2 "vellaro: extra operand 'foo'
$try_help" -- foo
expect 2 "vellaro: extra operand 'extra'
$try_help" --version extra
expect 2 "vellaro: option '--json' needs '--report'
$try_help" --json
# An optional value is taken only after "=": the next word is an operand.
expect 2 "vellaro: extra operand '1:2'
$try_help" --report 14 50 200 5 --sweep 1:2

# -h and --help are one text, on standard output; so are -V and --version.
"$vellaro" -h >"$work/short-help" 2>&1 || fail "-h: status $?"
"$vellaro" --he >"$work/long-help" 2>&1 || fail "--he: status $?"
cmp -s "$work/short-help" "$work/long-help" || fail "-h and --he differ"
head -1 "$work/short-help" | grep -q '^usage: vellaro ' || fail "-h: first line"
for option in --display=auto --screenshot=FILE.png '--report F R1 R2 Q' --series= --spice=DIR \
    --json -V; do
    grep -qF -- "$option" "$work/short-help" || fail "help: $option not described"
done
"$vellaro" -V >"$work/version" || fail "-V: status $?"
head -1 "$work/version" | grep -qx 'vellaro [0-9]*\.[0-9]*\.[0-9]*' ||
    fail "version: first line $(head -1 "$work/version")"
grep -qF '"VELLARO (v3.0)"' "$work/version" || fail "version: the screen's v3.0 not explained"
"$vellaro" --report --help | head -1 | grep -qF 'usage: vellaro --report F R1 R2 Q' ||
    fail "report help: first line"

# The text cannot be written: a failure, not status 0.
if [ -w /dev/full ]; then
    "$vellaro" --help >/dev/full 2>/dev/null && fail "--help to a full disk ended with 0"
    "$vellaro" --version >/dev/full 2>/dev/null && fail "--version to a full disk ended with 0"
fi

finish command_line
