#!/usr/bin/env bash
# Every C++ source as clang-format writes it (the repository's .clang-format).
set -euo pipefail
cd "$(dirname "$0")/../.."
# Exit status 77: the step cannot run here (./test reports it skipped, or failed in CI).
command -v clang-format >/dev/null || { echo "cannot run: clang-format is not installed"; exit 77; }
unformatted=()
while IFS= read -r file; do
    clang-format --dry-run --Werror "$file" >/dev/null 2>&1 || unformatted+=("$file")
done < <(git ls-files '*.cpp' '*.h' '*.c')
if [ ${#unformatted[@]} -ne 0 ]; then
    echo "not clang-formatted (run clang-format -i on them):" >&2
    printf '  %s\n' "${unformatted[@]}" >&2
    exit 1
fi
echo "format: all sources clang-formatted"
