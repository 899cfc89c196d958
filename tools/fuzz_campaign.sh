#!/usr/bin/env bash
# A longer fuzzing campaign of every target at once, for before a release or after a change to
# the reader, the console or the dialogue:
#     tools/fuzz_campaign.sh [seconds, default 600] [processes per target, default 4]
#                            [targets, default: number_reader console run touchstone]
# Each target's processes fuzz side by side on one working corpus in build-fuzz/campaign/,
# started from fuzz/corpus/ and kept between campaigns; each takes up what the others find. A
# crash, hang or failed check stops only that process, which starts again while time is left;
# each find is kept as build-fuzz/campaign/finds/<target>-crash-*, -timeout-* or -oom-*.
# Campaigns may run side by side (other targets, or more processes on the same one); each prints,
# per target, the inputs its own processes executed and the finds. A find is fixed, then added to
# fuzz/corpus/<target>/ as a regression case (the app tests replay that folder).
# Independent processes, not libFuzzer's fork mode: its jobs of a few seconds each spent half the
# time starting up.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
processes=${2:-4}
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVELLARO_SANITIZE=ON -DVELLARO_FUZZ=ON -DVELLARO_TESTS=OFF -DVELLARO_BENCH=OFF \
    -DVELLARO_WINDOW=off >/dev/null
cmake --build build-fuzz -j"$(nproc)" >/dev/null

campaign=build-fuzz/campaign
mkdir -p "$campaign/finds"
targets=(number_reader console run touchstone)
if [ $# -gt 2 ]; then
    targets=("${@:3}")
fi
tag=$$
deadline=$(($(date +%s) + seconds))

# worker TARGET LOG: fuzzes until the deadline, starting again after each find.
worker() {
    local target=$1 log=$2 left
    while left=$((deadline - $(date +%s))) && [ "$left" -gt 0 ]; do
        build-fuzz/fuzz/fuzz_"$target" -max_total_time="$left" -print_final_stats=1 -timeout=10 \
            -rss_limit_mb=2048 -artifact_prefix="$campaign/finds/$target-" "$campaign/$target" \
            >>"$log" 2>&1 || true
    done
}

pids=()
for target in "${targets[@]}"; do
    mkdir -p "$campaign/$target"
    cp -n fuzz/corpus/"$target"/* "$campaign/$target/"
    for process in $(seq "$processes"); do
        worker "$target" "$campaign/$target-$tag-$process.log" &
        pids+=($!)
    done
done
for pid in "${pids[@]}"; do
    wait "$pid" || true
done

printf '%-14s %14s %10s %12s\n' target executed corpus finds
for target in "${targets[@]}"; do
    # Each process prints "stat::number_of_executed_units: <n>" whenever it ends.
    executed=$(cat "$campaign/$target-$tag"-*.log |
        awk '/^stat::number_of_executed_units:/ { total += $2 } END { print total + 0 }')
    corpus=$(find "$campaign/$target" -type f | wc -l)
    finds=$(find "$campaign/finds" -name "$target-*" | wc -l)
    printf '%-14s %14s %10s %12s\n' "$target" "${executed:-0}" "$corpus" "$finds"
done
