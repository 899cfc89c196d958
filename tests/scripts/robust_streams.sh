#!/usr/bin/env bash
# Streams nobody would type, piped into the program: garbage, very long lines, NUL bytes, escape
# sequences, input that ends anywhere. Every run must end on its own (no hang), by exit (no crash),
# with a documented status and exactly the documented lines on standard error.
set -u
vellaro=$1
source "$(dirname "$0")/check_support.bash"

# The error stream each status allows.
printf 'vellaro: input ended before all values were given\r\n' >"$work/ended.expected"
: >"$work/empty.expected"
fault_forms=()
for kind in 'Domain' 'Divide by 0' 'Overflow'; do
    for sqrt_line in '' 'sqrt: DOMAIN error\r\n'; do
        form="$work/fault${#fault_forms[@]}.expected"
        printf "${sqrt_line}Floating point error: %s.\r\nAbnormal program termination\r\n" \
            "$kind" >"$form"
        fault_forms+=("$form")
    done
done

documented_errors() {
    local status=$1 errors=$2
    case $status in
    0) cmp -s "$errors" "$work/empty.expected" ;;
    1) cmp -s "$errors" "$work/ended.expected" ;;
    3)
        for form in "${fault_forms[@]}"; do
            cmp -s "$errors" "$form" && return 0
        done
        return 1
        ;;
    *) return 1 ;;
    esac
}

# check NAME ALLOWED_STATUSES(regex): runs the program on $work/NAME.in
check() {
    local name=$1 allowed=$2
    timeout 60 "$vellaro" --display=text <"$work/$name.in" >"$work/$name.out" 2>"$work/$name.err"
    local status=$?
    last_status=$status
    if [ "$status" -eq 124 ]; then
        fail "$name: still running after 60 s"
    elif [ "$status" -ge 128 ]; then
        fail "$name: ended by signal $((status - 128))"
    elif ! [[ $status =~ ^($allowed)$ ]]; then
        fail "$name: exit status $status, expected $allowed"
    elif ! documented_errors "$status" "$work/$name.err"; then
        fail "$name: standard error for status $status is not the documented one:"
        head -c 300 "$work/$name.err" | od -c | head -5 >&2
    fi
}

# stream NAME PYTHON_EXPRESSION: the bytes of the expression (random is seeded) into NAME.in
stream() {
    python3 -c "import random, sys; random.seed(7); sys.stdout.buffer.write($2)" >"$work/$1.in"
}

# Without digits or a sign no line holds a number: the input simply ends.
stream no_number_garbage \
    "bytes(random.choice([b for b in range(256) if b not in b'0123456789+-']) for _ in range(65536))"
check no_number_garbage 1

# Short dialogues of likely and unlikely replies: these end in all three ways.
replies="[b'14', b'50', b'200', b'5', b'7', b'300', b'2.5e1', b'0', b'-1', b'+NAN', b'+INF', b'1e39',
          b'x', b'', b' 5 6', b'\x00', b'\x1b[2J']"
ended_with=()
for seed in 1 2 3 4 5 6 7 8 9 10 11 12; do
    stream "random_bytes_$seed" "(random.seed($seed), random.randbytes(8192))[1]"
    check "random_bytes_$seed" '0|1|3'
    stream "random_replies_$seed" "(random.seed($seed), b'\n'.join(random.choice($replies)
        for _ in range(random.randint(3, 12))))[1]"
    check "random_replies_$seed" '0|1|3'
    ended_with[$last_status]=1
done
for status in 0 1 3; do
    [ -n "${ended_with[$status]:-}" ] || fail "no random dialogue ended with status $status"
done

stream long_line_of_letters "b'x' * 1_000_000 + b'\n14\n50\n200\n5\n'"
check long_line_of_letters 0
stream long_line_of_digits "b'1' * 1_000_000 + b'\n50\n200\n5\n'"
check long_line_of_digits '0|3'
stream long_exponent "b'14\n50\n200\n1e' + b'9' * 100_000 + b'\n'"
check long_exponent '0|3'

stream nul_bytes "b'14\x00junk\n50\n\x00\n\x00\x00\x00\n200\n5\n'"
check nul_bytes 0
stream only_line_ends "b'\n' * 100_000"
check only_line_ends 1
stream carriage_returns_only "b'\r\r14\r50\r200\r5\r'"
check carriage_returns_only 0
stream many_refused_pairs "b'14\n' + b'2\n1\n' * 5000"
check many_refused_pairs 1
stream nan_at_r1 "b'14\n-NAN\n200\n5\n'"
check nan_at_r1 3

# Typed escape sequences are text: they never reach standard output as sequences.
stream escape_sequences "b'\x1b[2J\x1b[99;99H\n14\x1b[31m\n50\n200\n5\x1b[0m\n\x1b[A'"
check escape_sequences 0
if grep -q -e $'\e\\[2J' -e $'\e\\[31m' -e $'\e\\[99;99H' "$work/escape_sequences.out"; then
    fail "escape_sequences: typed sequences reached standard output"
fi

# The worked example cut after every byte: all four values or the end-of-input line.
example=$'14\n50\n200\n5\n'
for length in $(seq 0 ${#example}); do
    printf '%s' "${example:0:length}" >"$work/cut_$length.in"
    if [ "$length" -ge $((${#example} - 1)) ]; then
        check "cut_$length" 0
    else
        check "cut_$length" 1
    fi
done

finish robust_streams
