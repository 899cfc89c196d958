#!/usr/bin/env bash
# The calculation seen from outside: the result lines of the real program for the worked examples,
# and for every kind of arithmetic fault the exact standard output up to the fault, the exact error
# stream and exit status 3.
set -u
vellaro=$1
source "$(dirname "$0")/check_support.bash"

e=$'\033'
dialogue="        VELLARO (v3.0)\r\n${e}[32m${e}[7HFrequency(MHz) ? \r\n            R1 ? \r\n"
dialogue+="            R2 ? ${e}[0;32m\r\n             Q ? "
closing="${e}[33m${e}[29HPress any key to exit\r\n${e}[0m"
abnormal='Abnormal program termination\r\n'

# run NAME EXPECTED_STATUS F R1 R2 Q: output in $work/NAME.out and .err
run() {
    local name=$1 expected=$2
    printf '%s\n%s\n%s\n%s\n\n' "$3" "$4" "$5" "$6" |
        timeout 20 "$vellaro" --display=text >"$work/$name.out" 2>"$work/$name.err"
    local status=$?
    [ "$status" -eq "$expected" ] || fail "$name: exit status $status, expected $expected"
}

# same_bytes NAME FILE EXPECTED (printf escapes in EXPECTED are expanded)
same_bytes() {
    printf '%b' "$3" >"$work/$1.expected"
    cmp -s "$2" "$work/$1.expected" || {
        fail "$1: bytes differ"
        diff <(od -c "$work/$1.expected") <(od -c "$2") | head -20 >&2
    }
}

# result_line NAME ROW EXPECTED: the text a normal run wrote at ROW, column 10
result_line() {
    local out results line
    out=$(cat "$work/$1.out")
    results=${out##*Q ? }
    results=${results%%"${e}[33m${e}[29H"*}
    line=${results#*"${e}[$2;10H"}
    line=${line%%"$e"*}
    [ "$line" = "$3" ] || fail "$1 row $2: '$line', expected '$3'"
}

# Worked examples: every line exactly, escape sequences included.
run example-5 0 14 50 200 5
same_bytes example-5 "$work/example-5.out" "$dialogue${e}[36m${e}[18;10H\
L11=0.861u     C11=346.1p     C12=199.1p     (Q=5.03)${e}[20;10H\
C21=85.5p     L21=2.009u     L22=3.501u     (Q=5.07)${e}[22;10H\
L31=2.842u     C31=69.6p     C32=98.5p     (Q=5.00)${e}[24;10H\
C41=131.3p     C42=185.8p     L41=0.455u     (Q=5.00)$closing"
[ -s "$work/example-5.err" ] && fail "example-5: something on standard error"

run below-reach 0 1.8 5 50 0.5
same_bytes below-reach "$work/below-reach.out" "$dialogue${e}[36m${e}[18;10H\
L11=1.337u     C11=425.5p     C12=5306.9p     (Q=3.03)${e}[20;10H\
C21=5305.2p     L21=1.326u     L22=0.000u     (Q=3.00)${e}[22;10H\
L31=1.326u     through C31   C32=5305.2p     (Q=3.00)${e}[24;10H\
C41=5894.6p     C42=99.0p     L41=1.447u     (Q=3.06)$closing"

run ratio-12 0 3.5 50 600 10
result_line ratio-12 18 'L11=4.253u     C11=1903.5p     C12=604.3p     (Q=10.07)'
result_line ratio-12 20 'C21=142.5p     L21=18.035u     L22=56.750u     (Q=10.01)'
run quarter 0 7.1 12.5 50 2
result_line quarter 22 'L31=0.560u     C31=6692.7p     C32=776.5p     (Q=2.00)'
result_line quarter 24 'C41=1035.4p     C42=120.1p     L41=0.560u     (Q=2.00)'
run one-step-above 0 14 50 200 1.7320509
result_line one-step-above 22 'L31=0.985u     C31=1907269248.0p     C32=98.5p     (Q=1.73)'
run to-the-bound 0 14 50 200 10000000
grep -q '(Q=7503940.00)' "$work/to-the-bound.out" || fail "to-the-bound: network 1's Q"
grep -q '(Q=10000155.75)' "$work/to-the-bound.out" || fail "to-the-bound: network 2's Q"

# Negative frequency or Q: no fault, negative values printed.
run negative-frequency 0 -14 50 200 5
result_line negative-frequency 18 'L11=-0.861u     C11=-346.1p     C12=-199.1p     (Q=5.03)'
result_line negative-frequency 24 'C41=-131.3p     C42=-185.8p     L41=-0.455u     (Q=5.00)'
run negative-q 0 14 50 200 -3
result_line negative-q 24 'C41=131.3p     C42=-269.0p     L41=-0.758u     (Q=-3.00)'

# Faults: NAME, inputs, what standard output holds after the dialogue, the error stream.
sqrt_domain="sqrt: DOMAIN error\r\nFloating point error: Domain.\r\n$abnormal"
divide="Floating point error: Divide by 0.\r\n$abnormal"
fault_case() {
    local name=$1
    run "$name" 3 "$2" "$3" "$4" "$5"
    same_bytes "$name" "$work/$name.out" "$dialogue$6"
    same_bytes "$name-stderr" "$work/$name.err" "$7"
}
fault_case zero-frequency 0 50 200 5 '' "$divide"
fault_case zero-over-zero 0 1 36.6259765625 1 '' "Floating point error: Domain.\r\n$abnormal"
fault_case zero-r1 14 0 200 5 '' "$sqrt_domain"
fault_case negative-r1 14 -5 200 5 '' "$sqrt_domain"
fault_case ratio-above-bound 14 1 10001.2 5 '' "$sqrt_domain"
fault_case negative-r1-zero-r2 14 -5 0 5 '' "$divide"
fault_case tiny-frequency 1e-38 50 200 5 '' "Floating point error: Overflow.\r\n$abnormal"
fault_case both-negative 14 -50 -20 5 "${e}[36m${e}[18;10H\
L11=-0.255u     C11=-734.6p     C12=-1074.9p     (Q=5.12)${e}[20;10H\
C21=-257.7p     L21=-1.054u     L22=-0.723u     (Q=5.03)" "$sqrt_domain"
fault_case zero-q 14 50 200 0 "${e}[36m${e}[18;10H\
L11=1.001u     C11=6.6p     C12=98.5p     (Q=1.76)${e}[20;10H\
C21=98.5p     L21=0.985u     L22=0.000u     (Q=1.73)${e}[22;10H\
L31=0.985u     through C31   C32=98.5p     (Q=1.73)" "$divide"
# C31 overflows after the first part of network 3's line is out.
fault_case c31-overflow 1e-30 50 200 1.7320509 "${e}[36m${e}[18;10H\
L11=14010319903692212456566229565440.000u     C11=92467428321280519947853406142464.0p     \
C12=1379097390204935046124771762765824.0p     (Q=1.76)${e}[20;10H\
C21=1379117506730573433554238873534464.0p     L21=13783231650958341668501897347072.000u     \
L22=31830988496254288952142331904.000u     (Q=1.73)${e}[22;10H\
L31=13783223188477604366097674403840.000u     " "Floating point error: Overflow.\r\n$abnormal"

# A NaN resistance faults in the dialogue's own r1 < r2 test, before any design.
printf '14\n+NAN\n200\n' | timeout 20 "$vellaro" --display=text >"$work/nan.out" 2>"$work/nan.err"
status=$?
[ "$status" -eq 3 ] || fail "nan: exit status $status, expected 3"
same_bytes nan "$work/nan.out" "${dialogue%%"${e}[0;32m"*}"
same_bytes nan-stderr "$work/nan.err" "Floating point error: Domain.\r\n$abnormal"

finish calc_end_to_end
