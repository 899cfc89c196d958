#!/usr/bin/env bash
# Builds the page (the calculator compiled to WebAssembly, with web/) into build-web/page;
# with --serve, then serves it on http://127.0.0.1:8000/ (or --port) until Ctrl-C.
#   tools/web_build.sh [--serve] [--port N] [--build-dir DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=build-web
serve=0
port=8000
usage() {
    echo "usage: tools/web_build.sh [--serve] [--port N] [--build-dir DIR]" >&2
    exit 2
}
while [ $# -gt 0 ]; do
    case $1 in
    --serve) serve=1 ;;
    --port) [ $# -ge 2 ] || usage; port=$2; shift ;;
    --build-dir) [ $# -ge 2 ] || usage; build_dir=$2; shift ;;
    *) usage ;;
    esac
    shift
done
[ -n "$build_dir" ] && [[ $port =~ ^[0-9]+$ ]] || usage
if ! command -v emcmake >/dev/null; then
    echo "tools/web_build.sh: emcmake not found (apt-get install emscripten)" >&2
    exit 1
fi
# Debian's emscripten finds its JavaScript tools (acorn) in Debian's node module folder, which a
# Node.js from elsewhere does not search by itself.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs
emcmake cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release \
    -DVELLARO_TESTS=OFF -DVELLARO_BENCH=OFF >/dev/null
cmake --build "$build_dir" -j"$(nproc)"
echo "the page: $build_dir/page/index.html"
if [ "$serve" -eq 1 ]; then
    echo "serving it on http://127.0.0.1:$port/ (Ctrl-C ends)"
    exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$build_dir/page"
fi
