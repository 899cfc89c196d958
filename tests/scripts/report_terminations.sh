#!/usr/bin/env bash
# Terminations R+jX and R-jX, either order of resistance, equal resistances: every exact design
# presents Z1* at the R1 terminal in an independent model; a real termination gives today's
# report; the inputs that once gave a wrong figure give a sound one; no NaN or infinity is
# written on extreme inputs.
set -u
vellaro=$1
command -v python3 >/dev/null || { echo "python3 not installed"; exit 77; }
source "$(dirname "$0")/check_support.bash"
reference="$(dirname "$0")/termination_reference.py"

# Complex sources and loads at HF, VHF, UHF and microwave, both orders, equal resistances, a
# reactance that outweighs its part, a termination Q above the Q asked for.
while read -r f r1 r2 q; do
    if ! "$vellaro" --report "$f" "$r1" "$r2" "$q" --json >"$work/z.json" 2>"$work/err"; then
        fail "$f $r1 $r2 $q: status $? $(cat "$work/err")"
        continue
    fi
    python3 "$reference" "$work/z.json" || failures=$((failures + 1))
done <<'CASES'
14 35-j20 50 5
14 50 12.5+j5 5
7.1 12.5+j5 35-j20 3
144 200+j100 50 8
433.92 50 51-j10 50
2450 1 50-j30 10
3.5 600 50 10
14 50 50 5
14 50+j80 50-j80 5
28 50 10-j200 2
CASES

# X = 0 is a real termination: the same report, byte for byte.
"$vellaro" --report 14 50 200 5 --series=E12 --sweep=12:16:5 >"$work/real.txt"
"$vellaro" --report 14 50+j0 200-j0 5 --series=E12 --sweep=12:16:5 >"$work/j0.txt"
cmp -s "$work/real.txt" "$work/j0.txt" || fail "50+j0: not the report of 50"

# The report of a complex load says how it is built and what it can reach.
"$vellaro" --report 14 50 10-j200 2 --sweep=13:15:5 >"$work/c.txt"
for expected in "Matching Z1 = 50 ohm to Z2 = 10 - j200 ohm at 14 MHz, Q = 2" \
    "Over the band: Z1 a pure resistance, Z2 10 ohm in series with 56.8411 pF (each with its reactance at F)" \
    "  Q reached 20.00, not the 2 asked for: a termination's own Q (|X| / R) is 20, above the Q asked for" \
    "    Bode-Fano: over that VSWR 2 band no network holds |Gamma| below"; do
    grep -qF "$expected" "$work/c.txt" || fail "complex load: no '$expected'"
done
grep -q "^  [CL][1-4][1-3] is built as an inductor" "$work/c.txt" ||
    fail "complex load: no part changed kind"
"$vellaro" --report 14 50 200 5 --sweep=13:15:5 >"$work/r.txt"
grep -qxF "    Bode-Fano: no such limit, both terminations are pure resistances" "$work/r.txt" ||
    fail "real: no 'no such limit'"

# The inputs that once gave an unsound figure: the text a sound report has, and none it must not.
# want | not wanted (empty: nothing) | arguments
while IFS='|' read -r want unwanted arguments; do
    # shellcheck disable=SC2086
    "$vellaro" --report $arguments >"$work/why.txt" 2>"$work/err" ||
        fail "$arguments: status $? $(cat "$work/err")"
    grep -qF -- "$want" "$work/why.txt" || fail "$arguments: no '$want'"
    if [ -n "$unwanted" ] && grep -qF -- "$unwanted" "$work/why.txt"; then
        fail "$arguments: '$unwanted' $(grep -m1 -F -- "$unwanted" "$work/why.txt")"
    fi
done <<'CASES'
Matching Z1 = 35 - j20 ohm to Z2 = 50 ohm||14 35-j20 50 5
turned round: designed from the R2 side||14 200 50 5
an L network cannot raise Q between equal resistances||14 50 50 5
E12: L11=0.0015u     C11=180p     C12=180p|E12: L11=0.001u|433.92 50 51 50 --series=E12
return loss at F 17.97 dB|return loss at F 0.06 dB|433.92 50 51 50 --series=E12
E12: C41=10p     C42=3.9p     L41=0.00033u|no standard value|2450 1 50 10 --series=E12
(return loss at F 15.17 dB): L11=0.0082u|over the sweep|27.12 1 50 50 --series=E12 --sweep
(return loss at F 23.86 dB): L31=0.27u     C31=150p     C32=820p||27.12 1 50 50 --series=E12 --sweep
the screen's rounding is not good enough here|nan|2450 50 51 50
V peak|nan|1000000 50 200 5 --power=1
V peak|nan|7.1 50 5000 0.5 --power=1
dB below F|nan|433.92 1 50 50 --sweep=400:460:7
CASES

# No NaN and no infinity in any output form on extreme inputs (the words "infinite" and the JSON
# string "infinity" say why a figure has no finite value).
while read -r arguments; do
    for form in "" --csv --json; do
        # shellcheck disable=SC2086
        "$vellaro" --report $arguments $form >"$work/x.out" 2>/dev/null
        if grep -qiwE -- "-?nan|-?inf" "$work/x.out"; then
            fail "$arguments $form: $(grep -m1 -iwE -- "-?nan|-?inf" "$work/x.out")"
        fi
        if [ "$form" = --json ] && [ -s "$work/x.out" ]; then
            python3 -c 'import json,sys; json.load(open(sys.argv[1]), parse_constant=lambda c: sys.exit(c))' \
                "$work/x.out" || fail "$arguments: JSON"
        fi
    done
done <<'CASES'
3e38 50 200 5 --sweep
1e-30 50 200 5 --sweep
14 50 200 1e7 --sweep=13.9:14.1:5 --series=E12
14 1e-30 3e38 5 --sweep --power=1e30
14 1e-3-j3e38 50 5 --sweep
14 50 3e38+j3e38 1e-30 --sweep --qu=1e-30
2450 50 51 50 --sweep=2400:2500:5 --power=1 --qu=50 --series=E24
1e-30 1e-30+j1e-30 3e38-j1 3e38
CASES

# A VSWR of 1e10 keeps a space before the next column: five fields in every row of the table.
"$vellaro" --report 14 50 200 1e7 --sweep=13.9:14.1:3 >"$work/wide.txt"
awk '/^    MHz /{table=1; next} table && /^    [0-9]/ && NF != 5 {print; bad=1} END {exit bad}' \
    "$work/wide.txt" >"$work/wide.bad" || fail "columns run together: $(head -1 "$work/wide.bad")"

# Efficiency never above 100 %, however the rounding falls.
"$vellaro" --report 14 50 200 5 --qu=1e12 --sweep=13:15:21 --series=E12 --json >"$work/e.json"
python3 - "$work/e.json" <<'PY' || fail "efficiency above 1"
import json, sys
def walk(node):
    if isinstance(node, dict):
        for key, value in node.items():
            if key == "efficiency":
                for v in value if isinstance(value, list) else [value]:
                    assert v is None or v <= 1, v
            walk(value)
    elif isinstance(node, list):
        for value in node:
            walk(value)
walk(json.load(open(sys.argv[1])))
PY

# The termination words: one message per fault.
while IFS='|' read -r message arguments; do
    # shellcheck disable=SC2086
    "$vellaro" --report $arguments >/dev/null 2>"$work/err"
    status=$?
    [ "$status" -eq 2 ] || fail "$arguments: status $status"
    grep -qxF "vellaro: $message" "$work/err" || fail "$arguments: $(head -1 "$work/err")"
done <<'CASES'
R1 '35-jx' is not a number R+jX or R-jX|14 35-jx 50 5
R2 '50+j-3' is not a number R+jX or R-jX|14 35 50+j-3 5
R1 '35j20' is not a number|14 35j20 50 5
R1 '0-j20' has no resistance above 0 (R+jX needs R > 0)|14 0-j20 50 5
R2 '50-jinf' is not a number R+jX or R-jX|14 35 50-jinf 5
F '14+j1' is not a number|14+j1 35 50 5
CASES

finish report_terminations
