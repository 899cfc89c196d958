#!/usr/bin/env bash
# The layer check (tools/ci/20-layers.sh) on copies of the sources: it passes on the tree as it
# is and fails, naming the file and the header, on each include planted where its layer may not
# have it: a library's header in the pure core or the calculation, an OS call in the core, a
# library in a layer that does not load it, and an upward include of the program's own.
set -u
source "$(dirname "$0")/check_support.bash"
source_dir=${VELLARO_SOURCE_DIR:?}
check=$source_dir/tools/ci/20-layers.sh

# planted NAME FILE LINE: a copy of src/ with LINE added at the top of FILE.
planted() {
    local tree=$work/$1
    mkdir -p "$tree"
    cp -R "$source_dir/src" "$tree/src"
    if [ -n "${2-}" ]; then
        sed -i "1i $3" "$tree/src/$2"
    fi
    echo "$tree"
}

tree=$(planted clean)
bash "$check" "$tree" >"$work/clean.out" 2>&1 || fail "the tree as it is: $(cat "$work/clean.out")"

cases=(
    'png_in_core|platform/core/screen.cpp|#include <png.h>'
    'sdl_in_calc|calc/numeric.cpp|#include <SDL.h>'
    'os_call_in_core|platform/core/plain_lines.h|#include <unistd.h>'
    'x11_in_display|platform/display/window_sdl.cpp|#  include <X11/Xlib.h>'
    'terminfo_in_display|platform/display/terminal_screen.cpp|#include <term.h>'
    'png_in_app|app/report_plot.cpp|#include <png.h>'
    'upward_in_core|platform/core/line_editor.cpp|#include "platform/display/text_input.h"'
)
for entry in "${cases[@]}"; do
    IFS='|' read -r name file line <<<"$entry"
    tree=$(planted "$name" "$file" "$line")
    if bash "$check" "$tree" >"$work/$name.out" 2>&1; then
        fail "$name: the check passed with $line in $file"
    fi
    header=$(sed -n 's/^#[[:space:]]*include[[:space:]]*[<"]\([^>"]*\)[>"].*/\1/p' <<<"$line")
    grep -q "src/$file includes .$header" "$work/$name.out" ||
        fail "$name: the check does not name src/$file and $header: $(cat "$work/$name.out")"
done

finish layer_check
