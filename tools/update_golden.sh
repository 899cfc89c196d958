#!/usr/bin/env bash
# Regenerates the golden screenshots in tests/golden/ from the current build, on purpose only:
# after a change that is meant to alter the picture. Look at each new PNG and review
# `git diff --stat tests/golden` before committing it; the golden test then compares against it.
#
#   tools/update_golden.sh [build-dir]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}
cmake --build "$build_dir" --target vellaro -j"$(nproc)"

# A complete run: frequency, R1, R2 and Q, then an empty line as the closing key press.
printf '14\n50\n200\n5\n\n' |
    "$build_dir/vellaro" --display=text --screenshot=tests/golden/run_14_50_200_5.png >/dev/null
echo "wrote tests/golden/run_14_50_200_5.png"

# The report's Smith chart of the same design over 7 to 21 MHz.
"$build_dir/vellaro" --report 14 50 200 5 --sweep=7:21 \
    --smith=tests/golden/smith_14_50_200_5.png >/dev/null
echo "wrote tests/golden/smith_14_50_200_5.png"
