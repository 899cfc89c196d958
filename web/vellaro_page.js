// The page around the calculator: it starts a run in a fresh instance of the WebAssembly module
// (vellaro.js, vellaro.wasm), shows the screen the run draws on the canvas, hands it the keys
// typed or pasted into the page, and shows what the desktop program would write to standard
// error, the exit status, and the design report of the values the run read.
'use strict';

const screen_width = 640;
const screen_height = 480;
const screen_bytes = screen_width * screen_height * 4;
const cell_width = 8;
const cell_height = 16;
// The underline cursor of a VGA text cell: its two bottom scan lines.
const cursor_first_scan_line = 14;

const key_tab = 9;
const key_backspace = 8;
const key_enter = 13;
const key_escape = 27;
const key_break = 3; // Ctrl-C
const extended_key = 0; // a key with no character: arrows, function keys

const status_meanings = {
    0: 'normal end',
    1: 'input ended before all values were given',
    3: 'arithmetic fault in the calculation',
    130: 'interrupted',
    255: 'the screen could not be opened',
};

const canvas = document.getElementById('screen');
const screen_context = canvas.getContext('2d');
const text_cursor = document.getElementById('text-cursor');
const key_field = document.getElementById('keys');
const errors_view = document.getElementById('errors');
const status_view = document.getElementById('status');
const report_view = document.getElementById('report');
const band_choice = document.getElementById('band');
const plot_canvas = document.getElementById('plot');

let scale = 1;
let current_run = null;
// The module's code, fetched once: every run instantiates it afresh from these bytes.
const wasm_bytes = fetch('vellaro.wasm').then((response) => {
    if (!response.ok) {
        throw new Error('vellaro.wasm: ' + response.status + ' ' + response.statusText);
    }
    return response.arrayBuffer();
});

// The largest whole number of device pixels per screen pixel that fits (at least one), so each
// screen pixel is a sharp square also where a CSS pixel is not one device pixel; `scale` is the
// same in CSS pixels.
function choose_scale() {
    const ratio = window.devicePixelRatio || 1;
    const room_x = (document.documentElement.clientWidth - 40) * ratio;
    const room_y = (window.innerHeight - 180) * ratio;
    const device_scale =
        Math.max(1, Math.floor(Math.min(room_x / screen_width, room_y / screen_height)));
    scale = device_scale / ratio;
    canvas.style.width = screen_width * scale + 'px';
    canvas.style.height = screen_height * scale + 'px';
    if (current_run) {
        place_cursor(current_run.cursor_row, current_run.cursor_column);
    }
}

// Row 0: no cursor (the run is not reading a line).
function place_cursor(row, column) {
    if (row <= 0) {
        text_cursor.hidden = true;
        return;
    }
    text_cursor.hidden = false;
    text_cursor.style.left = (column - 1) * cell_width * scale + 'px';
    text_cursor.style.top = ((row - 1) * cell_height + cursor_first_scan_line) * scale + 'px';
    text_cursor.style.width = cell_width * scale + 'px';
    text_cursor.style.height = (cell_height - cursor_first_scan_line) * scale + 'px';
}

function show_status(text) {
    status_view.textContent = text;
}

// What a run's module calls (Module.page). Each run has its own; a run that "Run again"
// replaced can no longer touch the page.
function page_functions(run) {
    const is_current = () => run === current_run;
    return {
        show_screen(rgba, width, height) {
            if (is_current()) {
                const pixels = new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, rgba.length);
                screen_context.putImageData(new ImageData(pixels, width, height), 0, 0);
            }
        },
        show_cursor(row, column) {
            run.cursor_row = row;
            run.cursor_column = column;
            if (is_current()) {
                place_cursor(row, column);
            }
        },
        next_key(final_wait) {
            if (final_wait) {
                // The dialogue has its four values. Asked once the run waits: the module is
                // not entered again while it runs.
                setTimeout(() => show_report(run), 0);
            }
            if (run.keys.length > 0) {
                return Promise.resolve(run.keys.shift());
            }
            return new Promise((resolve) => {
                run.waiting = resolve;
            });
        },
    };
}

// The report of the run's values, as `vellaro --report F R1 R2 Q` (with --sweep when the band is
// asked for) writes it, and the plot of the band.
function show_report(run) {
    if (run !== current_run || !run.module) {
        return;
    }
    const module = run.module;
    const report = module.UTF8ToString(module._web_report(band_choice.checked ? 1 : 0));
    if (report === '') {
        return;
    }
    report_view.textContent = report;
    const plot = module._web_plot_rgba();
    plot_canvas.hidden = plot === 0;
    if (plot !== 0) {
        const pixels = new Uint8ClampedArray(module.HEAPU8.buffer, plot, screen_bytes);
        plot_canvas.getContext('2d').putImageData(
            new ImageData(pixels, screen_width, screen_height), 0, 0);
    }
}

// One line the run wrote, its CR LF line end already cut at the LF.
function show_stream_line(run, line) {
    if (run === current_run) {
        errors_view.textContent += line.replace(/\r$/, '') + '\n';
    }
}

function give_key(code) {
    const run = current_run;
    if (!run || run.ended) {
        return;
    }
    if (run.waiting) {
        const resolve = run.waiting;
        run.waiting = null;
        resolve(code);
    } else {
        run.keys.push(code);
    }
}

// Typed or pasted text as the keys a terminal would send: each line end one Enter, each
// character its Latin-1 code (the console's font); a character beyond Latin-1 is not typeable.
function give_text(text) {
    for (const character of text.replace(/\r\n?/g, '\n')) {
        const code = character === '\n' ? key_enter : character.codePointAt(0);
        if (code === key_enter || code === key_tab || (code >= 0x20 && code <= 0xff)) {
            give_key(code);
        }
    }
}

const named_keys = {
    Enter: key_enter,
    Backspace: key_backspace,
    Tab: key_tab,
    Escape: key_escape,
};
const modifier_keys = new Set(['Shift', 'Control', 'Alt', 'Meta', 'AltGraph', 'CapsLock',
                               'NumLock', 'ScrollLock', 'Fn', 'OS']);

function key_code_of(event) {
    if (event.ctrlKey && !event.altKey && !event.metaKey && event.key.toLowerCase() === 'c') {
        return key_break;
    }
    if (event.ctrlKey || event.metaKey || event.altKey) {
        return null; // the browser's own shortcuts (paste, reload, ...) stay the browser's
    }
    if (event.key in named_keys) {
        return named_keys[event.key];
    }
    if (event.key.length === 1 || [...event.key].length === 1) {
        const code = event.key.codePointAt(0);
        return code <= 0xff ? code : extended_key;
    }
    if (event.key === 'Unidentified' || event.key === 'Process' || modifier_keys.has(event.key)) {
        return null; // a touch keyboard's key: its text comes as an input event
    }
    return extended_key;
}

key_field.addEventListener('keydown', (event) => {
    if (event.isComposing) {
        return;
    }
    const code = key_code_of(event);
    if (code !== null) {
        event.preventDefault();
        give_key(code);
    }
});
// Text that came without a usable key event (touch keyboards, input methods).
key_field.addEventListener('input', () => {
    give_text(key_field.value);
    key_field.value = '';
});
key_field.addEventListener('paste', (event) => {
    event.preventDefault();
    give_text(event.clipboardData.getData('text'));
});

async function start_run() {
    const run = {keys: [], waiting: null, ended: false, module: null,
                 cursor_row: 0, cursor_column: 0};
    current_run = run;
    errors_view.textContent = '';
    report_view.textContent =
        'The report of the four networks appears here when the dialogue has all four values.';
    plot_canvas.hidden = true;
    screen_context.fillStyle = '#000000';
    screen_context.fillRect(0, 0, screen_width, screen_height);
    place_cursor(0, 0);
    show_status('running');
    key_field.focus();
    try {
        const module = await make_vellaro({
            wasmBinary: await wasm_bytes,
            page: page_functions(run),
            // What the desktop program writes to its standard streams: the fault lines, and the
            // graphics error when no screen opens (the console's own bytes are the screen).
            print: (line) => show_stream_line(run, line),
            printErr: (line) => show_stream_line(run, line),
        });
        run.module = module;
        const status = await module.ccall('web_run', 'number', [], [], {async: true});
        run.ended = true;
        // A run that faulted in the designs never reached the final wait.
        show_report(run);
        if (run === current_run) {
            const meaning = status_meanings[status];
            show_status('exit status ' + status + (meaning ? ' (' + meaning + ')' : ''));
            place_cursor(0, 0);
        }
    } catch (error) {
        run.ended = true;
        if (run === current_run) {
            show_status('the calculator stopped: ' + error);
        }
    }
}

function save_screen() {
    canvas.toBlob((blob) => {
        const link = document.createElement('a');
        link.href = URL.createObjectURL(blob);
        link.download = 'vellaro-screen.png';
        link.click();
        setTimeout(() => URL.revokeObjectURL(link.href), 1000);
    }, 'image/png');
}

document.getElementById('run-again').addEventListener('click', start_run);
band_choice.addEventListener('change', () => {
    show_report(current_run);
    key_field.focus();
});
document.getElementById('save-screen').addEventListener('click', () => {
    save_screen();
    key_field.focus();
});
window.addEventListener('resize', choose_scale);
choose_scale();
start_run();
