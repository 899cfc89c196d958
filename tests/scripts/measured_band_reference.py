#!/usr/bin/env python3
"""An independent model of the band of a measured termination, from the report's JSON (--json
with --sweep) and the Touchstone file itself: at each sweep point the file's reflection on its
own reference, interpolated linearly in its real and imaginary parts between the two nearest
frequencies, is the termination there; each network's exact parts between Z1 and Z2 must give
the report's |Gamma| and VSWR to 1e-9. A band edge the report found must sit where the model's
VSWR crosses its limit; an edge outside the file's data must still be inside the limit at the
file's end. The best standard set judged over --band has the worst return loss the model
gives it over the judged points.
usage: measured_band_reference.py REPORT.json
Exit status 1 with one line per disagreement.
"""
import bisect
import cmath
import json
import math
import struct
import sys

from termination_reference import fail, failures, input_impedance

UNITS = {"hz": 1.0, "khz": 1e3, "mhz": 1e6, "ghz": 1e9}


def read_one_port(path):
    """(frequencies in Hz, reflections, reference ohms) of a version 1.1 S-parameter .s1p."""
    unit, form, reference = 1e9, "ma", 50.0
    rows = []
    seen_options = False
    for line in open(path, encoding="latin-1"):
        line = line.split("!", 1)[0].strip()
        if not line:
            continue
        if line.startswith("#"):
            if not seen_options:
                words = line[1:].lower().split()
                for i, word in enumerate(words):
                    if word in UNITS:
                        unit = UNITS[word]
                    elif word in ("ri", "ma", "db"):
                        form = word
                    elif word == "r":
                        reference = float(words[i + 1])
                    elif word != "s" and not word.replace(".", "").isdigit():
                        raise ValueError(f"{path}: only S-parameter files here, not {word}")
                seen_options = True
            continue
        f, a, b = (float(x) for x in line.split())
        if form == "ri":
            gamma = complex(a, b)
        else:
            magnitude = 10 ** (a / 20) if form == "db" else a
            gamma = cmath.rect(magnitude, math.radians(b))
        rows.append((f * unit, gamma))
    return [f for f, _ in rows], [g for _, g in rows], reference


def impedance_at(data, f):
    frequencies, reflections, reference = data
    if not frequencies[0] <= f <= frequencies[-1]:
        raise ValueError(f"{f} Hz outside the file")
    i = min(bisect.bisect_right(frequencies, f), len(frequencies) - 1)
    f0, f1 = frequencies[i - 1], frequencies[i]
    t = (f - f0) / (f1 - f0)
    g0, g1 = reflections[i - 1], reflections[i]
    gamma = complex(g0.real + t * (g1.real - g0.real), g0.imag + t * (g1.imag - g0.imag))
    return reference * (1 + gamma) / (1 - gamma)


def single(x):
    """The value as the report's single-precision MHz holds it."""
    return struct.unpack("f", struct.pack("f", x))[0]


def judged_frequencies(judging):
    """The judged band's points in Hz, as the sweep spaces them, the last the stop itself."""
    start, stop = single(judging["start_mhz"]) * 1e6, single(judging["stop_mhz"]) * 1e6
    n = judging["points"]
    return [start + (stop - start) * i / (n - 1) for i in range(n - 1)] + [stop]


def main():
    report = json.load(open(sys.argv[1]))
    inputs = report["inputs"]
    ends = []
    for side in ("z1", "z2"):
        measured = inputs[side]["measured"]
        if measured:
            data = read_one_port(measured["file"])
            ends.append((data, lambda f, data=data: impedance_at(data, f)))
        else:
            z = complex(inputs[side]["re"], inputs[side]["im"])
            if z.imag != 0:
                raise ValueError("a typed termination here is a pure resistance")
            ends.append((None, lambda f, z=z: z))
    (_, source), (_, load) = ends
    ranges = [(d[0][0], d[0][-1]) for d, _ in ends if d]
    low, high = max(r[0] for r in ranges), min(r[1] for r in ranges)

    def vswr_gamma(parts, f):
        z1 = source(f)
        zin = input_impedance(parts, load(f), f)
        gamma = abs((zin - z1.conjugate()) / (zin + z1))
        return gamma, (1 + gamma) / (1 - gamma)

    checked = 0
    for network in report["networks"]:
        best = (network.get("standard") or {}).get("best")
        if best and best["judged_over"] == "band":
            parts = best["choice"]["parts"]
            worst = min(-20 * math.log10(vswr_gamma(parts, f)[0])
                        for f in judged_frequencies(report["judging"]))
            if abs(worst - best["judged_return_loss_db"]) > 1e-9 * abs(worst):
                fail(f"network {network['network']} best standard set: judged return loss "
                     f"{best['judged_return_loss_db']} dB, the model {worst} dB")
            checked += 1
        band = network["band"]
        if band is None:
            continue
        name = f"network {network['network']}"
        parts = network["exact"]["parts"]
        points = band["points"]
        for mhz, gamma_got, vswr_got in zip(points["mhz"], points["gamma_magnitude"],
                                            points["vswr"]):
            gamma, vswr = vswr_gamma(parts, mhz * 1e6)
            if abs(gamma - gamma_got) > 1e-9 or abs(vswr - vswr_got) > 1e-9 * vswr:
                fail(f"{name} at {mhz} MHz: |Gamma| {gamma_got} VSWR {vswr_got}, "
                     f"the model {gamma} {vswr}")
            checked += 1
        for key, limit in (("vswr_1_5", 1.5), ("vswr_2", 2.0)):
            for side, end in (("lower", low), ("upper", high)):
                edge = band[key][side]
                if edge["state"] in ("found", "outside_sweep"):
                    vswr = vswr_gamma(parts, edge["mhz"] * 1e6)[1]
                    if abs(vswr - limit) > 1e-6:
                        fail(f"{name} {key} {side} edge at {edge['mhz']} MHz: the model's VSWR "
                             f"is {vswr} there")
                elif edge["state"] == "outside_data":
                    vswr = vswr_gamma(parts, end)[1]
                    if not vswr <= limit:
                        fail(f"{name} {key} {side}: outside the data, yet VSWR {vswr} at its end")
                else:
                    fail(f"{name} {key} {side}: {edge['state']} with a file ending at {end} Hz")
    if checked == 0:
        fail("no sweep point to check")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
