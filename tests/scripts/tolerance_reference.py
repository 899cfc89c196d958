#!/usr/bin/env python3
"""An independent Monte Carlo of the tolerance yields, with its own random numbers (Python's
Mersenne Twister) and its own ladder: the counts a tolerance run makes, for comparison within
their statistical spread.

usage: tolerance_reference.py < JOB.json > COUNTS.json

JOB: {"samples", "seed", "distribution": "uniform" | "normal", "inductor_tolerance",
"capacitor_tolerance", "parts": [{"kind", "placement", "value"}] from the source side (kind
"wire" for no part; an optional "loss", a series resistance in ohms that stays as it is
when the value is drawn), "at_f": POINT, "band": [POINT, ...]}, POINT = {"f_hz", "z1": [re, im],
"z2": [re, im]}. Each present part is drawn independently: uniform within +-tolerance, or normal
with the tolerance as 3 sigma, values beyond it drawn again. VSWR from |Gamma| = |Zin - Z1*| /
|Zin + Z1|.
"""
import json
import math
import random
import sys


def input_impedance(parts, z2, f_hz):
    w = 2 * math.pi * f_hz
    z = z2
    for part in reversed(parts):
        if part["kind"] == "wire":
            if part["placement"] == "shunt":
                z = 0j
            continue
        x = 1j * w * part["value"] if part["kind"] == "inductor" else 1 / (1j * w * part["value"])
        x += part.get("loss", 0)
        z = z + x if part["placement"] == "series" else z * x / (z + x)
    return z


def vswr(parts, point):
    z1 = complex(*point["z1"])
    zin = input_impedance(parts, complex(*point["z2"]), point["f_hz"])
    gamma = abs((zin - z1.conjugate()) / (zin + z1))
    return math.inf if gamma >= 1 else (1 + gamma) / (1 - gamma)


def factor(generator, tolerance, distribution):
    if distribution == "uniform":
        return 1 + generator.uniform(-tolerance, tolerance)
    while True:
        z = generator.gauss(0.0, 1.0)
        if abs(z) <= 3:
            return 1 + tolerance * z / 3


def main():
    job = json.load(sys.stdin)
    generator = random.Random(job["seed"])
    parts = job["parts"]
    places = range(len(parts))
    counts = {"builds": job["samples"], "within_vswr_1_5": 0, "within_vswr_2": 0,
              "within_vswr_2_band": 0, "alone_within_vswr_1_5": [0] * len(parts),
              "alone_within_vswr_2": [0] * len(parts)}
    for _ in range(job["samples"]):
        drawn = [dict(part) for part in parts]
        for part in drawn:
            if part["kind"] != "wire":
                tolerance = job[part["kind"] + "_tolerance"]
                part["value"] *= factor(generator, tolerance, job["distribution"])
        at_f = vswr(drawn, job["at_f"])
        counts["within_vswr_1_5"] += at_f <= 1.5
        counts["within_vswr_2"] += at_f <= 2
        counts["within_vswr_2_band"] += all(vswr(drawn, p) <= 2 for p in job["band"])
        for place in places:
            if parts[place]["kind"] == "wire":
                continue
            alone = parts[:place] + [drawn[place]] + parts[place + 1:]
            alone_vswr = vswr(alone, job["at_f"])
            counts["alone_within_vswr_1_5"][place] += alone_vswr <= 1.5
            counts["alone_within_vswr_2"][place] += alone_vswr <= 2
    json.dump(counts, sys.stdout)
    print()


main()
