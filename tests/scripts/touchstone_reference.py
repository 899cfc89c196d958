"""The Touchstone reader and writer against scikit-rf, an independent reader.

    touchstone_reference.py PROBE TESTDATA_TOUCHSTONE WORK

1. Each version 1.1 S-parameter file scikit-rf reads (its own test files and ours): the same
   frequencies and S-parameters from vellaro's reader (the probe's "read") to 1e-12.
2. Ladders written as .s2p by vellaro's writer (the probe's "ladder"): scikit-rf reads each
   without a warning, and its S-parameters agree with a chain-matrix model written here to 1e-9.
Exit status 1 with one line per disagreement.
"""
import subprocess
import sys
import warnings
from pathlib import Path

import numpy as np
import skrf

# scikit-rf reads S-parameters of version 1.1 only: our Z, Y and version 2.0 files are held
# against the typed load in the calculation tests instead.
READ_ALIKE = [
    "spellings/ri_mhz.s1p", "spellings/ma_hz_tabs.s1p", "spellings/db_ghz_crlf.s1p",
    "scikit-rf/ring_slot_measured.s1p", "scikit-rf/hfss_oneport_ma.s1p",
    "scikit-rf/ntwk_arbitrary_frequency.s2p", "scikit-rf/thru.s2p",
    "scikit-rf/series_inductor_0.1nH.s2p", "scikit-rf/series_capacitor_0.01pF.s2p",
]


def network_quietly(path):
    """scikit-rf's network of a file; its own unclosed-file notice is not about the file."""
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        network = skrf.Network(str(path))
    said = [str(w.message) for w in caught if not issubclass(w.category, ResourceWarning)]
    return network, said


def probe_read(probe, path):
    out = subprocess.run([probe, "read", str(path)], capture_output=True, text=True, check=True)
    lines = out.stdout.splitlines()
    ports = int(lines[0].split()[1])
    rows = np.array([[float(x) for x in line.split()] for line in lines[1:]])
    pairs = rows[:, 1::2] + 1j * rows[:, 2::2]  # S11 S21 S12 S22
    s = np.zeros((len(rows), ports, ports), dtype=complex)
    s[:, 0, 0] = pairs[:, 0]
    if ports == 2:
        s[:, 1, 0], s[:, 0, 1], s[:, 1, 1] = pairs[:, 1], pairs[:, 2], pairs[:, 3]
    return rows[:, 0], s


def chain_matrix(parts, f):
    """ABCD of the ladder at f, parts as (placement, kind, value[, loss ohms]) from port 1."""
    w = 2 * np.pi * f
    m = np.eye(2, dtype=complex)
    for placement, kind, value, *loss in parts:
        z = 1j * w * value if kind == "L" else 1 / (1j * w * value)
        z += loss[0] if loss else 0.0
        step = [[1, z], [0, 1]] if placement == "series" else [[1, 0], [1 / z, 1]]
        m = m @ np.array(step, dtype=complex)
    return m


def model_s(parts, f, z0):
    (a, b), (c, d) = chain_matrix(parts, f)
    denominator = a + b / z0 + c * z0 + d
    return np.array([[(a + b / z0 - c * z0 - d) / denominator,
                      2 * (a * d - b * c) / denominator],
                     [2 / denominator, (-a + b / z0 - c * z0 + d) / denominator]])


def main(probe, data, work):
    failures = []

    for name in READ_ALIKE:
        theirs, _ = network_quietly(data / name)
        f, s = probe_read(probe, data / name)
        if f.shape != theirs.f.shape or np.max(np.abs(f - theirs.f) / theirs.f) > 1e-15:
            failures.append(f"{name}: frequencies differ from scikit-rf's")
        elif np.max(np.abs(s - theirs.s)) > 1e-12:
            failures.append(f"{name}: S differs from scikit-rf's by {np.max(np.abs(s - theirs.s))}")

    # The four networks of 14 MHz, 50 to 200 ohm, Q 5 as printed, a high-pass L, a VHF pi.
    LADDERS = {
        "pi": "shunt:C:346.1e-12 series:L:0.861e-6 shunt:C:199.1e-12",
        "tee": "series:L:2.009e-6 shunt:C:85.5e-12 series:L:3.501e-6",
        "series_l": "series:L:2.842e-6 series:C:69.6e-12 shunt:C:98.5e-12",
        "series_c": "series:C:131.3e-12 shunt:C:185.8e-12 shunt:L:0.455e-6",
        "high_pass": "series:C:100e-12 shunt:L:1e-6",
        "vhf_pi": "shunt:C:12e-12 series:L:0.1e-6 shunt:C:18e-12",
    }
    for name, text in LADDERS.items():
        parts = [tuple(p.split(":")) for p in text.split()]
        parts = [(placement, kind, float(value)) for placement, kind, value in parts]
        path = work / f"{name}.s2p"
        subprocess.run([probe, "ladder", str(path), "50", "1e6", "300e6", "300", *text.split()],
                       check=True)
        network, said = network_quietly(path)
        if said:
            failures.append(f"{name}: scikit-rf warns: {said}")
        if network.f.shape != (300,) or network.f[0] != 1e6 or abs(network.f[-1] - 300e6) > 1e-6:
            failures.append(f"{name}: frequencies read back as {network.f[:2]} ... {network.f[-1:]}")
            continue
        if not np.all(network.z0 == 50):
            failures.append(f"{name}: reference read back as {network.z0[0]}")
        worst = max(np.max(np.abs(network.s[i] - model_s(parts, f, 50.0)))
                    for i, f in enumerate(network.f))
        if worst > 1e-9:
            failures.append(f"{name}: S differs from the chain-matrix model by {worst}")

    for failure in failures:
        print("FAIL:", failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], Path(sys.argv[2]), Path(sys.argv[3])))
