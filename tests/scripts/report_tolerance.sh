#!/usr/bin/env bash
# The report's tolerance yields (--tolerance): the same bytes on any number of threads, other
# draws for another seed, the yields against an independent Monte Carlo within its statistical
# spread (at F, over a band, per part alone), the batch and CSV forms, the usage errors.
set -u
vellaro=$1
command -v python3 >/dev/null || { echo "python3 not installed"; exit 77; }
source "$(dirname "$0")/check_support.bash"
reference="$(dirname "$0")/tolerance_reference.py"

# run NAME ARGS...: stdout into $work/NAME, stderr and the status checked.
run() {
    local name=$1
    shift
    "$vellaro" "$@" >"$work/$name" 2>"$work/$name.err" </dev/null
    status=$?
    [ "$status" -eq 0 ] || fail "$name: status $status $(cat "$work/$name.err")"
    # Progress goes only to a terminal.
    [ -s "$work/$name.err" ] && fail "$name: stderr $(cat "$work/$name.err")"
}

# One thread or eight: the same bytes, text and JSON, the trimmer and the standard choice too.
design=(--report 14 50 200 12 --tolerance=5,2 --sweep=13:15:11 --series=E12 --samples=30000)
run one.txt "${design[@]}" --threads=1
run eight.txt "${design[@]}" --threads=8
cmp -s "$work/one.txt" "$work/eight.txt" || fail "text: --threads=1 and --threads=8 differ"
run one.json "${design[@]}" --threads=1 --json
run eight.json "${design[@]}" --threads=8 --json
cmp -s "$work/one.json" "$work/eight.json" || fail "json: --threads=1 and --threads=8 differ"
grep -q '^  tolerance of the exact parts: VSWR <= 1.5 at F in ' "$work/one.txt" ||
    fail "text: no tolerance line"
[ "$(grep -c '^  tolerance of the E12 best parts: ' "$work/one.txt")" -eq 4 ] ||
    fail "text: not four tolerance lines of the standard choice"
run seed1.json "${design[@]}" --json --seed=1
cmp -s "$work/one.json" "$work/seed1.json" || fail "json: the default seed is not 1"
run seed2.json "${design[@]}" --json --seed=2
python3 - "$work/one.json" "$work/seed2.json" <<'PY' || fail "another seed"
import json, sys
first, second = (json.load(open(name))["networks"] for name in sys.argv[1:])
shares = lambda t: (t["yield_vswr_1_5"], t["yield_vswr_2"], t["yield_vswr_2_band"])
differ = [shares(a["tolerance"]) != shares(b["tolerance"]) for a, b in zip(first, second)]
assert all(differ), f"the same yields for another seed: {differ}"
assert all(b["tolerance"]["seed"] == 2 for b in second)
PY

# The yields against the independent Monte Carlo: a Q-12 pi and T between tight and loose
# capacitors (yields neither 0 nor 1 at F and over the band), the L networks with their
# "through" places, a normal draw, lossy parts (the losses stay as at F in both), and complex
# terminations, capacitive and inductive (the conjugate match, over the band their series models).
while read -r name arguments; do
    # shellcheck disable=SC2086
    run "$name.json" --report $arguments --samples=20000 --json
    python3 - "$work/$name.json" "$reference" <<'PY' || fail "$name: yields off the reference"
import json, math, subprocess, sys
report = json.load(open(sys.argv[1]))
f_hz = report["frequency_hz"]
# Over a band a termination R + jX is R in series with the L or C that has X at F.
def at(z, f):
    x = z["im"] * f / f_hz if z["im"] > 0 else z["im"] * f_hz / f
    return [z["re"], x]
def point(f):
    return {"f_hz": f, "z1": at(report["inputs"]["z1"], f), "z2": at(report["inputs"]["z2"], f)}
bad = []
for network in report["networks"]:
    tolerance = network["tolerance"]
    parts = [{"kind": p["kind"] if p["present"] else "wire", "placement": p["placement"],
              "value": p["value"] or 0, "loss": p["loss_ohm"] or 0}
             for p in network["exact"]["parts"]]
    band = [point(mhz * 1e6) for mhz in network["band"]["points"]["mhz"]]
    job = {"samples": 20000, "seed": 5, "distribution": tolerance["distribution"],
           "inductor_tolerance": tolerance["inductor_tolerance"],
           "capacitor_tolerance": tolerance["capacitor_tolerance"],
           "parts": parts, "at_f": point(f_hz), "band": band}
    counts = json.loads(subprocess.run([sys.executable, sys.argv[2]], input=json.dumps(job),
                                       capture_output=True, text=True, check=True).stdout)
    n = tolerance["samples"]
    pairs = [("yield_vswr_1_5", tolerance["yield_vswr_1_5"], counts["within_vswr_1_5"]),
             ("yield_vswr_2", tolerance["yield_vswr_2"], counts["within_vswr_2"]),
             ("yield_vswr_2_band", tolerance["yield_vswr_2_band"], counts["within_vswr_2_band"])]
    present = [i for i, p in enumerate(parts) if p["kind"] != "wire"]
    for share, i in zip(tolerance["parts"], present):
        pairs.append((share["label"] + " alone 1.5", share["yield_vswr_1_5"],
                      counts["alone_within_vswr_1_5"][i]))
        pairs.append((share["label"] + " alone 2", share["yield_vswr_2"],
                      counts["alone_within_vswr_2"][i]))
    for what, ours, theirs in pairs:
        p = (ours + theirs / n) / 2
        # Two independent runs of n builds: 4.5 standard deviations of their difference, and at
        # least what one build in a thousand at either end may make.
        spread = 4.5 * math.sqrt(max(p * (1 - p), 1 / n) * 2 / n) + 1e-3
        if abs(ours - theirs / n) > spread:
            bad.append(f"network {network['network']} {what}: {ours} against {theirs / n}")
assert not bad, "; ".join(bad)
PY
done <<'CASES'
pi_tee 14 50 200 12 --tolerance=5,2 --sweep=13.95:14.05:9
wide 3.5 50 600 10 --tolerance=10 --sweep=3.48:3.52:7
normal 7.1 12.5 50 8 --tolerance=8,4 --distribution=normal --sweep=6.9:7.3:5
lossy 14 50 200 20 --tolerance=3 --qu=80,400 --sweep=13.9:14.1:5
complex 14 50 12.5-j20 8 --tolerance=5,3 --sweep=13.9:14.1:5
inductive 7 35+j20 150-j40 6 --tolerance=10 --sweep=6.95:7.05:5
CASES

# The batch: the options hold for every line, each line's figures those of its own report.
printf '14 50 200 12\nx\n3.5 50 600 10\n' |
    "$vellaro" --report - --tolerance=5,2 --sweep=13:15:11 --samples=3000 >"$work/batch.jsonl"
[ $? -eq 2 ] || fail "batch: not the status of its bad line"
run single1.json --report 14 50 200 12 --tolerance=5,2 --sweep=13:15:11 --samples=3000 --json
run single2.json --report 3.5 50 600 10 --tolerance=5,2 --sweep=13:15:11 --samples=3000 --json
run rows.csv --report 14 50 200 12 --tolerance=5,2 --sweep=13:15:11 --samples=3000 --series=E12 \
    --csv
run rows.json --report 14 50 200 12 --tolerance=5,2 --sweep=13:15:11 --samples=3000 --series=E12 \
    --json
python3 - "$work" <<'PY' || fail "batch and csv"
import csv, json, sys
work = sys.argv[1]
records = [json.loads(line) for line in open(f"{work}/batch.jsonl")]
singles = [json.load(open(f"{work}/single{i}.json")) for i in (1, 2)]
assert [r["status"] for r in records] == [0, 2, 0], [r["status"] for r in records]
for record, single in zip([records[0], records[2]], singles):
    got = [n["tolerance"] for n in record["networks"]]
    assert got == [n["tolerance"] for n in single["networks"]], "a batch line's yields differ"
report = json.load(open(f"{work}/rows.json"))
row = next(csv.DictReader(open(f"{work}/rows.csv", newline="")))
for network in report["networks"]:
    i = network["network"]
    for prefix, tolerance in (("", network["tolerance"]),
                              ("standard_", network["standard"]["tolerance"])):
        for key in ("yield_vswr_1_5", "yield_vswr_2", "yield_vswr_2_band", "worst_vswr"):
            assert float(row[f"{prefix}{key}_{i}"]) == tolerance[key], (prefix, key, i)
PY

# Usage errors: status 2, one line of reason, then the pointer to --help.
usage_errors "$vellaro" <<'CASES'
invalid argument '-5' for '--tolerance' (TL or TL,TC: percent of the inductors and capacitors, 0 to below 100)|--report 14 50 200 5 --tolerance=-5
invalid argument '100' for '--tolerance' (TL or TL,TC: percent of the inductors and capacitors, 0 to below 100)|--report 14 50 200 5 --tolerance=100
invalid argument '5,x' for '--tolerance' (TL or TL,TC: percent of the inductors and capacitors, 0 to below 100)|--report 14 50 200 5 --tolerance=5,x
invalid argument '5,' for '--tolerance' (TL or TL,TC: percent of the inductors and capacitors, 0 to below 100)|--report 14 50 200 5 --tolerance=5,
invalid argument '+NAN' for '--tolerance' (TL or TL,TC: percent of the inductors and capacitors, 0 to below 100)|--report 14 50 200 5 --tolerance=+NAN
invalid argument 'gauss' for '--distribution' (uniform or normal)|--report 14 50 200 5 --tolerance=5 --distribution=gauss
invalid argument '0' for '--samples' (builds per network, a whole number from 1 to 100000000)|--report 14 50 200 5 --tolerance=5 --samples=0
invalid argument '1e4' for '--samples' (builds per network, a whole number from 1 to 100000000)|--report 14 50 200 5 --tolerance=5 --samples=1e4
invalid argument '100000001' for '--samples' (builds per network, a whole number from 1 to 100000000)|--report - --tolerance=5 --samples=100000001
invalid argument '1.5' for '--seed' (a whole number from 0 to 18446744073709551615)|--report 14 50 200 5 --tolerance=5 --seed=1.5
invalid argument '-1' for '--seed' (a whole number from 0 to 18446744073709551615)|--report 14 50 200 5 --tolerance=5 --seed=-1
invalid argument '18446744073709551616' for '--seed' (a whole number from 0 to 18446744073709551615)|--report 14 50 200 5 --tolerance=5 --seed=18446744073709551616
invalid argument '0' for '--threads' (a whole number from 1 to 1024)|--report 14 50 200 5 --tolerance=5 --threads=0
invalid argument '2000' for '--threads' (a whole number from 1 to 1024)|--report 14 50 200 5 --tolerance=5 --threads=2000
option '--seed' needs '--tolerance'|--report 14 50 200 5 --seed=3
option '--tolerance' needs '--report'|--tolerance=5
CASES
"$vellaro" --report 0 50 200 5 --tolerance=5 >"$work/out" 2>"$work/err"
[ $? -eq 2 ] || fail "F = 0: not status 2"
[ "$(cat "$work/err")" = "vellaro: --tolerance needs a positive frequency (F = 0)" ] ||
    fail "F = 0: stderr $(cat "$work/err")"

finish report_tolerance
