#!/usr/bin/env python3
"""The report's losses (--qu) and part stress (--power) against ngspice, run on the netlists the
report writes (which carry the loss resistances).

usage: losses_reference.py REPORT.json NETLIST_DIR

At F, per network of printed parts: the transducer gain from ngspice (4 R1 |V(R2)|^2 / R2 for a
1 V source) against the report's insertion loss (0.01 dB and 0.1 %); with --power, every
capacitor's voltage and every inductor's current scaled to the power going in, against the
report's (0.1 %). Exit status 1 with one line per disagreement.
"""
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
    return {"infinity": math.inf, "-infinity": -math.inf}.get(value, value)


def run_spice(netlist_path, rs, rl, f_hz):
    text = open(netlist_path).read()
    load_node = re.search(r"^R2 (\S+) 0 ", text, re.M).group(1)
    elements = re.findall(r"^([LC]\d\d) (\S+) (\S+) ", text, re.M)
    body = re.sub(r"^\.control$.*?^\.endc$\n", "", text, flags=re.M | re.S)
    body = re.sub(r"^\.end\n?$", "", body, flags=re.M)
    lines = [f"let gain = 4 * {rs!r} * mag(v({load_node}))^2 / {rl!r}",
             f"let iin = (v(source) - v(in)) / {rs!r}",
             "let pin = 0.5 * real(v(in) * conj(iin))",
             "print gain pin"]
    for label, a, b in elements:
        if label[0] == "C":
            volts = f"v({a})" if b == "0" else f"v({a}) - v({b})"
            lines.append(f"let s_{label} = mag({volts})")
        else:
            lines.append(f"let s_{label} = mag({label.lower()}#branch)")
        lines.append(f"print s_{label}")
    with tempfile.TemporaryDirectory() as scratch:
        deck = os.path.join(scratch, "deck.cir")
        open(deck, "w").write(body + ".control\noption numdgt=15\n"
                              f"ac lin 1 {f_hz!r} {f_hz!r}\n" + "\n".join(lines) +
                              "\nquit\n.endc\n.end\n")
        out = subprocess.run(["ngspice", "-b", deck], check=True, capture_output=True,
                             text=True).stdout
    return {k: float(v) for k, v in re.findall(r"^(\w+) = (\S+)$", out, re.M)}


def main():
    report = json.load(open(sys.argv[1]))
    netlist_dir = sys.argv[2]
    rs, rl = report["inputs"]["r1_ohm"], report["inputs"]["r2_ohm"]
    f = report["frequency_hz"]
    power = report["power_w"]
    case = " ".join(str(report["inputs"][k]) for k in ("f_mhz", "r1_ohm", "r2_ohm", "q"))
    names = ["network1_pi.cir", "network2_tee.cir", "network3_series_l.cir",
             "network4_series_c.cir"]
    for network in report["networks"]:
        check = network["exact"]["check"]
        if check["state"] != "checked":
            continue
        name = network["name"]
        spice = run_spice(os.path.join(netlist_dir, names[network["network"] - 1]), rs, rl, f)
        loss = -10 * math.log10(spice["gain"])
        ours = number(check["insertion_loss_db"])
        if abs(loss - ours) > 0.01 or abs(10 ** (-ours / 10) - spice["gain"]) > 1e-3 * spice["gain"]:
            fail(f"{case} {name}: ngspice insertion loss {loss:.5f} dB, report {ours:.5f} dB")
        if power is None:
            continue
        # ngspice's phasors are peak values for a 1 V source: scale to the power, then to RMS.
        scale = math.sqrt(power / spice["pin"]) / math.sqrt(2)
        for part, stress in zip(network["exact"]["parts"], network["exact"]["stress"]):
            if not part["present"]:
                continue
            label = part["label"]
            measured = spice["s_" + label.lower()] * scale
            figure = stress["volts_rms"] if part["kind"] == "capacitor" else stress["amps_rms"]
            if abs(measured - figure) > 1e-3 * measured:
                fail(f"{case} {name} {label}: ngspice {measured:.6g}, report {figure:.6g}")
            if part["loss_ohm"]:
                watts = stress["amps_rms"] ** 2 * part["loss_ohm"]
                if abs(watts - stress["watts"]) > 1e-9 * max(watts, 1e-12):
                    fail(f"{case} {name} {label}: I^2 R {watts}, report {stress['watts']}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
