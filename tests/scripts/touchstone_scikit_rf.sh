#!/usr/bin/env bash
# The Touchstone reader and writer held against scikit-rf (Debian's python3-scikit-rf): the
# same numbers from the same files, and the written .s2p of a few ladders read back there and
# compared with an independent chain-matrix model (touchstone_reference.py).
set -u
vellaro=$1
source "$(dirname "$0")/check_support.bash"
probe="$(dirname "$vellaro")/tests/touchstone_probe"
reference="$(dirname "$0")/touchstone_reference.py"

skrf_python
[ -x "$probe" ] || { fail "no $probe"; finish touchstone_scikit_rf; }

"$python" "$reference" "$probe" "$VELLARO_TESTDATA_DIR/touchstone" "$work" 2> >(grep -v "matplotlib not found" >&2) ||
    fail "scikit-rf disagrees"

# What our reader refuses that scikit-rf takes: a frequency given twice, a complex reference.
"$probe" read "$VELLARO_TESTDATA_DIR/touchstone/scikit-rf/ntwk_noise.s2p" >/dev/null 2>"$work/noise.err"
[ $? -eq 2 ] && grep -qF "ntwk_noise.s2p line 12: frequency 1.5 is not above the one before, 1.5" "$work/noise.err" ||
    fail "a repeated frequency: $(cat "$work/noise.err")"

finish touchstone_scikit_rf
