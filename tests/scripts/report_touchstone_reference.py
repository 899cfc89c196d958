"""The report's .s2p files against scikit-rf and a chain-matrix model of each network.

    report_touchstone_reference.py REPORT.json DIR START_MHZ STOP_MHZ POINTS

Each network of the JSON report (and its best standard choice, with --series) has its file in
DIR: scikit-rf reads it without a warning, on 50 ohm at both ports, at the sweep's frequencies;
its S-parameters agree with the model of the report's exact parts (their loss resistances
included) to 1e-9; between R1 at port 1 and R2 at port 2 the reflection at F is the exact
check's |Gamma|.
Exit status 1 with one line per disagreement.
"""
import json
import sys
from pathlib import Path

import numpy as np

from touchstone_reference import model_s, network_quietly

NAMES = ["network1_pi", "network2_tee", "network3_series_l", "network4_series_c"]


def ladder(parts):
    """The model's parts from the JSON's: absent places join their nodes and are left out."""
    return [(p["placement"], "L" if p["kind"] == "inductor" else "C", p["value"], p["loss_ohm"])
            for p in parts if p["present"]]


def termination(inputs, name):
    """Z1 or Z2 as the JSON states it; a resistance in a report without the terminations."""
    z = inputs.get(name)
    return complex(z["re"], z["im"]) if z else complex(inputs[f"r{name[1]}_ohm"])


def reflection_on(s, inputs):
    """The conjugate match's |Gamma| = |Zin - Z1*| / |Zin + Z1| with Z2 at port 2, from S on
    50 ohm (scikit-rf 0.15's renormalize fails on today's numpy)."""
    z1, z2 = termination(inputs, "z1"), termination(inputs, "z2")
    load = (z2 - 50) / (z2 + 50)
    gamma_in = s[0, 0] + s[0, 1] * s[1, 0] * load / (1 - s[1, 1] * load)
    z_in = 50 * (1 + gamma_in) / (1 - gamma_in)
    return abs((z_in - z1.conjugate()) / (z_in + z1))


def check_file(path, choice, report, frequencies, failures):
    network, said = network_quietly(path)
    if said:
        failures.append(f"{path.name}: scikit-rf warns: {said}")
    if network.f.shape != frequencies.shape or \
            np.max(np.abs(network.f - frequencies) / frequencies) > 1e-14:
        failures.append(f"{path.name}: frequencies {network.f[:2]} ..., not the sweep's")
        return
    if not np.all(network.z0 == 50):
        failures.append(f"{path.name}: reference read back as {network.z0[0]}")
    parts = ladder(choice["parts"])
    worst = max(np.max(np.abs(network.s[i] - model_s(parts, f, 50.0)))
                for i, f in enumerate(network.f))
    if worst > 1e-9:
        failures.append(f"{path.name}: S differs from the chain-matrix model by {worst}")
    at_f = np.flatnonzero(network.f == report["frequency_hz"])
    if choice["check"]["state"] == "checked" and at_f.size:
        gamma = reflection_on(network.s[at_f[0]], report["inputs"])
        if abs(gamma - choice["check"]["gamma_magnitude"]) > 1e-9:
            failures.append(f"{path.name}: |Gamma| between R1 and R2 at F is {gamma}, the "
                            f"check's {choice['check']['gamma_magnitude']}")


def main(report_path, directory, start_mhz, stop_mhz, points):
    report = json.load(open(report_path))
    frequencies = np.linspace(start_mhz, stop_mhz, points) * 1e6
    failures = []
    expected = []
    for network, name in zip(report["networks"], NAMES):
        if not network["complete"] or network.get("not_designed"):
            continue
        expected.append(directory / f"{name}.s2p")
        check_file(expected[-1], network["exact"], report, frequencies, failures)
        standard = network.get("standard")
        if standard and standard["missing"] is None:
            expected.append(directory / f"{name}_{report['series']}_best.s2p")
            check_file(expected[-1], standard["best"]["choice"], report, frequencies, failures)
    if report["touchstone_files"] != [str(path) for path in expected]:
        failures.append(f"touchstone_files {report['touchstone_files']}, not {expected}")
    for failure in failures:
        print("FAIL:", failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], Path(sys.argv[2]), float(sys.argv[3]), float(sys.argv[4]),
                  int(sys.argv[5])))
