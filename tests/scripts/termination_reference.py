#!/usr/bin/env python3
"""An independent model of the conjugate match for complex terminations, from the report's JSON
(--json): each network's exact parts, as built, loaded with Z2 = R2 + jX2, must present Z1* at the
R1 terminal (to 1e-6 of |Z1|); the report's own check of them must say the same; the parts
present, of a kind and positive; the network 3 and 4 of equal resistances not designed.
usage: termination_reference.py REPORT.json
Exit status 1 with one line per disagreement.
"""
import json
import math
import sys

failures = []


def fail(text):
    failures.append(text)
    print("FAIL: " + text)


def input_impedance(parts, load, f_hz):
    """Zin at the first part, walking from the load: series parts add, shunt parts go parallel."""
    w = 2 * math.pi * f_hz
    z = load
    for part in reversed(parts):
        if not part["present"]:
            continue
        x = part["value"]
        element = 1j * w * x if part["kind"] == "inductor" else 1 / (1j * w * x)
        z = z + element if part["placement"] == "series" else z * element / (z + element)
    return z


def main():
    report = json.load(open(sys.argv[1]), parse_constant=lambda c: fail(f"JSON constant {c}"))
    inputs = report["inputs"]
    z1 = complex(inputs["z1"]["re"], inputs["z1"]["im"])
    z2 = complex(inputs["z2"]["re"], inputs["z2"]["im"])
    f = report["frequency_hz"]
    case = f"{inputs['f_mhz']} {z1} {z2} {inputs['q']}"
    if report["fault"] is not None:
        fail(f"{case}: fault {report['fault']}")
    for network in report["networks"]:
        name = f"{case} network {network['network']}"
        if network["not_designed"] is not None:
            if z1.real != z2.real or network["network"] < 3:
                fail(f"{name}: not designed ({network['not_designed']})")
            continue
        parts = network["exact"]["parts"]
        for part in parts:
            if part["present"] and not part["value"] > 0:
                fail(f"{name}: {part['label']} of value {part['value']}")
        zin = input_impedance(parts, z2, f)
        if abs(zin - z1.conjugate()) > 1e-6 * abs(z1):
            fail(f"{name}: Zin {zin}, Z1* {z1.conjugate()}")
        check = network["exact"]["check"]
        ours = complex(check["zin_real_ohm"], check["zin_imag_ohm"])
        if abs(ours - zin) > 1e-6 * abs(z1):
            fail(f"{name}: the report's Zin {ours}, the model's {zin}")
        if check["gamma_magnitude"] > 1e-6:
            fail(f"{name}: |Gamma| {check['gamma_magnitude']}")
        if not network["q_reached"] > 0:
            fail(f"{name}: Q reached {network['q_reached']}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
