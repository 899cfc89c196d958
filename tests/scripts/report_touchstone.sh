#!/usr/bin/env bash
# The report's --touchstone files: each network's .s2p read back in scikit-rf without a warning
# and held against a chain-matrix model of its exact parts (report_touchstone_reference.py), and
# the same command writing the same bytes.
set -u
vellaro=$1
source "$(dirname "$0")/check_support.bash"
skrf_python
reference="$(dirname "$0")/report_touchstone_reference.py"

# Arguments | sweep start, stop, points. Ordinary with E12 best choices on the bare sweep;
# "through C31" and L22 = 0 with lossy parts; VHF on a fine grid; a negative C42 (no part one
# can buy, but a circuit all the same); complex terminations; equal resistances, where the L
# networks have nothing to design and no file.
while IFS='|' read -r arguments band; do
    dir="$work/${arguments// /_}"
    # shellcheck disable=SC2086
    if ! "$vellaro" --report $arguments --json --touchstone="$dir" >"$dir.json" 2>"$dir.err"; then
        fail "$arguments: status $? $(cat "$dir.err")"
        continue
    fi
    # shellcheck disable=SC2086
    "$python" "$reference" "$dir.json" "$dir" $band >/dev/null ||
        fail "$arguments: the files disagree"
done <<'CASES'
14 50 200 5 --series=E12|7 21 201
1.8 5 50 0.5 --sweep=1:3:11 --qu=80,400|1 3 11
144 75 300 8 --sweep=100:200:1001|100 200 1001
14 50 200 -3 --series=E12|7 21 201
14 50+j30 200-j40 5 --series=E12|7 21 201
14 50 50 5|7 21 201
CASES

# What the file says of itself, and nothing that changes from run to run.
"$vellaro" --report 14 50 200 5 --touchstone="$work/again" >/dev/null ||
    fail "second run: status $?"
cmp -s "$work/14_50_200_5_--series=E12/network2_tee.s2p" "$work/again/network2_tee.s2p" ||
    fail "the same design wrote different bytes"
cat >"$work/expected" <<EXPECTED
! vellaro $(sed -n 's/^vellaro \([0-9.]*\)$/\1/p' <("$vellaro" --version))
! vellaro network 2, tee: C21=85.5p     L21=2.009u     L22=3.501u     (Q=5.07)
! The parts of this file: C21=85.534874p     L21=2.0085406u     L22=3.5014076u
! Inputs: F = 14 MHz, R1 = 50 ohm, R2 = 200 ohm, Q = 5
! Frequencies: 7 to 21 MHz in 201 points
! Port 1: the R1 terminal (source side); port 2: the R2 terminal (load side)
! Both ports on 50 ohm; renormalised to R1 and R2, S11 is the match's reflection
# MHz S RI R 50
! MHz S11 (re im) S21 S12 S22
EXPECTED
head -9 "$work/again/network2_tee.s2p" | cmp -s - "$work/expected" ||
    fail "header: $(head -9 "$work/again/network2_tee.s2p" | diff - "$work/expected")"

finish report_touchstone
