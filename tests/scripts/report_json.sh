#!/usr/bin/env bash
# Every mode of the report prints JSON that a real parser reads, that holds no NaN or Infinity
# constant, and that the documented schema (docs/report.schema.json) accepts; strings round-trip.
set -u
vellaro=$1
command -v python3 >/dev/null || { echo "python3 not installed"; exit 77; }
python3 -c 'import jsonschema' 2>/dev/null || { echo "python3-jsonschema not installed"; exit 77; }
source "$(dirname "$0")/check_support.bash"
schema="${VELLARO_SOURCE_DIR:-$(dirname "$0")/../..}/docs/report.schema.json"

# validate FILE EXPECTED_STATUS STATUS WHAT: parse strictly and check against the schema.
validate() {
    python3 - "$1" "$schema" "$4" <<'PY' || fail "$4: JSON"
import json, sys, jsonschema
path, schema_path, what = sys.argv[1:]
def refuse(constant):
    raise ValueError(f"{what}: JSON constant {constant}")
report = json.load(open(path), parse_constant=refuse)
jsonschema.validate(report, json.load(open(schema_path)))
PY
    [ "$2" -eq "$3" ] || fail "$4: status $3, expected $2"
}

# status ARGUMENTS...: ordinary, series, sweeps, through C31, C42 = 0.0p, negative parts,
# negative F, faults in networks 1, 3 and 4, an overflow, a high Q, VHF.
while read -r expected arguments; do
    # shellcheck disable=SC2086
    "$vellaro" --report $arguments --json >"$work/out.json" 2>"$work/err"
    validate "$work/out.json" "$expected" $? "$arguments"
done <<'CASES'
0 14 50 200 5
0 14 50 200 5 --series=E12 --sweep=7:21:57
0 1.8 5 50 0.5 --series=e24 --sweep
0 50 50 200 1.7320508 --series=E6 --sweep
0 14 50 200 -3 --series=E12 --sweep
0 -14 50 200 5 --series=E12
0 10 50 200 150 --sweep=9.9:10.1:5
0 1000 50 200 100 --sweep
0 14 50 200 5 --sweep=1:2:2
0 14 35-j20 12.5+j5 5 --series=E12 --sweep=12:16:5 --power=10 --qu=100
0 14 50 10-j200 2 --series=E6 --band=13:15:3 --sweep
0 14 50 50 5 --series=E12 --sweep
0 14 200 50 5 --series=E24 --sweep=13:15:5
0 14 50 200 5 --series=E12 --sweep=13:15:11 --tolerance=5 --samples=2000
0 14 50 200 -3 --series=E12 --tolerance=5,1 --distribution=normal --samples=500
0 14 50 200 5 --tolerance=99 --samples=2000
0 14 35-j20 12.5+j5 5 --series=E12 --sweep=12:16:5 --tolerance=5 --samples=1000
3 0 50 200 5
3 14 50 200 0 --series=E12
3 14 -200 -50 5
3 1e-30 50 200 1.7320509
CASES

# A netlist path with a backslash, a quote and control characters comes back as it was.
odd=$(printf '%s/a\\b"c\td\001e' "$work")
"$vellaro" --report 14 50 200 5 --spice="$odd" --json >"$work/odd.json" 2>"$work/err"
validate "$work/odd.json" 0 $? "odd path"
python3 - "$work/odd.json" "$odd" <<'PY' || fail "odd path: not round-tripped"
import json, os, sys
report = json.load(open(sys.argv[1]))
directory = sys.argv[2]
assert report["netlists"] == [os.path.join(directory, n) for n in
    ["network1_pi.cir", "network2_tee.cir", "network3_series_l.cir", "network4_series_c.cir"]], \
    report["netlists"]
assert all(os.path.isfile(p) for p in report["netlists"])
PY

# Usage errors stay text on standard error, with --json too.
"$vellaro" --report +NAN 50 200 5 --json >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 2 ] || fail "NaN with --json: status $status"
[ -s "$work/out" ] && fail "NaN with --json: something on standard output"
grep -qF "vellaro: F '+NAN' is not a finite number" "$work/err" || fail "NaN: $(cat "$work/err")"

finish report_json
