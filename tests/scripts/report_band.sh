#!/usr/bin/env bash
# The report's sweep (--sweep) against an independent model of the networks and against
# ngspice's AC sweep of the netlists it writes: gain and |Gamma| at every point, band edges,
# F / BW, the attenuation of the harmonics.
set -u
vellaro=$1
command -v ngspice >/dev/null || { echo "ngspice not installed"; exit 77; }
command -v python3 >/dev/null || { echo "python3 not installed"; exit 77; }
source "$(dirname "$0")/check_support.bash"
reference="$(dirname "$0")/band_reference.py"

# Ordinary, a higher Q, a large ratio, "through C31" with L22 = 0, VHF, a high Q whose printed
# rounding spoils the match at F, negative parts (network 4 has no band), the default band,
# lossy parts.
while read -r f r1 r2 q options; do
    dir="$work/$f-$r1-$r2-$q-${options//[^a-z0-9]/_}"
    # shellcheck disable=SC2086
    if ! "$vellaro" --report "$f" "$r1" "$r2" "$q" $options --json --spice="$dir" \
        >"$dir.json" 2>"$dir.err"; then
        fail "$f $r1 $r2 $q $options: status $? $(cat "$dir.err")"
        continue
    fi
    python3 "$reference" "$dir.json" "$dir" || failures=$((failures + 1))
done <<'CASES'
14 50 200 5 --sweep=7:21:57
14 50 200 20 --sweep=12:16:81
3.5 50 600 10 --sweep=1:10:46
1.8 5 50 0.5 --sweep=0.9:2.7:37
144 75 300 8 --sweep=100:200:51
10 50 200 150 --sweep=9.9:10.1:41
14 50 200 -3 --sweep=10:20:11
7.1 12.5 50 2 --sweep
14 50 200 20 --sweep=12:16:41 --qu=100,500
CASES

# The figures an engineer reads off, as the text shows them: at Q 20 the printed Q is not
# f0 / BW; the pi network's second harmonic is far below network 4's.
"$vellaro" --report 14 50 200 20 --sweep >"$work/q20.txt"
grep -qF "    gain within 3 dB of F: 13.2412 to 14.6524 MHz, F/BW 9.921" "$work/q20.txt" ||
    fail "q 20: pi 3 dB band $(grep -m1 'gain within' "$work/q20.txt")"
"$vellaro" --report 14 50 200 5 --sweep >"$work/q5.txt"
grep -qF "    gain within 3 dB of F: none below F to 16.5563 MHz, no F/BW" "$work/q5.txt" ||
    fail "q 5: a low-pass pi has no lower 3 dB point: $(grep -m1 'gain within' "$work/q5.txt")"
grep -qF "at 2F 21.84 dB below F" "$work/q5.txt" || fail "q 5: pi 2F attenuation"
grep -qF "at 2F 7.11 dB below F" "$work/q5.txt" || fail "q 5: network 4 2F attenuation"
"$vellaro" --report 14 50 200 5 --sweep=1:2 >"$work/outside.txt"
grep -qF "    VSWR below 2: 12.6871 (outside the sweep) to 15.0396 (outside the sweep) MHz" \
    "$work/outside.txt" || fail "edges outside the sweep: $(grep -m1 'below 2' "$work/outside.txt")"

finish report_band
