#!/usr/bin/env bash
# A termination named by its Touchstone file: every spelling of one load (35 - j20 ohm at 14 MHz)
# designs the networks its impedance typed as a word designs, on the command line and in batch
# lines; broken files and frequencies outside the file are usage errors before anything is
# written; the report says which file it measured and the JSON (held to the schema) too.
set -u
vellaro=$1
source "$(dirname "$0")/check_support.bash"
python3 -c 'import jsonschema' 2>/dev/null || { echo "python3-jsonschema not installed"; exit 77; }
data="$VELLARO_TESTDATA_DIR/touchstone"
schema="$(dirname "$0")/../../docs/report.schema.json"

"$vellaro" --report 14 50 35-j20 5 --json >"$work/typed.json" || fail "typed load: status $?"
: >"$work/lines"
for file in "$data"/spellings/*; do
    name=$(basename "$file")
    "$vellaro" --report 14 50 "$file" 5 --json >"$work/$name.json" 2>"$work/err" ||
        fail "$name: status $? $(cat "$work/err")"
    echo "14 50 $file 5" >>"$work/lines"
done
"$vellaro" --report - <"$work/lines" >"$work/batch.jsonl" || fail "batch: status $?"
python3 - "$work" "$schema" "$data/spellings" <<'PY' || fail "a measured load designs otherwise than its typed impedance"
import json, sys, pathlib, jsonschema
work, schema, spellings = pathlib.Path(sys.argv[1]), json.load(open(sys.argv[2])), sys.argv[3]
typed = json.load(open(work / "typed.json"))
files = sorted(pathlib.Path(spellings).iterdir())
assert len(files) == 10, files
records = [json.loads(line) for line in open(work / "batch.jsonl")]
assert len(records) == 10, len(records)
for path, record in zip(files, records):
    report = json.load(open(work / (path.name + ".json")))
    jsonschema.validate(report, schema)
    jsonschema.validate(record, schema)
    for got, how in [(report, "argument"), (record, "batch line")]:
        assert got["networks"] == typed["networks"], f"{path.name} as {how}: other networks"
        z2 = got["inputs"]["z2"]
        assert (z2["re"], z2["im"]) == (35, -20), f"{path.name} as {how}: Z2 {z2}"
        measured = z2["measured"]
        assert measured["file"] == str(path), measured
        assert abs(complex(measured["re"], measured["im"]) - (35 - 20j)) < 1e-9, measured
    assert report["inputs"]["z1"]["measured"] is None
PY
"$vellaro" --report 14 50 "$data/spellings/ri_mhz.s1p" 5 >"$work/out" || fail "text: status $?"
grep -qxF "Z2 measured: $data/spellings/ri_mhz.s1p, at F 35 - j20 ohm (its reflection interpolated linearly between the file's points)" \
    "$work/out" || fail "text: $(sed -n 3p "$work/out")"

# Usage errors name the file and, for a broken file, the line; nothing is written.
printf '! antenna\n# MHz S RI R 50\n14 0.1\n' >"$work/odd.s1p"
cp "$data/two_port/shunt_c_z_normalised.s2p" "$work/two.s2p"
while IFS='|' read -r expected arguments; do
    # shellcheck disable=SC2086
    "$vellaro" --report $arguments --touchstone="$work/none" >"$work/out" 2>"$work/err"
    status=$?
    [ "$status" -eq 2 ] || fail "'$arguments': status $status"
    [ "$(head -1 "$work/err")" = "vellaro: ${expected//WORK/$work}" ] ||
        fail "'$arguments': $(head -1 "$work/err")"
    [ -s "$work/out" ] && fail "'$arguments': a report was printed"
    [ -e "$work/none" ] && fail "'$arguments': files were written"
done <<CASES
R2 WORK/odd.s1p line 3: 2 numbers; a 1-port's line has 3 numbers (the frequency and one pair)|14 50 $work/odd.s1p 5
R2 WORK/two.s2p: a 2-port file is not a termination: its S11 is the load only with the reference resistance at its other port; save the port's reflection as a 1-port (.s1p) file|14 50 $work/two.s2p 5
R2 cannot read WORK/missing.s1p: no such file|14 50 $work/missing.s1p 5
R1 $data/spellings/ri_mhz.s1p holds 13.5 to 14.5 MHz, F is 15 MHz|15 $data/spellings/ri_mhz.s1p 200 5
R2 $data/spellings/ri_mhz.s1p holds 13.5 to 14.5 MHz, the sweep asks for 13.4 to 14.5 MHz|14 50 $data/spellings/ri_mhz.s1p 5 --sweep=13.4:14.5
R1 $data/spellings/ri_mhz.s1p holds 13.5 to 14.5 MHz, the sweep asks for 13.5 to 14.6 MHz|14 $data/spellings/ri_mhz.s1p 200 5 --sweep=13.5:14.6
R2 $data/spellings/ri_mhz.s1p holds 13.5 to 14.5 MHz, the sweep asks for 7 to 21 MHz|14 50 $data/spellings/ri_mhz.s1p 5 --sweep
R2 $data/spellings/ri_mhz.s1p holds 13.5 to 14.5 MHz, the sweep asks for 7 to 21 MHz|14 50 $data/spellings/ri_mhz.s1p 5 --plot=$work/none/plot.png
R2 $data/spellings/ri_mhz.s1p holds 13.5 to 14.5 MHz, the sweep asks for 13 to 14 MHz|14 50 $data/spellings/ri_mhz.s1p 5 --band=13:14 --series=E12
CASES
echo "14 50 $data/spellings/ri_mhz.s1p 5" >"$work/line"
"$vellaro" --report - --sweep=13:14 <"$work/line" >"$work/out" || true
grep -qF '"error": "R2 '"$data"'/spellings/ri_mhz.s1p holds 13.5 to 14.5 MHz, the sweep asks for 13 to 14 MHz"' \
    "$work/out" || fail "batch line's band outside the file: $(cat "$work/out")"

# Over a band the measured load is its file's at every point: the sweep's |Gamma| and VSWR, the
# band edges and the standard set judged over --band held against the file interpolated in
# Python. The antenna's edges lie beyond its data; the short file's VSWR edges inside it, the
# band's ends typed as the file's own.
reference="$(dirname "$0")/measured_band_reference.py"
antenna="$data/antenna/delta_loop_20m.s1p"
while read -r arguments; do
    # shellcheck disable=SC2086
    "$vellaro" --report $arguments --json >"$work/band.json" 2>"$work/err" ||
        fail "'$arguments': status $? $(cat "$work/err")"
    python3 -c 'import json, sys, jsonschema; jsonschema.validate(json.load(open(sys.argv[1])), json.load(open(sys.argv[2])))' \
        "$work/band.json" "$schema" || fail "'$arguments': JSON off the schema"
    python3 "$reference" "$work/band.json" || fail "'$arguments': the band is not the file's"
done <<CASES
14.1 50 $antenna 5 --sweep=13.9:14.4:41
14 50 $data/spellings/ri_mhz.s1p 20 --sweep=13.5:14.5:17
14 $data/spellings/ri_mhz.s1p 200 5 --sweep=13.5:14.5:9 --tolerance=5 --samples=200
14 50 $data/spellings/ri_mhz.s1p 20 --band=13.8:14.2:5 --series=E12
CASES
"$vellaro" --report 14.1 50 "$antenna" 5 --sweep=13.9:14.4:3 >"$work/out" || fail "antenna text: status $?"
python3 - "$work/out" <<'PY' || fail "antenna text: $(sed -n 3p "$work/out"; sed -n 12,15p "$work/out")"
import sys
text = open(sys.argv[1]).read()
assert "Over the band: Z1 a pure resistance, Z2 from its file at every frequency\n" in text
assert "    VSWR below 2: outside the file's data to outside the file's data MHz\n" in text
assert "at 2F none, outside the file's data, at 3F none, outside the file's data\n" in text
assert "Bode-Fano" not in text
PY

# The pictures of a measured load: written, and not those of its impedance at F typed as a word
# (which the series model would draw over the band).
for picture in plot smith; do
    "$vellaro" --report 14.1 50 "$antenna" 5 --sweep=13.9:14.4 --$picture="$work/measured.png" \
        >/dev/null || fail "$picture: status $?"
    "$vellaro" --report 14.1 50 110.00001+j5.9130598e-05 5 --sweep=13.9:14.4 \
        --$picture="$work/typed.png" >/dev/null || fail "typed $picture: status $?"
    [ "$(head -c 8 "$work/measured.png" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] ||
        fail "$picture: no PNG written"
    cmp -s "$work/measured.png" "$work/typed.png" && fail "$picture: drawn from the series model"
done

finish report_measured
