#!/usr/bin/env bash
# The whole dialogue typed into a real window (Xvfb): the window's title and whole-factor size,
# Backspace with the text cursor drawn over the picture, the final picture pixel for pixel equal
# to the program's own screenshot (scaled, and letterboxed after a resize), and the end on a key.
source "$(dirname "$0")/window_helpers.bash" "$1"
start_xvfb

# cell ROW COLUMN [SCALE]: the crop geometry of one console cell in the window.
cell() {
    local scale=${3:-2}
    echo "$((8 * scale))x$((16 * scale))+$((8 * ($2 - 1) * scale))+$((16 * ($1 - 1) * scale))"
}
green=00AA00
cursor_grey=AAAAAA

start_program dialogue --display=window --screenshot=window.png
id=$(find_window dialogue) || finish
eval "$(xdotool getwindowgeometry --shell "$id")"
# 1280 x 1024 holds the 640 x 480 screen twice over, not three times.
[ "$WIDTH x $HEIGHT" = "1280 x 960" ] || fail "window is $WIDTH x $HEIGHT, expected 1280 x 960"
focus "$id"
wait_for_colour "$id" 272x32+0+192 "$green" || finish # "Frequency(MHz) ? " on row 7

type_text 15
press BackSpace
sleep 0.3
capture "$id" "$work/corrected.ppm"
region_has_colour "$work/corrected.ppm" "$(cell 7 18)" "$green" || fail "the 1 is not shown at 7,18"
# The erased 5 leaves its cell empty but for the underline cursor in its two bottom scan lines.
region_has_colour "$work/corrected.ppm" 16x28+288+192 "$green" && fail "Backspace left the 5 at 7,19"
region_has_colour "$work/corrected.ppm" 16x4+288+220 "$cursor_grey" ||
    fail "no text cursor under cell 7,19"

type_text 4
press Return
type_text 50
press Return
type_text 200
press Return
type_text 5
press Return
wait_for_colour "$id" 336x32+0+896 AA5500 || finish # "Press any key to exit" on row 29
capture "$id" "$work/final.ppm"

# Resized to a shape that holds only one whole factor: the screen centred on black.
convert "$work/final.ppm" -filter point -resize 50% "$work/final_x1.png"
convert -size 1000x900 xc:black "$work/final_x1.png" -geometry +180+210 -composite \
    "$work/letterboxed.png"
xdotool windowsize "$id" 1000 900
for _ in $(seq 50); do
    capture "$id" "$work/resized.ppm"
    [ "$(pixels_differing "$work/resized.ppm" "$work/letterboxed.png")" = 0 ] && break
    sleep 0.1
done

press space
[ "$(wait_status dialogue)" = 0 ] || fail "exit status $(cat "$work/dialogue.status"), expected 0"
window_gone || fail "the window is still open after the key press"
[ -s "$work/dialogue.err" ] && fail "standard error: $(cat "$work/dialogue.err")"

if [ -s "$work/window.png" ]; then
    convert "$work/window.png" -filter point -resize 200% "$work/window_x2.png"
    differing=$(pixels_differing "$work/final.ppm" "$work/window_x2.png")
    [ "$differing" = 0 ] || fail "window and screenshot (x2) differ in $differing pixels"
    differing=$(pixels_differing "$work/resized.ppm" "$work/letterboxed.png")
    [ "$differing" = 0 ] || fail "resized window differs from the letterboxed screen in $differing pixels"

    # Typed with a correction, the screen is the one that the same values give through a pipe.
    printf '14\n50\n200\n5\n\n' |
        "$vellaro" --display=text --screenshot="$work/piped.png" >/dev/null 2>&1
    differing=$(pixels_differing "$work/window.png" "$work/piped.png")
    [ "$differing" = 0 ] || fail "typed and piped dialogues differ in $differing pixels"
    region_has_colour "$work/window.png" 432x16+72+272 00AAAA || fail "no result line on row 18"
else
    fail "no screenshot was written"
fi
finish
