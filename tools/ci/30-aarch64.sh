#!/usr/bin/env bash
# The calculation on a 64-bit ARM processor: cross-build the calculation and its tests and run them
# under qemu-user. Arithmetic faults are found by the program, so the same lines and the same faults
# must come out there as on x86-64.
set -euo pipefail
cd "$(dirname "$0")/../.."
# Exit status 77: the step cannot run here (./test reports it skipped, or failed in CI).
for tool in aarch64-linux-gnu-g++ qemu-aarch64; do
    if ! command -v "$tool" >/dev/null; then
        echo "cannot run: $tool is not installed"
        exit 77
    fi
done
if [ ! -d /usr/src/googletest ]; then
    echo "cannot run: /usr/src/googletest is not installed"
    exit 77
fi
cmake -S . -B build-aarch64 -DCMAKE_TOOLCHAIN_FILE=tools/aarch64-toolchain.cmake \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELLARO_CALC_ONLY=ON -DVELLARO_BENCH=OFF
cmake --build build-aarch64 -j"$(nproc)" --target calc_tests
file build-aarch64/tests/calc_tests | grep -q aarch64
qemu-aarch64 -L /usr/aarch64-linux-gnu build-aarch64/tests/calc_tests
