#!/usr/bin/env bash
# Many designs at once (vellaro --report -): one JSON object per line or CSV rows, each line with
# its own status, the exit status the highest of them; every record as a single run makes it.
set -u
vellaro=$1
command -v python3 >/dev/null || { echo "python3 not installed"; exit 77; }
python3 -c 'import jsonschema' 2>/dev/null || { echo "python3-jsonschema not installed"; exit 77; }
source "$(dirname "$0")/check_support.bash"
schema="${VELLARO_SOURCE_DIR:-$(dirname "$0")/../..}/docs/report.schema.json"

# A band plan with a comment, a blank line, a CR LF line end, lines that are no design, a fault
# and a last line without its line end.
printf '# 80 m to 10 m\n3.6 50 200 5\n\n7.1 12.5 50 2\r\n14 200 50 5\n14 35-j20 two 5\n14 50 200\n14 50 200 0\n  #indented comment\n28 50 51 1' \
    >"$work/plan.txt"
"$vellaro" --report - --series=E12 <"$work/plan.txt" >"$work/plan.jsonl" 2>"$work/err"
status=$?
[ "$status" -eq 3 ] || fail "plan: status $status, expected 3 (the highest of the lines)"
[ -s "$work/err" ] && fail "plan: standard error not empty: $(cat "$work/err")"
python3 - "$work/plan.jsonl" "$schema" <<'PY' || fail "plan: records"
import json, sys, jsonschema
schema = json.load(open(sys.argv[2]))
records = [json.loads(line) for line in open(sys.argv[1])]
expected = [(2, 0, None), (4, 0, None), (5, 0, None),
            (6, 2, "R2 'two' is not a number"),
            (7, 2, "a design is four values, F R1 R2 Q; this line has 3"), (8, 3, None),
            (10, 0, None)]
assert [(r["line"], r["status"], r.get("error")) for r in records] == expected, records
for record in records:
    # Each record as it stands: the schema's root takes reports and both kinds of record.
    jsonschema.validate(record, schema)
    if "error" in record:
        assert set(record) == {"line", "status", "schema", "error"}, record
        continue
    assert (record["fault"] is not None) == (record["status"] == 3), record
PY

# Every record is what a single run prints for that design.
python3 - "$vellaro" <<'PY' || fail "batch against single runs"
import json, random, subprocess, sys
vellaro = sys.argv[1]
random.seed(7)
lines = []
for _ in range(40):
    r1 = random.choice([12.5, 25, 50, 75])
    lines.append(f"{random.uniform(1.8, 30):.3f} {r1} {r1 * random.uniform(1.2, 20):.1f} "
                 f"{random.uniform(0.5, 100):.2f}")
lines += ["14 50 200 -3", "-14 50 200 5", "1e-30 50 200 1.7320509", "14 -200 -50 5"]
batch = subprocess.run([vellaro, "--report", "-", "--qu=150,800", "--power=100"],
                       input="\n".join(lines) + "\n", capture_output=True, text=True)
records = [json.loads(line) for line in batch.stdout.splitlines()]
assert len(records) == len(lines), len(records)
highest = 0
for number, (line, record) in enumerate(zip(lines, records), start=1):
    single = subprocess.run([vellaro, "--report", *line.split(), "--qu=150,800", "--power=100",
                             "--json"], capture_output=True, text=True)
    assert record.pop("line") == number
    status = record.pop("status")
    assert status == single.returncode, (line, status, single.returncode)
    highest = max(highest, status)
    assert record == json.loads(single.stdout), line
assert batch.returncode == highest, (batch.returncode, highest)
PY

# CSV: a header and one row per design, as many fields in every row, the same figures as JSON.
"$vellaro" --report - --csv <"$work/plan.txt" >"$work/plan.csv"
status=$?
[ "$status" -eq 3 ] || fail "csv: status $status"
python3 - "$work/plan.csv" "$work/plan.jsonl" <<'PY' || fail "csv: rows"
import csv, json, math, sys
rows = list(csv.DictReader(open(sys.argv[1], newline="")))
records = [json.loads(line) for line in open(sys.argv[2])]
header = open(sys.argv[1]).readline().rstrip("\n").split(",")
assert len(header) == 43 and header[-2:] == ["x1_ohm", "x2_ohm"] and header[:9] == ["line", "status", "error", "f_mhz", "r1_ohm", "r2_ohm",
                                            "q", "q_min", "fault"], header
assert [int(r["line"]) for r in rows] == [r["line"] for r in records]
for row, record in zip(rows, records):
    assert None not in row and all(v is not None for v in row.values()), row
    assert int(row["status"]) == record["status"]
    if "error" in record:
        assert row["error"] == record["error"] and row["f_mhz"] == "", row
        continue
    assert float(row["x1_ohm"]) == record["inputs"]["z1"]["im"], row
    assert float(row["x2_ohm"]) == record["inputs"]["z2"]["im"], row
    for network in record["networks"]:
        n = network["network"]
        if not network["complete"]:
            assert row[f"check{n}"] == "", row
            continue
        check = network["check"]
        assert row[f"check{n}"] == check["state"]
        assert row[f"q{n}"] == f"{network['q']:.2f}", (row[f"q{n}"], network["q"])
        for part in network["parts"]:
            field = row[part["label"]]
            if part["present"]:
                assert float(field) == part["value"], (part, field)
            else:
                assert field == "", (part, field)
        if check["state"] == "checked":
            assert math.isclose(float(row[f"return_loss_db{n}"]), check["return_loss_db"], rel_tol=1e-15)
PY

# CSV with a sweep: each network's columns end with its band's, the same figures as the JSON's
# band; an edge beyond the sweep is given, none on that side is empty; error rows as wide.
"$vellaro" --report - --csv --sweep=10:20:51 <"$work/plan.txt" >"$work/band.csv"
[ $? -eq 3 ] || fail "csv with sweep: status"
"$vellaro" --report - --sweep=10:20:51 <"$work/plan.txt" >"$work/band.jsonl"
python3 - "$work/band.csv" "$work/band.jsonl" <<'PY' || fail "csv with sweep: rows"
import csv, json, sys
text = open(sys.argv[1], newline="").read()
rows = list(csv.DictReader(text.splitlines()))
records = [json.loads(line) for line in open(sys.argv[2])]
header = text.splitlines()[0].split(",")
band_columns = ["vswr_1_5_lower_mhz", "vswr_1_5_upper_mhz", "vswr_2_lower_mhz", "vswr_2_upper_mhz",
                "gain_3_db_lower_mhz", "gain_3_db_upper_mhz", "f_over_bandwidth",
                "attenuation_2f_db", "attenuation_3f_db"]
assert len(header) == 43 + 4 * 9 and header[-2:] == ["x1_ohm", "x2_ohm"], header
assert header[17:26] == [c + "1" for c in band_columns], header[17:26]
assert all(len(line.split(",")) >= len(header) for line in text.splitlines()[1:])
number = lambda x: None if x is None else (x if isinstance(x, float) else float(x))
states = set()
for row, record in zip(rows, records, strict=True):
    assert None not in row and all(v is not None for v in row.values()), row
    for network in record.get("networks", []):
        n = network["network"]
        band = network.get("band")
        if band is None:
            assert all(row[c + str(n)] == "" for c in band_columns), (n, row)
            continue
        for limit in ("vswr_1_5", "vswr_2", "gain_3_db"):
            for side in ("lower", "upper"):
                edge = band[limit][side]
                states.add(edge["state"])
                field = row[f"{limit}_{side}_mhz{n}"]
                assert (field == "") == (edge["mhz"] is None), (edge, field)
                assert field == "" or float(field) == edge["mhz"], (edge, field)
        for key in ("f_over_bandwidth", "attenuation_2f_db", "attenuation_3f_db"):
            field = row[key + str(n)]
            assert (field == "") == (band[key] is None) and (field == "" or
                    float(field) == number(band[key])), (key, band[key], field)
# The plan's bands reach edges inside and beyond the sweep and sides with none.
assert {"found", "outside_sweep", "none"} <= states, states
PY

# A record goes out when its line is done: a script that writes a design and waits for its
# answer gets it before it writes the next.
python3 - "$vellaro" <<'PY' || fail "batch answers line by line"
import json, select, subprocess, sys
batch = subprocess.Popen([sys.argv[1], "--report", "-", "--csv"], stdin=subprocess.PIPE,
                         stdout=subprocess.PIPE)
def answer():
    ready, _, _ = select.select([batch.stdout], [], [], 20)
    assert ready, "no answer within 20 s"
    return batch.stdout.readline().decode()
assert answer().startswith("line,status,error,")
for number, design in enumerate(["14 50 200 5", "x", "7 50 600 3"], start=1):
    batch.stdin.write((design + "\n").encode())
    batch.stdin.flush()
    assert answer().startswith(f"{number},{2 if design == 'x' else 0},"), number
batch.stdin.close()
assert batch.wait(20) == 2
PY

# Files are not written in batch mode; an empty input is no error.
"$vellaro" --report - --spice="$work/nets" </dev/null >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 2 ] || fail "batch with --spice: status $status"
grep -qF "vellaro: option '--spice' cannot be used with '--report -'" "$work/err" ||
    fail "batch with --spice: $(cat "$work/err")"
[ -e "$work/nets" ] && fail "batch with --spice: directory made"
"$vellaro" --report - --plot="$work/p.png" </dev/null 2>"$work/err"
[ $? -eq 2 ] || fail "batch with --plot: not a usage error"
"$vellaro" --report - --smith="$work/s.png" </dev/null 2>"$work/err"
[ $? -eq 2 ] || fail "batch with --smith: not a usage error"
grep -qF "vellaro: option '--smith' cannot be used with '--report -'" "$work/err" ||
    fail "batch with --smith: $(cat "$work/err")"
"$vellaro" --report - </dev/null >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 0 ] && [ ! -s "$work/out" ] || fail "empty batch: status $status, $(cat "$work/out")"
printf '14 50 200 5\n' | "$vellaro" --report - >/dev/null
[ $? -eq 0 ] || fail "one good line: not status 0"

finish report_batch
