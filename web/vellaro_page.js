// The page around the calculator: it starts a run in a fresh instance of the WebAssembly module
// (vellaro.js, vellaro.wasm), shows the screen the run draws on the canvas, hands it the keys
// typed or pasted into the page, tells a screen reader what the screen says, and shows what the
// desktop program would write to standard error, the exit status, and the design report of the
// values the run read with the report options chosen here.
'use strict';

const screen_width = 640;
const screen_height = 480;
const screen_bytes = screen_width * screen_height * 4;
const cell_width = 8;
const cell_height = 16;
// The underline cursor of a VGA text cell: its two bottom scan lines.
const cursor_first_scan_line = 14;
// The page's side margins in CSS pixels (the body's padding; none where the screen takes the
// whole width).
const page_margin = 16;

const key_tab = 9;
const key_backspace = 8;
const key_enter = 13;
const key_break = 3; // Ctrl-C
const extended_key = 0; // a key with no character: arrows, function keys

const status_meanings = {
    0: 'normal end',
    1: 'input ended before all values were given',
    3: 'arithmetic fault in the calculation',
    130: 'interrupted',
    255: 'the screen could not be opened',
};

const serve_notice =
    'This page runs only when a web server serves it, not opened as a file: build and serve it ' +
    'with tools/web_build.sh --serve, then open http://127.0.0.1:8000/.';
const report_placeholder =
    'The report of the four networks appears here when the dialogue has all four values.';

const canvas = document.getElementById('screen');
const screen_context = canvas.getContext('2d');
const text_cursor = document.getElementById('text-cursor');
const key_field = document.getElementById('keys');
const errors_view = document.getElementById('errors');
const status_view = document.getElementById('status');
const notice_view = document.getElementById('notice');
const transcript_view = document.getElementById('transcript');
const report_view = document.getElementById('report');
const command_view = document.getElementById('command');
const share_link = document.getElementById('share-link');
// The report's pictures: each its canvas, the module's pixels of it, its save button and file.
const pictures = [
    {canvas: document.getElementById('plot-picture'), pixels: (module) => module._web_plot_rgba(),
     button: 'save-plot', file_name: 'vellaro-plot.png'},
    {canvas: document.getElementById('smith-picture'),
     pixels: (module) => module._web_smith_rgba(), button: 'save-smith',
     file_name: 'vellaro-smith.png'},
];
const report_buttons = [...document.querySelectorAll('#report-actions button')];

let scale = 1;
let current_run = null;
// The module's code, fetched once: every run instantiates it afresh from these bytes.
const wasm_bytes = location.protocol === 'file:'
    ? Promise.reject(new Error('opened as a file'))
    : fetch('vellaro.wasm').then((response) => {
        if (!response.ok) {
            throw new Error('vellaro.wasm: ' + response.status + ' ' + response.statusText);
        }
        return response.arrayBuffer();
    });
wasm_bytes.catch(() => {}); // reported by the run that waits for it

// ---- Layout --------------------------------------------------------------------------------

// Where the screen fits at one CSS pixel per screen pixel, the largest whole number of device
// pixels per screen pixel that fits the viewport, each screen pixel a sharp square, and never
// less than the CSS pixel's own count of device pixels (rounded up) while the width allows it, so
// zoom enlarges the screen. Where it does not fit (a phone: 390 CSS pixels are 1,170 device
// pixels at density 3, too few for twice 640), the screen is scaled to the page's full width.
// `scale` is CSS pixels per screen pixel; the canvas keeps its 640 x 480 pixels either way.
function choose_scale() {
    const ratio = window.devicePixelRatio || 1;
    const page_width = document.documentElement.clientWidth;
    const room_width = page_width - 2 * page_margin;
    const full_width = room_width < screen_width;
    document.documentElement.classList.toggle('screen-full-width', full_width);
    if (full_width) {
        scale = page_width / screen_width;
    } else {
        const across = Math.floor(room_width * ratio / screen_width);
        const down = Math.floor((window.innerHeight - page_margin) * ratio / screen_height);
        scale = Math.max(1, Math.min(across, down), Math.min(across, Math.ceil(ratio))) / ratio;
    }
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

// ---- What the screen says, for a screen reader ---------------------------------------------

// Adds what changed on the screen since the last time, row by row in reading order: a row that
// grew (a value typed after its prompt) by what it gained, another row whole. While a line is
// being typed its row waits for Enter, so the live region reads each value once, not each key.
function announce_screen(run, line_being_typed) {
    if (run !== current_run || !run.module) {
        return;
    }
    const rows = run.module.UTF8ToString(run.module._web_screen_text()).split('\n');
    rows.forEach((text, index) => {
        const before = run.announced[index] ?? '';
        if (text === before || (line_being_typed && index + 1 === run.cursor_row)) {
            return;
        }
        run.announced[index] = text;
        const news = before !== '' && text.startsWith(before) ? text.slice(before.length) : text;
        if (news.trim() !== '') {
            const line = document.createElement('p');
            line.textContent = news.trim();
            transcript_view.append(line);
        }
    });
}

// ---- The run -------------------------------------------------------------------------------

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
            announce_screen(run, run.last_key !== null && run.last_key !== key_enter);
            if (final_wait) {
                // The dialogue has its four values. Asked once the run waits: the module is
                // not entered again while it runs.
                setTimeout(() => show_report(run), 0);
            }
            const handed = (code) => {
                run.last_key = code;
                return code;
            };
            if (run.keys.length > 0) {
                return Promise.resolve(handed(run.keys.shift()));
            }
            return new Promise((resolve) => {
                run.waiting = (code) => resolve(handed(code));
            });
        },
    };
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

async function start_run() {
    const run = {keys: [], waiting: null, ended: false, module: null, last_key: null,
                 cursor_row: 0, cursor_column: 0, announced: []};
    current_run = run;
    errors_view.textContent = '';
    transcript_view.replaceChildren();
    show_no_report();
    screen_context.fillStyle = '#000000';
    screen_context.fillRect(0, 0, screen_width, screen_height);
    place_cursor(0, 0);
    show_status('running');
    key_field.focus();
    const module = await load_module(run);
    if (!module) {
        return;
    }
    run.module = module;
    try {
        const status = await module.ccall('web_run', 'number', [], [], {async: true});
        run.ended = true;
        // The last frame (a fault draws no further prompt) and a run that faulted in the
        // designs, which never reached the final wait.
        announce_screen(run, false);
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

// A fresh instance of the module for the run; null, with the sentence that says how to serve
// the page, when its files could not be had (opened as a file, a file missing).
async function load_module(run) {
    try {
        return await make_vellaro({
            wasmBinary: await wasm_bytes,
            page: page_functions(run),
            // What the desktop program writes to its standard streams: the fault lines, and the
            // graphics error when no screen opens (the console's own bytes are the screen).
            print: (line) => show_stream_line(run, line),
            printErr: (line) => show_stream_line(run, line),
        });
    } catch (error) {
        run.ended = true;
        if (run === current_run) {
            notice_view.textContent = serve_notice;
            notice_view.hidden = false;
            show_status('the calculator did not start: ' + error.message);
        }
        return null;
    }
}

// ---- Keys ----------------------------------------------------------------------------------

const named_keys = {
    Enter: key_enter,
    Backspace: key_backspace,
    Tab: key_tab,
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

// Inside the screen Tab is a blank between numbers, as on the desktop; Escape is the page's, and
// the Tab or Shift+Tab right after it moves the focus on, as out of any field that takes Tab.
let escaped = false;
key_field.addEventListener('keydown', (event) => {
    if (event.isComposing || event.keyCode === 229) {
        return; // an input method's key: its text comes at the commit
    }
    const leaving = escaped && event.key === 'Tab';
    escaped = event.key === 'Escape';
    if (leaving || escaped) {
        return;
    }
    const code = key_code_of(event);
    if (code !== null) {
        event.preventDefault();
        give_key(code);
    }
});
// Text that came without a usable key event (touch keyboards, input methods): taken from the
// field once, when no composition is open; the text an input method composes comes at its end.
function take_field_text() {
    give_text(key_field.value);
    key_field.value = '';
}
let composing = false;
key_field.addEventListener('compositionstart', () => {
    composing = true;
});
key_field.addEventListener('compositionend', () => {
    composing = false;
    take_field_text();
});
key_field.addEventListener('input', (event) => {
    if (!event.isComposing && !composing) {
        take_field_text();
    }
});
key_field.addEventListener('paste', (event) => {
    event.preventDefault();
    give_text(event.clipboardData.getData('text'));
});

// ---- The report and its options ------------------------------------------------------------

// The report's options: each a few controls of the page, their values a parameter each of the
// shared link, and the words of `vellaro --report F R1 R2 Q` they stand for, so the page's
// report is that command's. An option the command line gains adds its entry here.
const number_text = /^[0-9eE+.-]{0,24}$/;
const report_options = [
    {controls: ['series'], words: ([series]) => series ? ['--series=' + series] : []},
    {controls: ['qu-coils', 'qu-capacitors'],
     words: ([coils, capacitors]) =>
         coils || capacitors ? ['--qu=' + coils + (capacitors ? ',' + capacitors : '')] : []},
    {controls: ['power'], words: ([watts]) => watts ? ['--power=' + watts] : []},
    {controls: ['band', 'band-from', 'band-to', 'band-points'],
     words: ([band, from, to, points]) => {
         if (!band) {
             return [];
         }
         return from || to || points ? ['--sweep=' + from + ':' + to + (points ? ':' + points : '')]
                                     : ['--sweep'];
     }},
    {controls: ['plot'], words: ([plot]) => plot ? ['--plot=vellaro-plot.png'] : []},
    {controls: ['smith'], words: ([smith]) => smith ? ['--smith=vellaro-smith.png'] : []},
    // Its companions count only with a tolerance, as on the command line.
    {controls: ['tolerance-coils', 'tolerance-capacitors', 'distribution', 'samples', 'seed'],
     words: ([coils, capacitors, distribution, samples, seed]) => {
         if (!coils && !capacitors) {
             return [];
         }
         const given = (option, value) => value ? ['--' + option + '=' + value] : [];
         return ['--tolerance=' + coils + (capacitors ? ',' + capacitors : ''),
                 ...given('distribution', distribution), ...given('samples', samples),
                 ...given('seed', seed)];
     }},
    {controls: ['judge-from', 'judge-to', 'judge-points'],
     words: ([from, to, points]) =>
         from || to || points ? ['--band=' + from + ':' + to + (points ? ':' + points : '')] : []},
];

// The reactances the page adds to the dialogue's R1 and R2: the report's words R+jX and R-jX.
const reactance_controls = ['x1', 'x2'];

// Measured terminations, R1's and R2's: the 1-port Touchstone file chosen for each, its name and
// bytes, or null. Each run's module has a file system of its own: the files are written into it
// under their names before each report, and the report's word for the termination is the name,
// read by the command line's own reader.
const measured_controls = ['r1-file', 'r2-file'];
const measured_files = [null, null];

// The files in the module's working folder; the reason when R1's and R2's files have one name
// but not the same bytes, as two files in one folder cannot.
function put_measured_files(module) {
    const [first, second] = measured_files;
    const same_bytes = (a, b) => a.length === b.length && a.every((byte, i) => byte === b[i]);
    if (first && second && first.name === second.name && !same_bytes(first.bytes, second.bytes)) {
        return 'vellaro: R1 and R2 are two files of one name, ' + first.name + ': rename one\n';
    }
    for (const file of measured_files) {
        if (file) {
            module.FS.writeFile(file.name, file.bytes);
        }
    }
    return '';
}

// R1 or R2 with the reactance typed beside it: 50 and -20 are 50-j20, 50 and +20 or 20 are
// 50+j20; anything else is left for the command line's reader to refuse with its message.
function termination_word(resistance, reactance) {
    if (reactance === '') {
        return resistance;
    }
    const sign = reactance.startsWith('-') ? '-' : '+';
    return resistance + sign + 'j' + reactance.replace(/^[-+]/, '');
}

// A control's value as text: a check box '1' or '', a field its trimmed text.
function control_value(id) {
    const control = document.getElementById(id);
    return control.type === 'checkbox' ? (control.checked ? '1' : '') : control.value.trim();
}

// Only what the control could hold itself: a listed choice, a number's characters.
function set_control(id, value) {
    const control = document.getElementById(id);
    if (control.type === 'checkbox') {
        control.checked = value === '1';
    } else if (control.tagName === 'SELECT') {
        if ([...control.options].some((option) => option.value === value)) {
            control.value = value;
        }
    } else if (number_text.test(value)) {
        control.value = value;
    }
}

function option_words() {
    return report_options.flatMap((option) => option.words(option.controls.map(control_value)));
}

// The words after `vellaro --report` for the run's values and the options: F R1 R2 Q OPTIONS.
function report_words(values) {
    const [f, r1, r2, q] = values;
    const [x1, x2] = reactance_controls.map(control_value);
    const [file1, file2] = measured_files;
    return [f, file1 ? file1.name : termination_word(r1, x1),
            file2 ? file2.name : termination_word(r2, x2), q, ...option_words()];
}

function run_values(run) {
    const text = run.module.UTF8ToString(run.module._web_values());
    return text === '' ? null : text.trimEnd().split('\n');
}

// What `vellaro --report WORDS` writes for the run's values ('' without them). Called
// straight, not by ccall: while the run waits for a key, ccall would take any call for one that
// waits too.
function report_text(run, words) {
    const module = run.module;
    const refused = put_measured_files(module);
    if (refused) {
        return refused;
    }
    const text = words.join('\n');
    const size = module.lengthBytesUTF8(text) + 1;
    const options = module._malloc(size);
    module.stringToUTF8(text, options, size);
    try {
        return module.UTF8ToString(module._web_report(options));
    } finally {
        module._free(options);
    }
}

function show_no_report() {
    report_view.textContent = report_placeholder;
    command_view.textContent = '';
    pictures.forEach((picture) => {
        picture.canvas.hidden = true;
    });
    report_buttons.forEach((button) => {
        button.disabled = true;
    });
}

// The report of the run's values, the pictures when asked for, the command that prints the same, and
// the page's address made the link to these values and options.
function show_report(run) {
    if (!run || run !== current_run || !run.module) {
        return;
    }
    const values = run_values(run);
    if (!values) {
        return;
    }
    const words = report_words(values);
    report_view.textContent = report_text(run, words);
    command_view.textContent = ['vellaro --report', ...words].join(' ');
    const module = run.module;
    const missing = new Set();
    for (const picture of pictures) {
        const address = picture.pixels(module);
        picture.canvas.hidden = address === 0;
        if (address === 0) {
            missing.add(picture.button);
            continue;
        }
        const pixels = new Uint8ClampedArray(module.HEAPU8.buffer, address, screen_bytes);
        picture.canvas.getContext('2d').putImageData(
            new ImageData(pixels, screen_width, screen_height), 0, 0);
    }
    report_buttons.forEach((button) => {
        button.disabled = missing.has(button.id);
    });
    share_values(values);
}

// ---- The shared link -----------------------------------------------------------------------

const value_names = ['f', 'r1', 'r2', 'q'];
const option_controls = [...reactance_controls,
                         ...report_options.flatMap((option) => option.controls)];

function share_values(values) {
    const parameters = new URLSearchParams();
    value_names.forEach((name, index) => parameters.set(name, values[index]));
    for (const id of option_controls) {
        const value = control_value(id);
        if (value !== '') {
            parameters.set(id, value);
        }
    }
    const address = location.pathname + '?' + parameters;
    history.replaceState(null, '', address);
    share_link.href = address;
}

// A link's options set the controls, and its four values are typed into the first run as if
// pasted, so the page opens on the screen and the report they give.
function read_shared_link() {
    const parameters = new URLSearchParams(location.search);
    for (const id of option_controls) {
        if (parameters.has(id)) {
            set_control(id, parameters.get(id));
        }
    }
    const values = value_names.map((name) => parameters.get(name) ?? '');
    if (values.every((value) => value !== '' && number_text.test(value))) {
        give_text(values.join('\n') + '\n');
    }
}

// ---- Saving --------------------------------------------------------------------------------

function save_blob(blob, file_name) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = file_name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}

function save_canvas(picture, file_name) {
    picture.toBlob((blob) => save_blob(blob, file_name), 'image/png');
}

function save_report(extra_words, file_name, type) {
    const run = current_run;
    const values = run && run.module ? run_values(run) : null;
    if (values) {
        save_blob(new Blob([report_text(run, [...report_words(values), ...extra_words])], {type}),
                  file_name);
    }
}

document.getElementById('run-again').addEventListener('click', start_run);
document.getElementById('save-screen').addEventListener('click', () => {
    save_canvas(canvas, 'vellaro-screen.png');
});
document.getElementById('save-text').addEventListener('click', () => {
    save_report([], 'vellaro-report.txt', 'text/plain');
});
document.getElementById('save-csv').addEventListener('click', () => {
    save_report(['--csv'], 'vellaro-report.csv', 'text/csv');
});
document.getElementById('save-json').addEventListener('click', () => {
    save_report(['--json'], 'vellaro-report.json', 'application/json');
});
for (const picture of pictures) {
    document.getElementById(picture.button).addEventListener('click', () => {
        save_canvas(picture.canvas, picture.file_name);
    });
}
for (const id of option_controls) {
    document.getElementById(id).addEventListener('change', () => show_report(current_run));
}
measured_controls.forEach((id, index) => {
    const control = document.getElementById(id);
    control.addEventListener('change', async () => {
        // Only as much as the reader takes (128 MiB) and a byte more, so a huge file is refused
        // with its message without being held whole.
        const file = control.files[0];
        const bytes = file ? await file.slice(0, (128 << 20) + 1).arrayBuffer() : null;
        measured_files[index] = file ? {name: file.name, bytes: new Uint8Array(bytes)} : null;
        show_report(current_run);
    });
});
document.getElementById('forget-files').addEventListener('click', () => {
    measured_controls.forEach((id, index) => {
        document.getElementById(id).value = '';
        measured_files[index] = null;
    });
    show_report(current_run);
});
window.addEventListener('resize', choose_scale);
choose_scale();
start_run();
read_shared_link();
