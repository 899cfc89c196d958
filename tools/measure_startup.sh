#!/usr/bin/env bash
# Start-up time and peak memory of vellaro, in the window (under a private Xvfb) and in text mode
# (input and output piped). A measurement, not a test: it prints figures and judges nothing.
#
# usage: tools/measure_startup.sh [path/to/vellaro] [runs]
#
# Start-up is the time from the program's start to its first prompt on screen: for the window,
# until the X server holds the green "Frequency(MHz) ? " pixels in the window (read back with
# XGetImage); for text mode, until those bytes arrive on the output pipe. Each run then answers
# the dialogue through standard input and ends; its peak resident memory comes from wait4.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
vellaro=$(realpath "${1:-$here/../build/vellaro}")
runs=${2:-20}
command -v Xvfb >/dev/null || { echo "Xvfb is not installed (apt-get install xvfb)"; exit 1; }
/usr/bin/python3 -c 'import Xlib' || { echo "python3-xlib is not installed"; exit 1; }

work=$(mktemp -d)
xvfb_pid=""
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display_number" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display_number" ] && break
    sleep 0.1
done
[ -s "$work/display_number" ] || { echo "no X server could be started"; exit 1; }
number=$(head -n 1 "$work/display_number")

DISPLAY=":$number" /usr/bin/python3 - "$vellaro" "$runs" <<'PYTHON'
import os
import statistics
import subprocess
import sys
import time

from Xlib import X, display, error

vellaro, runs = sys.argv[1], int(sys.argv[2])
answers = b"14\n50\n200\n5\n\n"
prompt = b"Frequency(MHz) ? "
title = "VELLARO (v3.0)"
green = b"\x00\xaa\x00"  # colour 2 as the X server stores it (B, G, R, pad)
screen = display.Display()
root = screen.screen().root


# The mapped window with the program's title (a renderer may replace the first window it made).
def program_window():
    for child in root.query_tree().children:
        try:
            if child.get_wm_name() == title and child.get_attributes().map_state == X.IsViewable:
                return child
        except error.XError:
            pass
    return None


def prompt_shown(window):
    # Row 7, columns 1 to 17, at the window's scale of 2.
    try:
        pixels = window.get_image(0, 192, 272, 32, X.ZPixmap, 0xFFFFFFFF).data
    except error.XError:
        return False
    return any(pixels[i:i + 3] == green for i in range(0, len(pixels), 4))


def finish(process):
    process.stdin.write(answers)
    process.stdin.close()
    _, status, usage = os.wait4(process.pid, 0)
    process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode != 0:
        sys.exit(f"vellaro ended with status {process.returncode}")
    return usage.ru_maxrss


def window_run():
    environment = dict(os.environ)
    environment.pop("WAYLAND_DISPLAY", None)
    start = time.monotonic()
    process = subprocess.Popen([vellaro, "--display=window"], stdin=subprocess.PIPE,
                               stdout=subprocess.DEVNULL, env=environment)
    while True:
        window = program_window()
        if window is not None and prompt_shown(window):
            break
        if process.poll() is not None or time.monotonic() - start > 20:
            sys.exit("the window never showed the first prompt")
    shown = time.monotonic() - start
    return shown, finish(process)


def text_run():
    environment = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    start = time.monotonic()
    process = subprocess.Popen([vellaro, "--display=text"], stdin=subprocess.PIPE,
                               stdout=subprocess.PIPE, env=environment)
    received = b""
    while prompt not in received:
        block = os.read(process.stdout.fileno(), 4096)
        if not block:
            sys.exit("text mode never wrote the first prompt")
        received += block
    shown = time.monotonic() - start
    rss = finish(process)
    process.stdout.close()
    return shown, rss


def report(name, measure):
    measure()  # warms the page cache and the X server's first-client work
    results = [measure() for _ in range(runs)]
    times = sorted(t * 1000 for t, _ in results)
    memory = sorted(m / 1024 for _, m in results)
    print(f"{name}: first prompt on screen after {statistics.median(times):.1f} ms median "
          f"(min {times[0]:.1f}, max {times[-1]:.1f}); peak RSS {statistics.median(memory):.1f} MiB "
          f"median (max {memory[-1]:.1f}); {runs} runs")


report("window (Xvfb 1280x1024)", window_run)
report("text (piped)", text_run)
PYTHON
