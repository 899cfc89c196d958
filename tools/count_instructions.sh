#!/usr/bin/env bash
# Instructions executed by whole runs of vellaro and of the programs it is held against
# (valgrind's callgrind, dynamic loader included): unlike wall time, the same on a busy machine.
# A measurement, not a test: it prints counts and ratios, judges nothing.
#
# usage: tools/count_instructions.sh [build folder, default build]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "${1:-$here/../build}")
command -v valgrind >/dev/null || { echo "valgrind is not installed (apt-get install valgrind)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# instructions INPUT COMMAND...: the count of one run with INPUT on standard input.
instructions() {
    local input=$1
    shift
    printf '%b' "$input" | valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" \
        >/dev/null 2>"$work/log"
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$work/log"
}

# output_of INPUT COMMAND...: what one run writes, kept whole (trailing newlines included).
output_of() {
    local input=$1
    shift
    local text
    text=$(printf '%b' "$input" | "$@"; printf x)
    printf '%s' "${text%x}"
}

ratio() {
    awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'
}

row() {
    printf '%-34s %-22s %12s %12s %6s\n' "$@"
}

row "run" "against" "vellaro" "it" "ratio"
check() {
    local name=$1 input=$2
    shift 2
    local bytes mine
    bytes=$(output_of "$input" "$build/vellaro" "$@")
    mine=$(instructions "$input" "$build/vellaro" "$@")
    for writer in write_syscall_writer iostream_writer static_c_writer; do
        if [ "$(output_of "$input" "$build/bench/$writer" "$bytes")" != "$bytes" ]; then
            echo "$writer does not write vellaro's bytes for $name" >&2
            exit 1
        fi
        local theirs
        theirs=$(instructions "$input" "$build/bench/$writer" "$bytes")
        row "$name" "$writer" "$mine" "$theirs" "$(ratio "$mine" "$theirs")"
    done
}
check "14 50 200 5, piped" '14\n50\n200\n5\n\n' --display=text
check "--report 14 50 200 5" '' --report 14 50 200 5
check "--help" '' --help
plain=$(instructions '' "$build/vellaro" --report 14 50 200 5)
sweep=$(instructions '' "$build/vellaro" --report 14 50 200 5 --sweep)
row "--report 14 50 200 5 --sweep" "the plain report" "$sweep" "$plain" "$(ratio "$sweep" "$plain")"
