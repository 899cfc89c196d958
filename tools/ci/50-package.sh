#!/usr/bin/env bash
# The Debian package: built by CPack with Debian's hardening flags, unpacked into a scratch root
# (installing it on the CI machine itself would be unwise), the unpacked program run, its man
# page found, its files checked, and lintian run on it with no errors and no warnings.
set -euo pipefail
cd "$(dirname "$0")/../.."
# Exit status 77: the step cannot run here (./test reports it skipped, or failed in CI).
for tool in cpack dpkg-deb dpkg-shlibdeps lintian man desktop-file-validate; do
    if ! command -v "$tool" >/dev/null; then
        echo "cannot run: $tool is not installed"
        exit 77
    fi
done
build=build-package
rm -rf "$build/packages" "$build/root"
# dpkg-buildflags: what a Debian build of the package would use (hardening included).
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
    LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" \
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELLARO_TESTS=OFF \
    -DVELLARO_BENCH=OFF -DCPACK_PACKAGE_DIRECTORY="$PWD/$build/packages" >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null
(cd "$build" && cpack -G DEB >cpack.log 2>&1) || { cat "$build/cpack.log" >&2; exit 1; }
package=$(echo "$build"/packages/vellaro_*.deb)
[ -f "$package" ] || { echo "no package made in $build/packages" >&2; exit 1; }
echo "package: $package"

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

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

lintian --fail-on error,warning "$package" || fail "lintian"

if [ "$failures" -ne 0 ]; then
    echo "package: $failures checks failed" >&2
    exit 1
fi
echo "package: built, unpacked, run, lintian clean"
