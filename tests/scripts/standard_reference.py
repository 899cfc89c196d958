#!/usr/bin/env python3
"""The report's best standard parts (--series) against a brute-force search of its own: every
combination of each part's two neighbours in the series (one for a part on a standard value),
and its count, judged by the return loss at F (or
the worst over the sweep), in an independent model of the ladder.

usage: standard_reference.py REPORT.json
"""
import json
import math
import struct
import sys


def single(value):
    return struct.unpack("f", struct.pack("f", value))[0]

SERIES = {
    "E6": [10, 15, 22, 33, 47, 68],
    "E12": [10, 12, 15, 18, 22, 27, 33, 39, 47, 56, 68, 82],
    "E24": [10, 11, 12, 13, 15, 16, 18, 20, 22, 24, 27, 30, 33, 36, 39, 43, 47, 51, 56, 62, 68,
            75, 82, 91],
}


def neighbours(value, series):
    """The largest standard value not above value and the smallest not below it."""
    values = sorted(t / 10 * 10.0 ** e for e in range(-16, 4) for t in SERIES[series])
    below = max(v for v in values if v <= value * (1 + 1e-12))
    above = min(v for v in values if v >= value * (1 - 1e-12))
    return sorted({below, above})


def return_loss(parts, rs, rl, f_hz, losses):
    w = 2 * math.pi * f_hz
    f0 = 2 * math.pi * REPORT["frequency_hz"]
    a, b, c, d = 1, 0, 0, 1
    for kind, placement, x in parts:
        if x is None:
            continue
        if kind == "inductor":
            z = 1j * w * x + (f0 * x / losses[0] if losses else 0)
        else:
            z = 1 / (1j * w * x) + (1 / (f0 * x) / losses[1] if losses else 0)
        m = (1, z, 0, 1) if placement == "series" else (1, 0, 1 / z, 1)
        a, b, c, d = a * m[0] + b * m[2], a * m[1] + b * m[3], c * m[0] + d * m[2], c * m[1] + d * m[3]
    zin = (a * rl + b) / (c * rl + d)
    gamma = abs((zin - rs) / (zin + rs))
    return math.inf if gamma == 0 else -20 * math.log10(gamma)


REPORT = json.load(open(sys.argv[1]))


def main():
    rs, rl = REPORT["inputs"]["r1_ohm"], REPORT["inputs"]["r2_ohm"]
    series = REPORT["series"]
    sweep = REPORT["judging"]
    losses = REPORT["losses"]
    qu = None
    if losses:
        qu = [math.inf if v == "infinity" else v for v in (losses["inductor_qu"], losses["capacitor_qu"])]
    frequencies = [REPORT["frequency_hz"]]
    if sweep:
        n = sweep["points"]
        # The band as the program holds it: the limits in single precision, then in hertz.
        start, stop = single(sweep["start_mhz"]) * 1e6, single(sweep["stop_mhz"]) * 1e6
        frequencies = [start + (stop - start) * i / (n - 1) for i in range(n)]
    ok = True
    for network in REPORT["networks"]:
        standard = network["standard"]
        if standard["missing"] is not None:
            continue
        options = []
        for part in network["exact"]["parts"]:
            zero_part = part["value"] == 0 and (part["kind"], part["placement"]) in (
                ("inductor", "series"), ("capacitor", "shunt"))
            if not part["present"]:
                options.append([None])
            elif zero_part:
                options.append([0.0])
            else:
                options.append(neighbours(part["value"], series))
        # A part on a standard value (10.000u, 0.1p) is its own only neighbour.
        count = len(options[0]) * len(options[1]) * len(options[2])
        if standard["best"]["combinations"] != count:
            print(f"FAIL: {series} {network['name']}: {standard['best']['combinations']} "
                  f"combinations, {count} in the brute force")
            ok = False
        best = -math.inf
        for x0 in options[0]:
            for x1 in options[1]:
                for x2 in options[2]:
                    parts = [(p["kind"], p["placement"], x) for p, x in zip(network["exact"]["parts"], (x0, x1, x2))]
                    judged = min(return_loss(parts, rs, rl, f, qu) for f in frequencies)
                    best = max(best, judged)
        ours = standard["best"]["judged_return_loss_db"]
        ours = math.inf if ours == "infinity" else ours
        if not math.isclose(best, ours, rel_tol=1e-9, abs_tol=1e-9):
            print(f"FAIL: {series} {network['name']}: brute force {best:.6f} dB, report {ours}")
            ok = False
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
