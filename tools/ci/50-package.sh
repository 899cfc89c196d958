#!/usr/bin/env bash
# The Debian package, built by the README's own commands (a Release build, CMake's hardening):
# built twice in two folders and compared byte for byte, unpacked into a scratch root (installing
# it on the CI machine itself would be unwise), the unpacked program run, its man page found, its
# files checked, its program checked by hardening-check, and lintian run on it: no tag at all,
# pedantic, informational and experimental ones included. A build without a window installs no
# menu entry.
set -euo pipefail
cd "$(dirname "$0")/../.."
# Exit status 77: the step cannot run here (./test reports it skipped, or failed in CI).
for tool in cpack dpkg-deb dpkg-shlibdeps lintian hardening-check man desktop-file-validate git; do
    if ! command -v "$tool" >/dev/null; then
        echo "cannot run: $tool is not installed"
        exit 77
    fi
done
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

# The README's Install commands, in BUILD; prints the package made.
build_package() {
    local build=$1
    rm -rf "$build/packages" "$build/root"
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVELLARO_TESTS=OFF -DVELLARO_BENCH=OFF \
        -DCPACK_PACKAGE_DIRECTORY="$PWD/$build/packages" >/dev/null
    cmake --build "$build" -j"$jobs" >"$build/build.log" 2>&1 || { cat "$build/build.log" >&2; return 1; }
    (cd "$build" && cpack -G DEB >cpack.log 2>&1) || { cat "$build/cpack.log" >&2; return 1; }
    local made
    made=$(echo "$build"/packages/vellaro_*.deb)
    [ -f "$made" ] || { echo "no package made in $build/packages" >&2; return 1; }
    echo "$made"
}
build=build-package
package=$(build_package "$build")
echo "package: $package"

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Repeatable: the same commit built in another folder, at another time, gives the same bytes
# (the dates are the last commit's, no build path is compiled in).
again=$(build_package build-package-again)
[ "$(sha256sum <"$package")" = "$(sha256sum <"$again")" ] ||
    fail "two builds of one commit differ: $(sha256sum "$package" "$again" | tr '\n' ' ')"

# The libraries dpkg-shlibdeps found.
depends=$(dpkg-deb -f "$package" Depends)
for library in libc6 libstdc++6 libpng16-16 libsdl2-2.0-0; do
    [[ $depends == *"$library "* || $depends == *"$library," || $depends == *"$library" ]] ||
        fail "Depends lacks $library: $depends"
done

root=$PWD/$build/root
dpkg-deb -x "$package" "$root"
program=$root/usr/bin/vellaro
version=$("$program" --version | head -1)
[ "$version" = "vellaro $(dpkg-deb -f "$package" Version)" ] ||
    fail "installed --version says '$version', the package $(dpkg-deb -f "$package" Version)"
printf '14\n50\n200\n5\n\n' | "$program" --display=text >"$root/run.out" 2>"$root/run.err" ||
    fail "piped run of the installed program: status $?"
grep -qF 'L11=0.861u     C11=346.1p     C12=199.1p     (Q=5.03)' "$root/run.out" ||
    fail "piped run: no first result line"
[ -s "$root/run.err" ] && fail "piped run: standard error $(cat "$root/run.err")"

page=$root/usr/share/man/man1/vellaro.1.gz
[ "$(MANPATH=$root/usr/share/man man -w vellaro)" = "$page" ] || fail "man -w does not find the page"
MANWIDTH=80 man -l "$page" 2>&1 | grep -q '^SYNOPSIS' || fail "man -l does not render the page"
desktop-file-validate "$root/usr/share/applications/vellaro.desktop" || fail "desktop entry invalid"
for doc in copyright changelog.gz report-json.md report.schema.json; do
    [ -s "$root/usr/share/doc/vellaro/$doc" ] || fail "not in /usr/share/doc/vellaro: $doc"
done

# Stack protector, fortified calls, full RELRO with immediate binding, PIE. Control-flow
# protection is not asked for: Debian 12's own start files are built without it, so no program
# linked there can carry the marking hardening-check looks for.
hardening-check --nocfprotection "$program" || fail "hardening-check"

# Every tag fails, whatever its level; lintian's exit status alone passes informational ones.
lintian --pedantic --display-info --display-experimental --info \
    --fail-on error,warning,info,pedantic,experimental "$package" >"$build/lintian.log" 2>&1 ||
    fail "lintian: $(cat "$build/lintian.log")"
grep -E '^[A-Z]: ' "$build/lintian.log" && fail "lintian tags"

# A build that cannot open a window offers no menu entry (nor its icons).
cmake -S . -B build-package-no-window -DVELLARO_WINDOW=off -DVELLARO_TESTS=OFF \
    -DVELLARO_BENCH=OFF >/dev/null
grep -E 'vellaro\.desktop|/icons/' build-package-no-window/packaging/cmake_install.cmake &&
    fail "a build without a window installs the menu entry"

if [ "$failures" -ne 0 ]; then
    echo "package: $failures checks failed" >&2
    exit 1
fi
echo "package: built twice alike, unpacked, run, hardened, lintian without a tag"
