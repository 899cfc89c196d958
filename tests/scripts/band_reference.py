#!/usr/bin/env python3
"""An independent model of the report's networks over a band, and ngspice's AC sweep of the
netlists the report writes, each compared with the report's JSON (--sweep --spice --json).

usage: band_reference.py REPORT.json NETLIST_DIR

The model builds each network's chain (ABCD) matrix from the parts in the JSON, with its own
complex arithmetic: Zin, |Gamma| and the transducer gain at every sweep point, the band edges by
its own bisection, the attenuation at 2F and 3F. ngspice runs each written netlist with a sweep
over the same points. Exit status 1 with one line per disagreement.
"""
import cmath
import json
import math
import os
import re
import subprocess
import sys
import tempfile

failures = []


def fail(text):
    failures.append(text)
    print("FAIL: " + text)


def number(value):
    """JSON figures: numbers, or the strings "infinity" / "-infinity"."""
    if value == "infinity":
        return math.inf
    if value == "-infinity":
        return -math.inf
    return value


def chain_matrix(parts, f_hz):
    w = 2 * math.pi * f_hz
    a, b, c, d = 1, 0, 0, 1
    for part in parts:
        if not part["present"]:
            continue
        x = part["value"]
        z = 1j * w * x if part["kind"] == "inductor" else 1 / (1j * w * x)
        z += part.get("loss_ohm", 0.0)
        if part["placement"] == "series":
            pa, pb, pc, pd = 1, z, 0, 1
        else:
            pa, pb, pc, pd = 1, 0, 1 / z, 1
        a, b, c, d = a * pa + b * pc, a * pb + b * pd, c * pa + d * pc, c * pb + d * pd
    return a, b, c, d


def response(parts, rs, rl, f_hz):
    a, b, c, d = chain_matrix(parts, f_hz)
    zin = (a * rl + b) / (c * rl + d)
    gamma = abs((zin - rs) / (zin + rs))
    gain = 4 * rs * rl / abs(a * rl + b + c * rs * rl + d * rs) ** 2
    return gamma, gain


def vswr(gamma):
    return math.inf if gamma >= 1 else (1 + gamma) / (1 - gamma)


def edge(inside, f, direction):
    """First crossing from f outward: a grid of 0.01 % steps, then bisection."""
    step = 1.0001 ** direction
    last, x = f, f * step
    while f / 1000 < x < f * 1000:
        if not inside(x):
            lo, hi = last, x
            for _ in range(200):
                mid = (lo + hi) / 2
                if inside(mid):
                    lo = mid
                else:
                    hi = mid
            return (lo + hi) / 2
        last, x = x, x * step
    return None


def check_edges(case, name, parts, rs, rl, f, inside, edges):
    for side, direction in (("lower", -1), ("upper", 1)):
        ours = edges[side]
        if not inside(f):
            if ours["state"] != "not_at_f":
                fail(f"{case} {name} {side}: reference has no band at F, report {ours}")
            continue
        reference = edge(inside, f, direction)
        if reference is None:
            if ours["state"] != "none":
                fail(f"{case} {name} {side}: reference finds none, report {ours}")
            continue
        if ours["mhz"] is None or abs(ours["mhz"] * 1e6 - reference) > 1e-3 * f:
            fail(f"{case} {name} {side}: reference {reference / 1e6:.6f} MHz, report {ours}")


def spice_sweep(netlist_path, rs, rl, f1, f2, points):
    """ngspice's gain and |Gamma| at the sweep's points, from the netlist as written."""
    text = open(netlist_path).read()
    load_node = re.search(r"^R2 (\S+) 0 ", text, re.M).group(1)
    body = re.sub(r"^\.control$.*?^\.endc$\n", "", text, flags=re.M | re.S)
    body = re.sub(r"^\.end\n?$", "", body, flags=re.M)
    with tempfile.TemporaryDirectory() as scratch:
        out = os.path.join(scratch, "out.txt")
        deck = os.path.join(scratch, "deck.cir")
        open(deck, "w").write(body + f""".control
option numdgt=15
ac lin {points} {f1!r} {f2!r}
let g = 4 * {rs!r} * mag(v({load_node}))^2 / {rl!r}
let zin = v(in) / ((v(source) - v(in)) / {rs!r})
let gm = mag((zin - {rs!r}) / (zin + {rs!r}))
set wr_singlescale
wrdata {out} g gm
quit
.endc
.end
""")
        subprocess.run(["ngspice", "-b", deck], check=True, capture_output=True)
        rows = [line.split() for line in open(out) if line.strip()]
    return [(float(r[0]), float(r[1]), float(r[2])) for r in rows]


def main():
    report = json.load(open(sys.argv[1]), parse_constant=lambda c: fail(f"JSON constant {c}"))
    netlist_dir = sys.argv[2]
    inputs = report["inputs"]
    rs, rl = inputs["r1_ohm"], inputs["r2_ohm"]
    f = report["frequency_hz"]
    case = f"{inputs['f_mhz']} {rs} {rl} {inputs['q']}"
    sweep = report["sweep"]
    for network in report["networks"]:
        name = network["name"]
        band = network["band"]
        if network["exact"]["check"]["state"] != "checked":
            if band is not None:
                fail(f"{case} {name}: a band for a network that was not checked")
            continue
        parts = network["exact"]["parts"]
        points = band["points"]
        # The model at every sweep point.
        for i, mhz in enumerate(points["mhz"]):
            gamma, gain = response(parts, rs, rl, mhz * 1e6)
            ours_gamma = points["gamma_magnitude"][i]
            ours_gain = 10 ** (number(points["gain_db"][i]) / 10)
            if abs(ours_gamma - gamma) > 1e-9 * max(gamma, 1e-3):
                fail(f"{case} {name} {mhz} MHz: |Gamma| model {gamma}, report {ours_gamma}")
            if abs(ours_gain - gain) > 1e-9 * max(gain, 1e-9):
                fail(f"{case} {name} {mhz} MHz: gain model {gain}, report {ours_gain}")
            if abs(number(points["vswr"][i]) - vswr(gamma)) > 1e-6 * vswr(gamma):
                fail(f"{case} {name} {mhz} MHz: VSWR model {vswr(gamma)}")
            efficiency = gain / (1 - gamma ** 2)
            if abs(points["efficiency"][i] - efficiency) > 1e-9:
                fail(f"{case} {name} {mhz} MHz: efficiency model {efficiency}, "
                     f"report {points['efficiency'][i]}")
        # Band edges and harmonics in the model.
        gain_at_f = 10 * math.log10(response(parts, rs, rl, f)[1])
        check_edges(case, name + " VSWR 1.5", parts, rs, rl, f,
                    lambda x: vswr(response(parts, rs, rl, x)[0]) <= 1.5, band["vswr_1_5"])
        check_edges(case, name + " VSWR 2", parts, rs, rl, f,
                    lambda x: vswr(response(parts, rs, rl, x)[0]) <= 2.0, band["vswr_2"])
        check_edges(case, name + " gain 3 dB", parts, rs, rl, f,
                    lambda x: 10 * math.log10(response(parts, rs, rl, x)[1]) >= gain_at_f - 3,
                    band["gain_3_db"])
        for harmonic, key in ((2, "attenuation_2f_db"), (3, "attenuation_3f_db")):
            reference = gain_at_f - 10 * math.log10(response(parts, rs, rl, harmonic * f)[1])
            if abs(number(band[key]) - reference) > 0.1:
                fail(f"{case} {name}: {harmonic}F model {reference:.3f} dB, report {band[key]}")
        # ngspice at the same points, from the netlist as written (0.1 %).
        netlist = os.path.join(netlist_dir, network_file(network["network"]))
        rows = spice_sweep(netlist, rs, rl, sweep["start_mhz"] * 1e6, sweep["stop_mhz"] * 1e6,
                           sweep["points"])
        if len(rows) != len(points["mhz"]):
            fail(f"{case} {name}: ngspice gave {len(rows)} points, report {len(points['mhz'])}")
            continue
        for (hz, gain, gamma), i in zip(rows, range(len(rows))):
            ours_gain = 10 ** (number(points["gain_db"][i]) / 10)
            ours_gamma = points["gamma_magnitude"][i]
            if abs(hz - points["mhz"][i] * 1e6) > 1e-6 * hz:
                fail(f"{case} {name}: ngspice point {hz} Hz, report {points['mhz'][i]} MHz")
            if abs(ours_gain - gain) > 1e-3 * gain:
                fail(f"{case} {name} {hz} Hz: ngspice gain {gain}, report {ours_gain}")
            if abs(ours_gamma - gamma) > 1e-3 * gamma + 1e-6:
                fail(f"{case} {name} {hz} Hz: ngspice |Gamma| {gamma}, report {ours_gamma}")
    return 1 if failures else 0


def network_file(number):
    return ["network1_pi.cir", "network2_tee.cir", "network3_series_l.cir",
            "network4_series_c.cir"][number - 1]


if __name__ == "__main__":
    sys.exit(main())
