#!/usr/bin/env bash
# Real parts: --qu (coil and capacitor losses as series resistances) and --power (part voltages,
# currents, dissipation), against ngspice on the netlists the report writes; the exact design in
# full single precision; the best standard parts against a brute-force search of their own.
set -u
vellaro=$1
command -v ngspice >/dev/null || { echo "ngspice not installed"; exit 77; }
command -v python3 >/dev/null || { echo "python3 not installed"; exit 77; }
source "$(dirname "$0")/check_support.bash"
here=$(dirname "$0")

while read -r f r1 r2 q options; do
    dir="$work/$f-$r1-$r2-$q-${options//[^a-z0-9]/_}"
    # shellcheck disable=SC2086
    if ! "$vellaro" --report "$f" "$r1" "$r2" "$q" $options --json --spice="$dir" \
        >"$dir.json" 2>"$dir.err"; then
        fail "$f $r1 $r2 $q $options: status $? $(cat "$dir.err")"
        continue
    fi
    python3 "$here/losses_reference.py" "$dir.json" "$dir" || failures=$((failures + 1))
done <<'CASES'
14 50 200 5 --qu=100
14 50 200 150 --qu=100
14 50 200 5 --qu=100,400 --power=100
3.5 50 600 10 --qu=200,1000 --power=1500
1.8 5 50 0.5 --qu=150 --power=10
144 75 300 8 --power=25
CASES

# The pi network at 14 MHz, 50 to 200 ohms, coils of Qu 100: 0.22 dB at Q 5, 4.9 dB at Q 150.
"$vellaro" --report 14 50 200 5 --qu=100 >"$work/q5.txt"
grep -qF "  loss: insertion loss 0.216 dB, efficiency 95.22 %" "$work/q5.txt" ||
    fail "q 5 loss: $(grep -m1 'loss:' "$work/q5.txt")"
"$vellaro" --report 14 50 200 5 --qu=100 --power=100 >"$work/stress.txt"
grep -qxF "  at 100 W in: C11 70.06 V (99.08 V peak), L11 2.514 A 4.78 W, C12 138 V (195.2 V peak)" "$work/stress.txt" ||
    fail "stress line: $(grep -m1 " W in:" "$work/stress.txt")"
"$vellaro" --report 14 50 200 150 --qu=100 >"$work/q150.txt"
grep -qF "  loss: insertion loss 4.892 dB" "$work/q150.txt" ||
    fail "q 150 loss: $(grep -m1 'loss:' "$work/q150.txt")"

# The rule of thumb, loss ~ 4.34 Q / Qu dB: an upper bound for the matched (exact) networks
# (within 2 %, the printed Q being rounded), and close only while Q is much smaller than Qu.
python3 - "$vellaro" <<'PY' || fail "rule of thumb"
import json, subprocess, sys
vellaro = sys.argv[1]
ok = True
for q, qu in ((2, 1000), (5, 1000), (5, 100), (20, 100), (50, 100), (150, 100)):
    out = subprocess.run([vellaro, "--report", "14", "50", "200", str(q), f"--qu={qu}", "--json"],
                         check=True, capture_output=True, text=True).stdout
    for network in json.loads(out)["networks"]:
        reached = network["q"]
        loss = network["exact"]["check"]["insertion_loss_db"]
        rule = 4.343 * reached / qu
        if loss > rule * 1.02:
            print(f"FAIL: Q {q}, Qu {qu}, {network['name']}: loss {loss:.4f} dB above {rule:.4f}")
            ok = False
        if reached / qu <= 0.02 and loss < 0.95 * rule:
            print(f"FAIL: Q {q}, Qu {qu}, {network['name']}: loss {loss:.4f} dB not near {rule:.4f}")
            ok = False
sys.exit(0 if ok else 1)
PY

# The exact design: at 10 MHz, 50 to 200 ohms, Q 150 the screen's rounding gives |Gamma| 0.42,
# the same parts in full single precision almost none.
"$vellaro" --report 10 50 200 150 --json >"$work/exact.json"
python3 - "$work/exact.json" <<'PY' || fail "exact design"
import json, sys
pi = json.load(open(sys.argv[1]))["networks"][0]
assert 0.4 < pi["check"]["gamma_magnitude"] < 0.45, pi["check"]
assert pi["exact"]["check"]["gamma_magnitude"] < 0.01, pi["exact"]["check"]
assert pi["exact"]["line"] == "L11=0.047701716u     C11=15925.66p     C12=7964.023p", pi["exact"]
PY

# The best standard parts equal a brute-force search over every combination of each part's two
# E-series neighbours, in a model of its own, at F and over a sweep.
for options in "--series=E12" "--series=E12 --sweep=3.3:3.7:21" "--series=E6" "--series=E24 --qu=100"; do
    # shellcheck disable=SC2086
    "$vellaro" --report 3.5 50 600 10 $options --json >"$work/best.json"
    python3 "$here/standard_reference.py" "$work/best.json" || fail "best standard: $options"
done
# Parts printed as a power of ten (L11=10.000u, C42=0.1p, C12=1000.0p) are near one: the exact
# values round from either side of it.
for design in "1.8 50 300 2" "1.8 100 1000 3" "1.8 100 500 8"; do
    # shellcheck disable=SC2086
    "$vellaro" --report $design --series=E12 --json >"$work/decade.json"
    python3 "$here/standard_reference.py" "$work/decade.json" || fail "best standard: $design"
done
"$vellaro" --report 1.8 50 300 2 --series=E12 >"$work/decade.txt"
grep -q "^E12 best of 8 neighbour choices .*: L11=10u " "$work/decade.txt" ||
    fail "L11=10.000u: $(grep -m1 'best of' "$work/decade.txt")"
"$vellaro" --report 3.5 50 600 10 --series=E12 >"$work/e12.txt"
grep -qF "E12 best of 8 neighbour choices (return loss at F 17.12 dB): L11=3.9u     C11=2200p     C12=680p" \
    "$work/e12.txt" || fail "E12 network 1: $(grep -m1 'best of' "$work/e12.txt")"
grep -qF "(return loss at F 24.42 dB): C21=120p     L21=22u     L22=68u" "$work/e12.txt" ||
    fail "E12 network 2: $(grep 'best of' "$work/e12.txt" | sed -n 2p)"

finish report_losses
