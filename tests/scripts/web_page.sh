#!/usr/bin/env bash
# The page (tools/web_build.sh) in headless Chromium, compared with the desktop program given the
# same input (tests/web/page_test.mjs): built into the build folder, served from a local static
# server on a free loopback port, with playwright-core from tests/web's lock file.
#   web_page.sh BUILD/vellaro
source "$(dirname "$0")/check_support.bash"
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
source_dir=${VELLARO_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
build_dir=$(dirname "$program")

for tool in emcmake node npm chromium python3 convert; do
    if ! command -v "$tool" >/dev/null; then
        echo "web_page: skipped, $tool is not installed"
        exit 77
    fi
done

web_dir=$build_dir/web
if ! "$source_dir/tools/web_build.sh" --build-dir "$web_dir" >"$work/build.log" 2>&1; then
    grep -E "error|warning" "$work/build.log" | grep -v "^em++: error" | head -n 40 >&2
    fail "the page did not build"
    finish web_page
fi

# playwright-core and axe-core as the lock file has them, installed again only when the lock file changed.
modules=$build_dir/web-test-modules
if ! cmp -s "$source_dir/tests/web/package-lock.json" "$modules/package-lock.json"; then
    mkdir -p "$modules"
    cp "$source_dir/tests/web/package.json" "$source_dir/tests/web/package-lock.json" "$modules/"
    if ! (cd "$modules" && npm ci --ignore-scripts --no-audit --no-fund >"$work/npm.log" 2>&1); then
        cat "$work/npm.log" >&2
        rm -f "$modules/package-lock.json"
        fail "npm ci of tests/web failed"
        finish web_page
    fi
fi

# Port 0: the server takes a free port and says which.
python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$web_dir/page" >"$work/server.log" 2>&1 &
server_pid=$!
extra_cleanup='kill $server_pid 2>/dev/null; wait $server_pid 2>/dev/null'
port=
for _ in $(seq 100); do
    port=$(sed -n 's/.* port \([0-9]*\) .*/\1/p' "$work/server.log")
    [ -n "$port" ] && break
    sleep 0.1
done
if [ -z "$port" ]; then
    cat "$work/server.log" >&2
    fail "the static server did not start"
    finish web_page
fi

VELLARO_PAGE_URL=http://127.0.0.1:$port/ VELLARO_PAGE_DIR=$(cd "$web_dir/page" && pwd) \
    VELLARO_BINARY=$program \
    VELLARO_TEST_MODULES=$modules VELLARO_WORK=$work \
    node --test-reporter=tap --test "$source_dir/tests/web/page_test.mjs" ||
    fail "the page's checks failed"
finish web_page
