# Shared by the whole-program check scripts (sourced, not run): a scratch folder removed at exit,
# failures counted rather than stopping at the first, and one closing verdict.
work=$(mktemp -d)
# A script that starts something of its own (a tmux server) adds its stopping here.
extra_cleanup=:
trap 'eval "$extra_cleanup"; rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# wait_file FILE: until FILE is written and not empty (at most 10 s)
wait_file() {
    for _ in $(seq 100); do
        [ -s "$1" ] && return 0
        sleep 0.1
    done
    fail "$1 was never written"
    return 1
}

# skrf_python: a Python that imports scikit-rf (Debian's python3-scikit-rf, in the system Python,
# which a python3 earlier on PATH may not see) into $python; else exits 77, or 1 in CI, which
# installs it (tools/packages.txt): missing there, it is a failure, not a skip.
skrf_python() {
    python=""
    for candidate in python3 /usr/bin/python3; do
        if command -v "$candidate" >/dev/null && "$candidate" -c "import skrf" >/dev/null 2>&1; then
            python=$candidate
            return 0
        fi
    done
    echo "scikit-rf is not installed (python3-scikit-rf)"
    [ "${CI:-}" = true ] && exit 1
    exit 77
}

# usage_errors VELLARO [WORDS...]: for each line "MESSAGE|ARGUMENTS" of standard input, vellaro
# run with WORDS and then ARGUMENTS ends with status 2, says "vellaro: MESSAGE" and points to
# --help on standard error, and writes nothing on standard output.
usage_errors() {
    local program=$1 message arguments status
    shift
    while IFS='|' read -r message arguments; do
        # shellcheck disable=SC2086
        "$program" "$@" $arguments >"$work/usage.out" 2>"$work/usage.err" </dev/null
        status=$?
        [ "$status" -eq 2 ] || fail "'$arguments': status $status, not 2"
        printf 'vellaro: %s\nTry %s for more information.\n' "$message" "'vellaro --help'" \
            >"$work/usage.expected"
        cmp -s "$work/usage.err" "$work/usage.expected" ||
            fail "'$arguments': stderr $(cat "$work/usage.err")"
        [ -s "$work/usage.out" ] && fail "'$arguments': stdout not empty"
    done
}

# finish NAME: exit 1 if any check failed, else say that all passed.
finish() {
    if [ "$failures" -ne 0 ]; then
        echo "$1: $failures checks failed" >&2
        exit 1
    fi
    echo "$1: all checks passed"
}
