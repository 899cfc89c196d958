#!/usr/bin/env bash
# A short fuzzing run of each libFuzzer target (clang, AddressSanitizer, UndefinedBehaviorSanitizer)
# on a copy of the seed corpus, so the checked-in corpus stays as reviewed. Any crash, sanitizer
# report, failed check or hang fails the step; the input that did it is kept in build-fuzz/finds/.
# FUZZ_SECONDS sets the time per target (default 40).
set -euo pipefail
cd "$(dirname "$0")/../.."
# Exit status 77: the step cannot run here (./test reports it skipped, or failed in CI).
if ! command -v clang++ >/dev/null; then
    echo "cannot run: clang++ is not installed"
    exit 77
fi
seconds=${FUZZ_SECONDS:-40}
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVELLARO_SANITIZE=ON -DVELLARO_FUZZ=ON -DVELLARO_TESTS=OFF -DVELLARO_BENCH=OFF \
    -DVELLARO_WINDOW=off
cmake --build build-fuzz -j"$(nproc)"

work=build-fuzz/ci-corpus
finds=build-fuzz/finds
rm -rf "$work" && mkdir -p "$finds"
targets=(number_reader console run touchstone)
pids=()
for target in "${targets[@]}"; do
    mkdir -p "$work/$target"
    cp fuzz/corpus/"$target"/* "$work/$target/"
    # The Touchstone reader is small and fast: a few seconds beside the others cover its seeds.
    target_seconds=$seconds
    if [ "$target" = touchstone ] && [ "$seconds" -gt 8 ]; then
        target_seconds=8
    fi
    # The slowest honest run (four searches to their bound) takes well under a second.
    build-fuzz/fuzz/fuzz_"$target" -max_total_time="$target_seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$finds/$target-" "$work/$target" \
        >"build-fuzz/fuzz-$target.log" 2>&1 &
    pids+=($!)
done
status=0
for i in "${!targets[@]}"; do
    target=${targets[$i]}
    if wait "${pids[$i]}"; then
        echo "fuzz_$target: $(grep -m1 '^stat::number_of_executed_units' "build-fuzz/fuzz-$target.log")"
    else
        status=1
        echo "fuzz_$target FAILED; log build-fuzz/fuzz-$target.log, input in $finds/"
        tail -40 "build-fuzz/fuzz-$target.log"
    fi
done
exit $status
