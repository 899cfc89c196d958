#!/usr/bin/env bash
# The same typed bytes show the same in the three modes: piped, typed into a terminal (tmux) and
# typed into the window (Xvfb). A UTF-8 é shows its glyph, a byte that is no UTF-8 (0xff) shows
# nothing; the three screenshots are equal pixel for pixel.
source "$(dirname "$0")/window_helpers.bash" "$1"
start_xvfb

# The pipe: é as UTF-8 and a lone 0xff on the frequency line.
printf '14\303\251\377\n50\n200\n5\n\n' |
    "$vellaro" --display=text --screenshot="$work/piped.png" >/dev/null 2>&1 ||
    fail "piped run: exit status $?"

# The terminal: the same bytes as keys.
start_program terminal --display=text --screenshot=terminal.png
for _ in $(seq 100); do
    tmux_ capture-pane -p -t terminal | grep -qF "Frequency(MHz) ?" && break
    sleep 0.1
done
tmux_ send-keys -t terminal -l "14é"
tmux_ send-keys -t terminal -H ff
tmux_ send-keys -t terminal Enter 50 Enter 200 Enter 5 Enter
for _ in $(seq 100); do
    tmux_ capture-pane -p -t terminal | grep -qF "Press any key to exit" && break
    sleep 0.1
done
tmux_ capture-pane -p -t terminal | grep -qF "Frequency(MHz) ? 14é" ||
    fail "the terminal does not show 14é: $(tmux_ capture-pane -p -t terminal | sed -n 7p)"
tmux_ send-keys -t terminal x
[ "$(wait_status terminal)" = 0 ] || fail "terminal run: exit status $(cat "$work/terminal.status")"
stop_program terminal

# The window: é typed on the keyboard (no keyboard types a lone 0xff). A key of its own holds é
# for the whole run: xdotool would otherwise map one only while it types, and the program may read
# the key after the mapping is gone.
/usr/bin/python3 - <<'PY' || fail "no key could be given the é"
from Xlib import XK, display
d = display.Display()
d.change_keyboard_mapping(d.display.info.max_keycode, [(XK.string_to_keysym("eacute"),) * 2])
d.sync()
PY
start_program window --display=window --screenshot=window.png
id=$(find_window window) || finish
focus "$id"
wait_for_colour "$id" 272x32+0+192 00AA00 || finish
type_text 14
press eacute
press Return
type_text 50
press Return
type_text 200
press Return
type_text 5
press Return
wait_for_colour "$id" 336x32+0+896 AA5500 || finish
press space
[ "$(wait_status window)" = 0 ] || fail "window run: exit status $(cat "$work/window.status")"
stop_program window

for mode in terminal window; do
    if [ -s "$work/$mode.png" ]; then
        differing=$(pixels_differing "$work/piped.png" "$work/$mode.png")
        [ "$differing" = 0 ] || fail "$mode and piped screens differ in $differing pixels"
    else
        fail "$mode: no screenshot"
    fi
done
# The glyphs themselves: row 7 from column 18 holds 1, 4, é in green, each cell exactly its
# glyph of the console font file (Debian's Lat15-VGA16), and the cell after them nothing.
font=/usr/share/consolefonts/Lat15-VGA16.psf.gz
if [ -r "$font" ]; then
    convert "$work/piped.png" -crop 32x16+136+96 +repage -depth 8 "rgb:$work/typed.rgb"
    python3 - "$font" "$work/typed.rgb" <<'PY' || fail "the cells where 14é was typed are not its glyphs"
import gzip, sys
font = gzip.open(sys.argv[1]).read()
mode, height = font[2], font[3]
count = 512 if mode & 1 else 256
glyphs = [font[4 + i * height:4 + (i + 1) * height] for i in range(count)]
by_code_point, table, glyph = {}, font[4 + count * height:], 0
for i in range(0, len(table), 2):
    code = table[i] | table[i + 1] << 8
    if code == 0xFFFF:
        glyph += 1
    elif code != 0xFFFE:
        by_code_point.setdefault(code, glyph)
pixels = open(sys.argv[2], "rb").read()
ok = True
for cell, char in enumerate("14é "):
    rows = glyphs[by_code_point[ord(char)]]
    for y in range(16):
        for x in range(8):
            at = (y * 32 + cell * 8 + x) * 3
            green = pixels[at:at + 3] == bytes((0x00, 0xAA, 0x00))
            if green != bool(rows[y] & 0x80 >> x):
                print(f"cell {cell} ({char!r}): pixel {x},{y} differs from the font")
                ok = False
sys.exit(0 if ok else 1)
PY
else
    fail "$font missing (console-setup-linux)"
fi
finish
