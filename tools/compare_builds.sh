#!/usr/bin/env bash
# Runs two builds of vellaro on the same inputs and compares what each run gives, byte for byte:
# standard output, standard error, exit status and the --screenshot PNG. For a change that must
# not alter any output (drawing by rows, start-up work): the old build against the new.
#
# usage: tools/compare_builds.sh OLD_VELLARO NEW_VELLARO [random inputs, default 300]
# Prints each input that differs; exits 1 if any did.
set -euo pipefail
old=$(realpath "$1")
new=$(realpath "$2")
count=${3:-300}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Fixed cases: the ordinary run, refused pairs, searches to their bound, faults, junk, long lines.
fixed=(
    '14\n50\n200\n5\n\n'
    '14\n50\n50\n50\n200\n5\n\n'
    '14\n200\n50\n300\n100\n50\n200\n5\n\n'
    '14\n50\n200\n1e7\n\n'
    '0\n50\n200\n5\n\n'
    '14\n-50\n200\n5\n\n'
    '14\nnan\n200\n'
    '1e38\n1e-38\n1e38\n1e38\n\n'
    'abc\n\n14 50 200 5\n\n'
    '14\n50\n200\n'
    ''
    '123456789012345678901234567890123456789012345678901234567890\n50\n200\n5\nx\n'
    '\x1b[2J\x1b[31m14\n50\n200\n5\n\n'
)
inputs=()
for case in "${fixed[@]}"; do
    inputs+=("$case")
done
# Random values in the ranges people type, with now and then a refused pair.
RANDOM=14
for _ in $(seq "$count"); do
    f="$((RANDOM % 3000)).$((RANDOM % 1000))"
    r1="$((RANDOM % 500 + 1)).$((RANDOM % 10))"
    r2="$((RANDOM % 5000 + 1))"
    q="$((RANDOM % 40)).$((RANDOM % 100))"
    inputs+=("$f\n$r1\n$r2\n$r1\n$((RANDOM % 9000 + 600))\n$q\n\n")
done

differ=0
index=0
run() {
    local binary=$1 side=$2 input=$3
    set +e
    printf "$input" | "$binary" --display=text --screenshot="$work/$side.png" \
        >"$work/$side.out" 2>"$work/$side.err"
    echo $? >"$work/$side.status"
    set -e
}
for input in "${inputs[@]}"; do
    index=$((index + 1))
    rm -f "$work"/old.* "$work"/new.*
    run "$old" old "$input"
    run "$new" new "$input"
    for part in out err status png; do
        [ -e "$work/old.$part" ] || [ -e "$work/new.$part" ] || continue
        if ! cmp -s "$work/old.$part" "$work/new.$part"; then
            echo "input $index ($(printf '%q' "$input")): $part differs"
            differ=1
        fi
    done
done
for arguments in "--report 14 50 200 5" "--report 14 50 200 5 --json" "--help" "--version"; do
    # shellcheck disable=SC2086
    if ! cmp -s <("$old" $arguments 2>&1) <("$new" $arguments 2>&1); then
        echo "vellaro $arguments: output differs"
        differ=1
    fi
done
echo "compared ${#inputs[@]} dialogues and 4 other runs: $([ $differ = 0 ] && echo identical || echo DIFFERENT)"
exit $differ
