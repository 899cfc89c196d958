#!/usr/bin/env bash
# Installs the Debian packages of tools/packages.txt that are missing (with sudo when not root):
# `tools/setup.sh run` those for building and running, `tools/setup.sh package` also those for the
# Debian package, `tools/setup.sh test` (the default) also the test toolchain.
# `tools/setup.sh --missing PURPOSE` only lists the missing ones.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
list_only=false
if [ "${1:-}" = --missing ]; then
    list_only=true
    shift
fi
purpose=${1:-test}
case $purpose in
run) sections='run' ;;
package) sections='run|package' ;;
test) sections='run|package|test' ;;
*)
    echo "usage: tools/setup.sh [--missing] [run|package|test]" >&2
    exit 2
    ;;
esac
# The lines under the purpose's [section] headers, without comments and blank lines.
mapfile -t wanted < <(awk -v wanted="^($sections)\$" '
    /^\[.*\]$/ { section = substr($0, 2, length($0) - 2); next }
    /^#/ || /^$/ { next }
    section ~ wanted { print }' "$here/packages.txt")
missing=()
for package in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
# The browser tests install their one npm package (tests/web) with npm: Debian's, unless a Node.js
# from elsewhere brought its own.
[ "$purpose" = test ] && ! command -v npm >/dev/null && missing+=(npm)
if $list_only; then
    [ ${#missing[@]} -eq 0 ] || printf '%s\n' "${missing[@]}"
    exit 0
fi
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "installing: ${missing[*]}" >&2
# Another install may hold the package lock (a second checkout set up at the same time): wait for it.
lock_wait=(-o DPkg::Lock::Timeout=600)
$sudo apt-get "${lock_wait[@]}" update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get "${lock_wait[@]}" install -y -qq --no-install-recommends "${missing[@]}"
