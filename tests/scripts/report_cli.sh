#!/usr/bin/env bash
# The report mode from the command line: output, exit status, error lines, JSON, file safety.
set -u
vellaro=$1
source "$(dirname "$0")/check_support.bash"

# run ARGS...: stdout, stderr and status of one report run.
run() {
    "$vellaro" "$@" >"$work/out" 2>"$work/err" </dev/null
    status=$?
}

run --report 14 50 200 5
[ "$status" -eq 0 ] || fail "plain report: status $status"
[ -s "$work/err" ] && fail "plain report: stderr not empty: $(cat "$work/err")"
for line in "L11=0.861u     C11=346.1p     C12=199.1p     (Q=5.03)" \
    "C21=85.5p     L21=2.009u     L22=3.501u     (Q=5.07)" \
    "L31=2.842u     C31=69.6p     C32=98.5p     (Q=5.00)" \
    "C41=131.3p     C42=185.8p     L41=0.455u     (Q=5.00)"; do
    grep -qxF "$line" "$work/out" || fail "plain report: no line '$line'"
done
grep -q $'\x1b' "$work/out" && fail "plain report: escape sequence in the output"
grep -q $'\r' "$work/out" && fail "plain report: CR in the output"
# Each network twice: its printed parts and its parts in full single precision.
[ "$(grep -c '^  check: Zin = ' "$work/out")" -eq 8 ] || fail "plain report: not eight checks"
[ "$(grep -c '^exact: ' "$work/out")" -eq 4 ] || fail "plain report: not four exact lines"

# Usage errors: status 2, the reason, then the pointer to --help.
usage_errors "$vellaro" --report <<'CASES'
--report needs four values, F R1 R2 Q; Q is missing|14 50 200
F '14MHz' is not a number|14MHz 50 200 5
Q '5x' is not a number|14 50 200 5x
extra operand '7'|14 50 200 5 7
invalid argument 'E96' for '--series' (E6, E12 or E24)|14 50 200 5 --series=E96
option '--screenshot' cannot be used with '--report'|14 50 200 5 --screenshot=a.png
CASES

# The four words after --report are values as they stand, a negative Q among them.
run --report 14 50 200 -3 --series E12
[ "$status" -eq 0 ] || fail "negative Q: status $status, stderr $(cat "$work/err")"

# Either order is designed; between equal resistances the L networks cannot raise Q, which the
# report says in their checks, with status 0.
run --report 14 200 50 5
[ "$status" -eq 0 ] || fail "r1 > r2: status $status, stderr $(cat "$work/err")"
grep -qF "  turned round: designed from the R2 side" "$work/out" || fail "r1 > r2: no turned round"
run --report 14 50 50 5
[ "$status" -eq 0 ] || fail "r1 = r2: status $status, stderr $(cat "$work/err")"
[ "$(grep -c '^  check: an L network cannot raise Q between equal resistances$' "$work/out")" -eq 2 ] ||
    fail "r1 = r2: networks 3 and 4 not explained"

# Faults: what was made, then the screen's fault lines (CR LF) and status 3.
run --report 14 50 200 0
[ "$status" -eq 3 ] || fail "q = 0: status $status"
printf 'Floating point error: Divide by 0.\r\nAbnormal program termination\r\n' >"$work/expected"
cmp -s "$work/err" "$work/expected" || fail "q = 0: stderr $(od -c "$work/err" | head -3)"
grep -qxF "L31=0.985u     through C31   C32=98.5p     (Q=1.73)" "$work/out" ||
    fail "q = 0: network 3 missing"
grep -q "^Network 4" "$work/out" || fail "q = 0: network 4 heading missing"
[ "$(grep -c '^  check:' "$work/out")" -eq 6 ] || fail "q = 0: not six checks"
# A fault leaves no netlists, not even those of the networks made before it.
mkdir "$work/fault-nets"
run --report 14 50 200 0 --spice="$work/fault-nets"
[ "$status" -eq 3 ] || fail "q = 0 with --spice: status $status"
[ -z "$(ls -A "$work/fault-nets")" ] || fail "q = 0 with --spice: wrote $(ls "$work/fault-nets")"

run --report 14 -200 -50 5
[ "$status" -eq 3 ] || fail "negative r: status $status"
printf 'sqrt: DOMAIN error\r\nFloating point error: Domain.\r\nAbnormal program termination\r\n' \
    >"$work/expected"
cmp -s "$work/err" "$work/expected" || fail "negative r: stderr $(cat "$work/err")"


# JSON: parses, and says what the text says.
run --report 1.8 5 50 0.5 --series=E12 --json
[ "$status" -eq 0 ] || fail "json: status $status"
python3 - "$work/out" <<'PY' || fail "json: content"
import json, sys
report = json.load(open(sys.argv[1]))
assert report["inputs"] == {"f_mhz": 1.8, "r1_ohm": 5, "r2_ohm": 50, "q": 0.5,
                            "z1": {"re": 5, "im": 0, "measured": None},
                            "z2": {"re": 50, "im": 0, "measured": None}}, report["inputs"]
assert report["series"] == "E12"
assert report["fault"] is None
nets = report["networks"]
assert [n["network"] for n in nets] == [1, 2, 3, 4]
assert nets[2]["line"] == "L31=1.326u     through C31   C32=5305.2p     (Q=3.00)"
assert nets[2]["parts"][1] == {"label": "C31", "kind": "capacitor",
                               "designed_kind": "capacitor", "placement": "series",
                               "present": False, "printed": None, "value": None,
                               "loss_ohm": None}
assert nets[1]["standard"]["line"] == "C21=5600p     L21=1.2u     through L22"
assert nets[3]["standard"]["line"] == "C41=5600p     C42=100p     L41=1.5u"
for n in nets:
    assert n["complete"] and n["check"]["state"] == "checked", n
    assert abs(n["check"]["zin_real_ohm"] - 5) < 0.01, n
PY
run --report 14 50 200 0 --json
[ "$status" -eq 3 ] || fail "json fault: status $status"
python3 -c 'import json,sys; r=json.load(open(sys.argv[1])); assert r["fault"][0] == "Floating point error: Divide by 0.", r; assert r["networks"][3]["complete"] is False' \
    "$work/out" || fail "json fault: content"

run --report --help
[ "$status" -eq 0 ] || fail "help: status $status"
head -1 "$work/out" | grep -qF "usage: vellaro --report F R1 R2 Q" || fail "help: first line"

# Netlists: a path that is not a directory is an error, status 1, after the report.
touch "$work/plain-file"
run --report 14 50 200 5 --spice="$work/plain-file"
[ "$status" -eq 1 ] || fail "spice into a file: status $status"
grep -qF "vellaro: cannot make the directory $work/plain-file" "$work/err" ||
    fail "spice into a file: stderr $(cat "$work/err")"
grep -qF "(Q=5.03)" "$work/out" || fail "spice into a file: no report"

# A link planted at a netlist's name is replaced, never written through; missing parents are made.
mkdir -p "$work/nets"
echo "keep" >"$work/victim"
ln -s "$work/victim" "$work/nets/network1_pi.cir"
run --report 14 50 200 5 --spice="$work/nets"
[ "$status" -eq 0 ] || fail "spice: status $status $(cat "$work/err")"
[ "$(cat "$work/victim")" = "keep" ] || fail "spice: wrote through a link"
[ -L "$work/nets/network1_pi.cir" ] && fail "spice: link still in place"
for name in network1_pi network2_tee network3_series_l network4_series_c; do
    [ -f "$work/nets/$name.cir" ] || fail "spice: $name.cir missing"
done
grep -qx "SPICE netlists: $work/nets/network1_pi.cir .*" "$work/out" || fail "spice: paths not listed"
[ "$(find "$work/nets" -name '.*' | wc -l)" -eq 0 ] || fail "spice: temporary files left"
run --report 14 50 200 5 --spice="$work/new/deeper"
[ -f "$work/new/deeper/network4_series_c.cir" ] || fail "spice: directory not made"
run --report -14 50 200 5 --spice="$work/neg"
[ "$status" -eq 2 ] || fail "spice at negative f: status $status"
[ -e "$work/neg" ] && fail "spice at negative f: directory made"
run --report -14 50 200 5 --sweep
[ "$status" -eq 2 ] || fail "sweep at negative f: status $status"
[ "$(cat "$work/err")" = "vellaro: --sweep needs a positive frequency (F = -14)" ] ||
    fail "sweep at negative f: $(cat "$work/err")"

# The netlists are a set: when one cannot be written, none is replaced and nothing is left over.
mkdir -p "$work/set/network3_series_l.cir"
for name in network1_pi network2_tee network4_series_c; do echo old >"$work/set/$name.cir"; done
run --report 14 50 200 5 --spice="$work/set" --json
[ "$status" -eq 1 ] || fail "netlist set: status $status"
grep -qxF "vellaro: cannot write the netlists: $work/set/network3_series_l.cir: Is a directory" \
    "$work/err" || fail "netlist set: stderr $(cat "$work/err")"
for name in network1_pi network2_tee network4_series_c; do
    [ "$(cat "$work/set/$name.cir")" = old ] || fail "netlist set: $name.cir replaced"
done
[ "$(find "$work/set" -name '.*' | wc -l)" -eq 0 ] || fail "netlist set: temporary files left"
python3 -c 'import json,sys; r=json.load(open(sys.argv[1])); assert r["netlists"] == [], r["netlists"]' \
    "$work/out" || fail "netlist set: JSON lists netlists that were not written"

# Netlists and Touchstone files are one set: a name that cannot be written in either directory
# leaves both as they were. A fault or a frequency that is not positive writes no file.
mkdir -p "$work/both/nets" "$work/both/s2p/network3_series_l.s2p"
echo old >"$work/both/nets/network1_pi.cir"
echo old >"$work/both/s2p/network1_pi.s2p"
run --report 14 50 200 5 --spice="$work/both/nets" --touchstone="$work/both/s2p" --json
[ "$status" -eq 1 ] || fail "netlists and .s2p: status $status"
grep -qxF "vellaro: cannot write the netlists and the Touchstone files: $work/both/s2p/network3_series_l.s2p: Is a directory" \
    "$work/err" || fail "netlists and .s2p: stderr $(cat "$work/err")"
[ "$(cat "$work/both/nets/network1_pi.cir") $(cat "$work/both/s2p/network1_pi.s2p")" = "old old" ] ||
    fail "netlists and .s2p: a file was replaced"
[ "$(find "$work/both" -type f | wc -l)" -eq 2 ] || fail "netlists and .s2p: files left: $(find "$work/both")"
python3 -c 'import json,sys; r=json.load(open(sys.argv[1])); assert r["touchstone_files"] == r["netlists"] == []' \
    "$work/out" || fail "netlists and .s2p: JSON lists files that were not written"
run --report 14 50 200 5 --touchstone="$work/s2p_only/"
[ "$status" -eq 0 ] || fail ".s2p: status $status $(cat "$work/err")"
[ "$(tail -1 "$work/out")" = "Touchstone files: $work/s2p_only/network1_pi.s2p $work/s2p_only/network2_tee.s2p $work/s2p_only/network3_series_l.s2p $work/s2p_only/network4_series_c.s2p" ] ||
    fail ".s2p: $(tail -1 "$work/out")"
run --report 14 50 200 0 --touchstone="$work/s2p_fault"
[ "$status" -eq 3 ] || fail ".s2p at a fault: status $status"
run --report -14 50 200 5 --touchstone="$work/s2p_fault"
[ "$status" -eq 2 ] || fail ".s2p at negative f: status $status"
[ "$(cat "$work/err")" = "vellaro: --touchstone needs a positive frequency (F = -14)" ] ||
    fail ".s2p at negative f: $(cat "$work/err")"
[ -e "$work/s2p_fault" ] && fail ".s2p at a fault or negative f: directory made"

# Whether a file is a 640 x 480 indexed PNG, as the pictures are written.
indexed_png() {
    python3 - "$1" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n"
width, height, depth, colour_type = struct.unpack(">IIBB", data[16:26])
assert (width, height, colour_type) == (640, 480, 3), (width, height, colour_type)
PY
}

# The plot: a 640 x 480 indexed PNG; a path that cannot be written gives status 1 after the
# report; a fault or a frequency that is not positive writes none.
run --report 14 50 200 5 --plot="$work/band.png"
[ "$status" -eq 0 ] || fail "plot: status $status $(cat "$work/err")"
indexed_png "$work/band.png" || fail "plot: not a 640 x 480 indexed PNG"
# The plot alone changes nothing in the report: the default band is the picture's only.
grep -q '^  band ' "$work/out" && fail "plot: band tables printed without --sweep"
run --report 14 50 200 5 --plot="$work/missing/band.png"
# The status of a PNG that cannot be written, as the dialogue's screenshot has it.
[ "$status" -eq 4 ] || fail "plot into a missing directory: status $status"
grep -qF "vellaro: cannot write the plot $work/missing/band.png: " "$work/err" ||
    fail "plot into a missing directory: stderr $(cat "$work/err")"
grep -qF "(Q=5.03)" "$work/out" || fail "plot into a missing directory: no report"
run --report 14 50 200 0 --plot="$work/fault.png"
[ "$status" -eq 3 ] || fail "plot at a fault: status $status"
[ -e "$work/fault.png" ] && fail "plot at a fault: file written"
run --report 0 50 200 5 --plot="$work/zero.png"
[ "$status" -eq 2 ] || fail "plot at F = 0: status $status"

# The Smith chart the same way: a 640 x 480 indexed PNG, status 4 after the report when it cannot
# be written, none at a fault.
run --report 14 50 200 5 --smith="$work/smith.png" --plot="$work/band2.png"
[ "$status" -eq 0 ] || fail "smith: status $status $(cat "$work/err")"
indexed_png "$work/smith.png" || fail "smith: not a 640 x 480 indexed PNG"
run --report 14 50 200 5 --smith="$work/missing/smith.png"
[ "$status" -eq 4 ] || fail "smith into a missing directory: status $status"
grep -qF "vellaro: cannot write the Smith chart $work/missing/smith.png: " "$work/err" ||
    fail "smith into a missing directory: stderr $(cat "$work/err")"
grep -qF "(Q=5.03)" "$work/out" || fail "smith into a missing directory: no report"
run --report 14 50 200 0 --smith="$work/fault.png"
[ "$status" -eq 3 ] && [ ! -e "$work/fault.png" ] || fail "smith at a fault: status $status"
run --report 0 50 200 5 --smith="$work/zero.png"
[ "$status" -eq 2 ] || fail "smith at F = 0: status $status"
grep -qF "vellaro: --smith needs a positive frequency" "$work/err" || fail "smith at F = 0: $(cat "$work/err")"

# Paths are joined cleanly: no doubled slash after a directory given with one.
run --report 14 50 200 5 --spice="$work/slash/"
grep -qF "SPICE netlists: $work/slash/network1_pi.cir " "$work/out" || fail "slash: $(tail -1 "$work/out")"

finish report_cli
