#!/usr/bin/env bash
# What `cmake --install` puts in place: the man page (lint-clean, rendering, naming every option
# of --help and the program's version), the desktop entry, the icon, bash completion.
set -u
vellaro=$1
source "$(dirname "$0")/check_support.bash"
source_dir=${VELLARO_SOURCE_DIR:?}
build_dir=$(dirname "$vellaro")
for tool in mandoc man desktop-file-validate; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 77; }
done
[ -r /usr/share/bash-completion/bash_completion ] || { echo "bash-completion is not installed"; exit 77; }

DESTDIR=$work/root cmake --install "$build_dir" --prefix /usr >"$work/install.log" 2>&1 ||
    fail "cmake --install: $(cat "$work/install.log")"
root=$work/root/usr
for file in bin/vellaro share/man/man1/vellaro.1.gz share/applications/vellaro.desktop \
    share/icons/hicolor/{48x48,96x96,192x192}/apps/vellaro.png \
    share/bash-completion/completions/vellaro share/doc/vellaro/{copyright,report-json.md} \
    share/doc/vellaro/report.schema.json; do
    [ -s "$root/$file" ] || fail "not installed: $file"
done
[ -x "$root/bin/vellaro" ] || fail "the installed program is not executable"

# The man page: no lint warnings, renders, and says what --help and --version say.
page=$source_dir/docs/vellaro.1
mandoc -T lint -W warning "$page" >"$work/lint" 2>&1 || fail "mandoc -T lint: $(cat "$work/lint")"
MANWIDTH=80 man -l "$root/share/man/man1/vellaro.1.gz" >"$work/man.txt" 2>"$work/man.err" ||
    fail "man -l: $(cat "$work/man.err")"
[ "$(MANPATH=$root/share/man man -w vellaro)" = "$root/share/man/man1/vellaro.1.gz" ] ||
    fail "man -w does not find the installed page"
for heading in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" FILES EXAMPLES; do
    grep -q "^$heading" "$work/man.txt" || fail "man page: no section $heading"
done
version=$("$vellaro" --version | head -1 | cut -d' ' -f2)
grep -q "^\.TH VELLARO 1 [0-9-]* \"vellaro $version\"" "$page" ||
    fail "man page: its .TH line does not carry version $version"
options=$("$vellaro" --help | grep -o -- '--[a-z]*' | sort -u)
[ -n "$options" ] || fail "no options found in --help"
completion=$root/share/bash-completion/completions/vellaro
for option in $options; do
    grep -qF -- "${option//-/\\-}" "$page" || fail "man page: $option not described"
    grep -qF -- "$option" "$completion" || fail "completion: $option missing"
done
statuses=$("$vellaro" --help | tr '\n' ' ' | sed -n 's/.*Exit status: //p' | grep -oE '(^|; )[0-9]+' |
    grep -oE '[0-9]+')
[ -n "$statuses" ] || fail "no exit statuses found in --help"
for status in $statuses; do
    grep -q "^\.B $status$" "$page" || fail "man page: exit status $status not described"
done
described=$(sed -n '/^\.SH EXIT STATUS/,/^\.SH /s/^\.B \([0-9]*\)$/\1/p' "$page")
[ "$described" = "$(sort -n <<<"$described")" ] ||
    fail "man page: exit statuses out of order:" $described
# A sentence ends once, also where a quoted text ends in its own full stop.
grep -n '[a-z)]\.\.\( \|$\)' "$work/man.txt" && fail "man page: a sentence ends in '..'"

# The desktop entry: valid, starts the window, names the icon that is installed.
desktop=$root/share/applications/vellaro.desktop
desktop-file-validate "$desktop" >"$work/desktop" 2>&1 || fail "desktop entry: $(cat "$work/desktop")"
grep -qx 'Exec=vellaro --display=window --input=window' "$desktop" ||
    fail "desktop entry: Exec is not the window as display and keyboard"
grep -qx 'Icon=vellaro' "$desktop" || fail "desktop entry: Icon"
grep -qx 'Terminal=false' "$desktop" || fail "desktop entry: Terminal"

# The icons: PNGs of their directory's size.
for size in 48 96 192; do
    file "$root/share/icons/hicolor/${size}x${size}/apps/vellaro.png" |
        grep -q "PNG image data, $size x $size" || fail "icon ${size}x${size}: wrong size or type"
done

# Completion: what bash offers after a few prefixes.
complete_words() {
    bash --norc -c '
        source /usr/share/bash-completion/bash_completion
        source "$1"
        compopt() { :; } # only a real completion may call it
        COMP_LINE="vellaro $2"
        COMP_POINT=${#COMP_LINE}
        read -ra COMP_WORDS <<<"$COMP_LINE"
        [[ $COMP_LINE == *" " ]] && COMP_WORDS+=("")
        COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
        _vellaro vellaro "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
        printf "%s\n" "${COMPREPLY[@]}"' _ "$root/share/bash-completion/completions/vellaro" "$1" |
        LC_ALL=C sort | tr '\n' ' '
}
while IFS='|' read -r typed expected; do
    got=$(complete_words "$typed")
    [ "$got" = "$expected" ] || fail "completion of '$typed': '$got', expected '$expected'"
done <<'CASES'
--disp|--display= 
--display=w|window 
--input=|auto window 
--display |auto plain text window 
--series=E|E12 E24 E6 
--report 14 50 200 5 --j|--json 
-|--band= --csv --display= --distribution= --help --input= --json --plot= --power= --qu= --report --samples= --screenshot= --seed= --series= --smith= --spice= --sweep --sweep= --threads= --tolerance= --touchstone= --version -V -h 
--distribution=|normal uniform 
CASES

finish install_files
