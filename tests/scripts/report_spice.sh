#!/usr/bin/env bash
# Each netlist of the report runs in ngspice as it stands, and ngspice's input impedance at the
# working frequency agrees with the report's check to 0.1 %.
set -u
vellaro=$1
command -v ngspice >/dev/null || { echo "ngspice not installed"; exit 77; }
command -v python3 >/dev/null || { echo "python3 not installed"; exit 77; }
source "$(dirname "$0")/check_support.bash"

# Ordinary, "through C31", L22 = 0, a high Q (printed rounding spoils the match), VHF,
# negative parts.
while read -r f r1 r2 q; do
    dir="$work/$f-$r1-$r2-$q"
    if ! "$vellaro" --report "$f" "$r1" "$r2" "$q" --json --spice="$dir" >"$dir.json" 2>"$dir.err"; then
        fail "$f $r1 $r2 $q: status $? $(cat "$dir.err")"
        continue
    fi
    for name in network1_pi network2_tee network3_series_l network4_series_c; do
        if ! ngspice -b "$dir/$name.cir" >"$dir/$name.log" 2>&1; then
            echo "FAIL: $f $r1 $r2 $q: ngspice failed on $name.cir"
            cat "$dir/$name.log"
            failures=$((failures + 1))
        fi
    done
    python3 - "$dir" "$f $r1 $r2 $q" <<'PY' || failures=$((failures + 1))
import json, re, sys
directory, case = sys.argv[1], sys.argv[2]
report = json.load(open(directory + ".json"))
names = ["network1_pi", "network2_tee", "network3_series_l", "network4_series_c"]
ok = True
for network, name in zip(report["networks"], names):
    log = open(f"{directory}/{name}.log").read()
    # The working-frequency analysis prints single values; the sweep prints a table.
    found = dict(re.findall(r"^(zin_real|zin_imag) = (\S+)$", log, re.M))
    if len(found) != 2:
        print(f"FAIL: {case} {name}: no Zin in the ngspice output")
        ok = False
        continue
    spice = complex(float(found["zin_real"]), float(found["zin_imag"]))
    check = network["exact"]["check"]
    if check["state"] != "checked":
        continue  # negative parts: no match figures to compare
    ours = complex(check["zin_real_ohm"], check["zin_imag_ohm"])
    error = abs(spice - ours) / abs(ours)
    if error > 1e-3:
        print(f"FAIL: {case} {name}: ngspice {spice}, report {ours} ({error:.2%})")
        ok = False
sys.exit(0 if ok else 1)
PY
done <<'CASES'
14 50 200 5
1.8 5 50 0.5
3.5 50 600 10
10 50 200 150
144 75 300 8
14 50 200 -3
14 35-j20 12.5+j5 5
144 200+j100 50 8
3.5 600 50 10
28 50 10-j200 2
CASES

finish report_spice
