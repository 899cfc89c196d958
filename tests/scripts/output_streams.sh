#!/usr/bin/env bash
# Where the program's output goes when the place refuses it or is not a plain file: standard output
# on a full device and into a closed pipe, the screenshot over a FIFO, a device, a symbolic link,
# beside an unrelated file named like a temporary one, into a missing directory, into standard
# output itself; standard input that cannot be read; and which exit status wins when several
# things fail.
set -u
vellaro=$(realpath "$1")
source "$(dirname "$0")/check_support.bash"
cd "$work"
export -n DISPLAY WAYLAND_DISPLAY
unset DISPLAY WAYLAND_DISPLAY
values='14\n50\n200\n5\n\n'
full_line=$'vellaro: cannot write to standard output: No space left on device'

# expect NAME WANTED_STATUS STATUS
expect() { [ "$3" = "$2" ] || fail "$1: exit status $3, expected $2"; }

# Standard output on a full device: the dialogue, the report, help and version all fail, with one
# line on standard error.
printf "$values" | "$vellaro" --display=text >/dev/full 2>dialogue_full.err
expect "dialogue > /dev/full" 5 $?
[ "$(cat dialogue_full.err)" = "$full_line"$'\r' ] ||
    fail "dialogue > /dev/full: standard error: $(od -c dialogue_full.err)"
for command in "--report 14 50 200 5" "--report 14 50 200 5 --json" \
    "--report 14 50 200 5 --json --sweep=7:21:100000" "--help" "--version"; do
    # shellcheck disable=SC2086
    "$vellaro" $command >/dev/full 2>other_full.err
    expect "$command > /dev/full" 5 $?
    [ "$(cat other_full.err)" = "$full_line" ] ||
        fail "$command > /dev/full: standard error: $(cat other_full.err)"
done

# A closed pipe ends the program quietly: by SIGPIPE, or with 141 and no line when it is ignored.
{ sleep 0.3; "$vellaro" --report 14 50 200 5 2>closed_pipe.err; echo $? >closed_pipe.status; } | true
expect "report into a closed pipe" 141 "$(cat closed_pipe.status)"
[ -s closed_pipe.err ] && fail "report into a closed pipe: standard error: $(cat closed_pipe.err)"
{ sleep 0.3; (trap '' PIPE; printf "$values" | "$vellaro" --display=text 2>ignored_pipe.err; echo $? >ignored_pipe.status); } | true
# A long report or batch whose reader goes after the first bytes: the same, part-way through.
(trap '' PIPE; "$vellaro" --report 14 50 200 5 --sweep=7:21:100000 2>long_pipe.err; echo $? >long_pipe.status) |
    head -c 1000 >/dev/null
expect "long report into a pipe closed part-way, SIGPIPE ignored" 141 "$(cat long_pipe.status)"
[ -s long_pipe.err ] && fail "long report into a closed pipe: standard error: $(cat long_pipe.err)"
yes '14 50 200 5' | head -n 3000 >designs.txt
(trap '' PIPE; "$vellaro" --report - <designs.txt 2>batch_pipe.err; echo $? >batch_pipe.status) |
    head -c 100000 >/dev/null
expect "batch into a pipe closed part-way, SIGPIPE ignored" 141 "$(cat batch_pipe.status)"
"$vellaro" --report - --csv <designs.txt >/dev/full 2>batch_full.err
expect "batch > /dev/full" 5 $?
[ "$(cat batch_full.err)" = "$full_line" ] || fail "batch > /dev/full: standard error: $(cat batch_full.err)"
expect "dialogue into a closed pipe, SIGPIPE ignored" 141 "$(cat ignored_pipe.status)"
[ -s ignored_pipe.err ] && fail "dialogue into a closed pipe: standard error: $(cat ignored_pipe.err)"

# Standard output closed after the Q prompt (its reader has seen it and gone), then a Q that
# faults: the result lines cannot be written, and the fault still ends the run with its lines.
mkfifo q_values
{ printf '14\n50\n200\n'; wait_file reader_gone && printf '0\n\n'; } >q_values &
(trap '' PIPE; "$vellaro" --display=text <q_values 2>q_fault.err; echo $? >q_fault.status) |
    {
        python3 -c 'import os
seen = b""
while b"Q ?" not in seen:
    chunk = os.read(0, 64)
    if not chunk:
        break
    seen += chunk'
        exec 0<&-
        echo gone >reader_gone
    }
wait
expect "fault after standard output closed" 3 "$(cat q_fault.status)"
printf 'Floating point error: Divide by 0.\r\nAbnormal program termination\r\n' >q_fault.expected
cmp -s q_fault.err q_fault.expected ||
    fail "fault after standard output closed: standard error $(od -c q_fault.err | head -3)"

# The reference picture: a screenshot written to a plain new file.
printf "$values" | "$vellaro" --display=text --screenshot=plain.png >/dev/null 2>&1
expect "plain screenshot" 0 $?
[ "$(head -c 8 plain.png | od -An -c | tr -d ' ')" = '211PNG\r\n032\n' ] || fail "plain.png is no PNG"

# A FIFO at the target is written through and stays a FIFO.
mkfifo shot_fifo.png
cat shot_fifo.png >from_fifo.png &
reader=$!
printf "$values" | "$vellaro" --display=text --screenshot=shot_fifo.png >/dev/null 2>&1
expect "screenshot into a FIFO" 0 $?
wait "$reader"
[ -p shot_fifo.png ] || fail "the FIFO was replaced"
cmp -s from_fifo.png plain.png || fail "the FIFO did not carry the screenshot"

# A symbolic link at the target is followed; the link stays.
ln -s real.png link.png
printf "$values" | "$vellaro" --display=text --screenshot=link.png >/dev/null 2>&1
expect "screenshot through a link" 0 $?
[ -L link.png ] || fail "the link at the target was replaced"
cmp -s real.png plain.png || fail "the link's target does not hold the screenshot"

# The old fixed temporary name: an unrelated file there is left alone, a link there is never
# followed. Nothing else is left in the directory.
mkdir beside && echo "someone else's file" >beside/shot.png.tmp
ln -s "$work/victim" beside/other.png.tmp
echo "victim" >victim
printf "$values" | "$vellaro" --display=text --screenshot=beside/shot.png >/dev/null 2>&1
expect "screenshot beside FILE.tmp" 0 $?
printf "$values" | "$vellaro" --display=text --screenshot=beside/other.png >/dev/null 2>&1
expect "screenshot beside a link at FILE.tmp" 0 $?
[ "$(cat beside/shot.png.tmp)" = "someone else's file" ] || fail "the unrelated FILE.tmp changed"
[ "$(cat victim)" = victim ] || fail "a link at the temporary name was followed"
[ "$(ls -A beside | tr '\n' ' ')" = "other.png other.png.tmp shot.png shot.png.tmp " ] ||
    fail "left in the directory: $(ls -A beside)"

# A directory that does not exist, or a file standing where the directory should be: a usage
# error before the dialogue starts.
touch not_a_directory
for target in missing/shot.png not_a_directory/shot.png; do
    printf "$values" | "$vellaro" --display=text --screenshot=$target >usage.out 2>usage.err
    expect "screenshot into $target" 2 $?
    [ -s usage.out ] && fail "screenshot into $target: the dialogue was shown"
    grep -qF "vellaro: cannot write the screenshot $target: " usage.err ||
        fail "screenshot into $target: standard error: $(cat usage.err)"
done

# The statuses keep their meaning when the screenshot fails too (a device that refuses it):
# only 0 becomes 4; an early end stays 1, a fault 3, standard output that failed first 5.
[ -c /dev/full ] || fail "/dev/full is no longer a device"
for case in "normal end:0:4:$values" "input ended:1:1:14\n50\n" "fault:3:3:0\n50\n200\n5\n"; do
    IFS=: read -r name _ wanted input <<<"$case"
    printf "$input" | "$vellaro" --display=text --screenshot=/dev/full >/dev/null 2>status.err
    expect "$name with a failed screenshot" "$wanted" $?
    grep -qF "vellaro: cannot write the screenshot /dev/full: No space left on device" status.err ||
        fail "$name with a failed screenshot: standard error: $(cat status.err)"
done
printf "$values" | "$vellaro" --display=text --screenshot=/dev/full >/dev/full 2>/dev/null
expect "standard output and the screenshot failed" 5 $?
[ -c /dev/full ] || fail "/dev/full was replaced by a file"

# Standard input that cannot be read (a directory, a closed descriptor) is no end of input: its
# own status and line, in every mode that reads it.
for mode in "--display=text" "--display=plain" "--report -"; do
    for source in directory closed; do
        # shellcheck disable=SC2086
        case $source in
        directory) "$vellaro" $mode </ >read_error.out 2>read_error.err ;;
        closed) "$vellaro" $mode <&- >read_error.out 2>read_error.err ;;
        esac
        expect "$mode, standard input $source" 7 $?
        grep -qE "^vellaro: cannot read standard input: (Is a directory|Bad file descriptor)"$'\r?$' read_error.err ||
            fail "$mode, standard input $source: standard error: $(cat read_error.err)"
    done
done

# A plot or a screenshot that names standard output would mix with the report or the dialogue
# there: a usage error, and nothing written.
for case in "--report 14 50 200 5 --plot=-" "--report 14 50 200 5 --plot=/dev/stdout" \
    "--report 14 50 200 5 --plot=/proc/self/fd/1" "--display=text --screenshot=/dev/stdout"; do
    # shellcheck disable=SC2086
    "$vellaro" $case </dev/null >both.out 2>both.err
    expect "$case > file" 2 $?
    [ -s both.out ] && fail "$case > file: written: $(head -c 80 both.out | od -c | head -2)"
    grep -qF "names standard output" both.err || fail "$case: standard error: $(cat both.err)"
done
# A PNG that cannot be written ends with one status in the dialogue and in the report.
printf "$values" | "$vellaro" --display=text --screenshot=/dev/full >/dev/null 2>&1
dialogue_status=$?
"$vellaro" --report 14 50 200 5 --plot=missing/plot.png >/dev/null 2>&1
expect "the plot not written, as the screenshot" "$dialogue_status" $?

finish output_streams
