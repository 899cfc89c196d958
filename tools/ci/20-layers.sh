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
# Headers from outside the program (<name.h>, <folder/name.h>; the C++ standard library's own
# headers have no ending) are the operating system's calls and the libraries it loads: each
# layer may include only those listed for it below, so the calculation, the drawing and the pure
# core touch no OS call and no library, and each library has the one layer that loads it.
# The build enforces the include rule for the program's own headers (each layer's include root
# holds its own folder alone); this step says which include broke a rule, finds circles the
# build cannot see, and reads the headers from outside, which the build cannot tell apart.
#
# usage: tools/ci/20-layers.sh [TREE]   (TREE: a checkout or a copy of its src/; default this one)
set -euo pipefail
cd "${1:-$(dirname "$0")/../..}"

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

# The system calls the platform makes: files, descriptors, the terminal, signals, dlopen.
system_headers="unistd.h fcntl.h poll.h termios.h dlfcn.h sys/*"
# Patterns of the headers from outside a layer may include.
allowed_outside_headers() {
    case "$1" in
    src/platform/os) echo "$system_headers png.h curses.h term.h" ;; # libpng, terminfo
    src/platform/display) echo "$system_headers SDL.h SDL_syswm.h emscripten.h" ;; # the window, the page
    src/platform) echo "$system_headers" ;;
    src/app) echo "getopt.h emscripten.h" ;; # the options; the page's entry points
    *) echo "" ;;
    esac
}

# The C++ standard library's headers: a name without an ending (<vector>, <cstdint>).
is_standard_header() {
    [[ $1 != *.* && $1 != */* ]]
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
    outside=$(allowed_outside_headers "$folder")
    while IFS= read -r included; do
        is_standard_header "$included" && continue
        ok=0
        for pattern in $outside; do
            # shellcheck disable=SC2053 # the pattern is a glob on purpose (sys/*)
            [[ $included == $pattern ]] && ok=1
        done
        if [ "$ok" = 0 ]; then
            echo "layers: $file includes <$included>, a header $folder may not include (${outside:-none from outside})" >&2
            failures=$((failures + 1))
        fi
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*<\([^>]*\)>.*/\1/p' "$file")
done < <(find src -name '*.cpp' -o -name '*.h' | LC_ALL=C sort)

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
echo "layers: every include looks down, and each header from outside is one its layer may include"
