#!/usr/bin/env bash
# The layers look only down, and no include circle exists anywhere in src/.
#   src/app        -> app, calc, schematic, platform
#   src/schematic  -> schematic, platform
#   src/calc       -> calc
#   src/platform   -> platform (its own top files and every layer below)
#   src/platform/display -> display, core, os
#   src/platform/core    -> core (pure: no adapter, no OS call)
#   src/platform/os      -> os
#   src/status     -> status (the exit statuses: constants alone, seen by every layer but calc)
# The build enforces the same (each layer's include root holds its own folder alone); this step
# says which include broke the rule, and finds circles the build cannot see.
set -euo pipefail
cd "$(dirname "$0")/../.."

allowed_prefixes() {
    case "$1" in
    src/status) echo "status/" ;;
    src/platform/core) echo "platform/core/ status/" ;;
    src/platform/os) echo "platform/os/ status/" ;;
    src/platform/display) echo "platform/display/ platform/core/ platform/os/ status/" ;;
    src/platform) echo "platform/ status/" ;;
    src/calc) echo "calc/" ;;
    src/schematic) echo "schematic/ platform/ status/" ;;
    src/app) echo "app/ calc/ schematic/ platform/ status/" ;;
    *) echo "" ;;
    esac
}

failures=0
edges=$(mktemp)
trap 'rm -f "$edges"' EXIT
while IFS= read -r file; do
    folder=$(dirname "$file")
    prefixes=$(allowed_prefixes "$folder")
    if [ -z "$prefixes" ]; then
        echo "layers: $file is in no known layer (add its folder to tools/ci/20-layers.sh)" >&2
        failures=$((failures + 1))
        continue
    fi
    module=${file#src/}
    module=${module%.*}
    while IFS= read -r included; do
        ok=0
        for prefix in $prefixes; do
            [[ $included == "$prefix"* ]] && ok=1
        done
        if [ "$ok" = 0 ]; then
            echo "layers: $file includes \"$included\", outside what $folder may see ($prefixes)" >&2
            failures=$((failures + 1))
        fi
        target=${included%.*}
        [ "$target" != "$module" ] && echo "$module $target" >>"$edges"
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(git ls-files 'src/*.cpp' 'src/*.h')

# A module is a header with its source file; tsort names the modules of any circle.
if ! tsort "$edges" >/dev/null 2>"$edges.loop"; then
    echo "layers: include circle between modules:" >&2
    grep -v 'input contains a loop' "$edges.loop" | sed 's/^tsort: /  /' >&2
    failures=$((failures + 1))
fi
rm -f "$edges.loop"

if [ "$failures" != 0 ]; then
    exit 1
fi
echo "layers: every include looks down, no include circle"
