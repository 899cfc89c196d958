#!/usr/bin/env bash
# A longer fuzzing campaign of every target at once, for before a release or after a change to
# the reader, the console or the dialogue:
#     tools/fuzz_campaign.sh [seconds per target, default 600] [processes per target, default 4]
# Each target runs in libFuzzer's fork mode on its own working corpus in build-fuzz/campaign/,
# started from fuzz/corpus/ and kept between campaigns; crashes, hangs and failed checks do not
# stop it, each is kept as build-fuzz/campaign/finds/<target>-crash-*, -timeout-* or -oom-*.
# At the end it prints, per target, the inputs executed and the finds. A find is fixed, then
# added to fuzz/corpus/<target>/ as a regression case (the app tests replay that folder).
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
targets=(number_reader console run)
pids=()
for target in "${targets[@]}"; do
    mkdir -p "$campaign/$target"
    cp -n fuzz/corpus/"$target"/* "$campaign/$target/"
    build-fuzz/fuzz/fuzz_"$target" -fork="$processes" -ignore_crashes=1 -ignore_timeouts=1 \
        -ignore_ooms=1 -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$campaign/finds/$target-" "$campaign/$target" \
        >"$campaign/$target.log" 2>&1 &
    pids+=($!)
done
for pid in "${pids[@]}"; do
    wait "$pid" || true
done

printf '%-14s %14s %10s %12s\n' target executed corpus finds
for target in "${targets[@]}"; do
    # Fork mode reports "#<executed>: cov: ... corp: <n> ..." as it goes; the last such line counts.
    last=$(grep -E '^#[0-9]+: ' "$campaign/$target.log" | tail -1)
    executed=$(sed -E 's/^#([0-9]+):.*/\1/' <<<"$last")
    corpus=$(sed -E 's/.* corp: ([0-9]+).*/\1/' <<<"$last")
    finds=$(find "$campaign/finds" -name "$target-*" | wc -l)
    printf '%-14s %14s %10s %12s\n' "$target" "${executed:-0}" "${corpus:-0}" "$finds"
done
