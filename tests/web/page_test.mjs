// The page in a real browser: Debian's Chromium, headless, driven by playwright-core. Every run
// is compared with the desktop program given the same input: the canvas pixel for pixel with its
// --screenshot, the lines under the screen with its standard error, the report with --report.
//   node page_test.mjs   (tests/scripts/web_page.sh sets the environment below)
//   VELLARO_PAGE_URL      the page on a local static server
//   VELLARO_BINARY        the desktop program
//   VELLARO_TEST_MODULES  the folder holding node_modules/playwright-core
//   VELLARO_WORK          a scratch folder
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {createRequire} from 'node:module';
import {mkdtempSync, readFileSync} from 'node:fs';
import path from 'node:path';
import {after, before, test} from 'node:test';

const page_url = process.env.VELLARO_PAGE_URL;
const vellaro = process.env.VELLARO_BINARY;
const work = process.env.VELLARO_WORK;
const {chromium} = createRequire(path.join(process.env.VELLARO_TEST_MODULES, '/'))(
    'playwright-core');

const screen_bytes = 640 * 480 * 4;
let context;
let page;
const foreign_requests = [];

before(async () => {
    context = await chromium.launchPersistentContext(mkdtempSync(path.join(work, 'profile-')), {
        executablePath: '/usr/bin/chromium',
        headless: true,
        viewport: {width: 1400, height: 1200},
        acceptDownloads: true,
        args: ['--disable-gpu', '--disable-quic', '--no-first-run',
               '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    });
    // Nothing but the local server: the page must work offline.
    await context.route('**/*', (route) => {
        if (route.request().url().startsWith(page_url)) {
            return route.continue();
        }
        foreign_requests.push(route.request().url());
        return route.abort();
    });
    page = context.pages()[0] ?? await context.newPage();
    page.on('pageerror', (error) => assert.fail('page error: ' + error));
});

after(async () => {
    await context?.close();
    assert.deepEqual(foreign_requests, [], 'the page asked for something beyond its server');
});

// The desktop program's run on the same input: its screenshot as RGBA bytes, its streams.
function desktop_run(input, name) {
    const png = path.join(work, name + '.png');
    let status = 0;
    let errors = '';
    try {
        execFileSync(vellaro, ['--display=text', '--screenshot=' + png],
                     {input, stdio: ['pipe', 'ignore', 'pipe']});
    } catch (failure) {
        status = failure.status;
        errors = failure.stderr.toString('latin1');
    }
    return {pixels: png_pixels(png), status, errors: errors.replace(/\r\n/g, '\n')};
}

// `vellaro --report` of the values: its standard output, then its standard error.
function desktop_report(values) {
    try {
        const text = execFileSync(vellaro, ['--report', ...values], {stdio: ['ignore', 'pipe', 'pipe']})
                         .toString('latin1');
        return {text, status: 0};
    } catch (failure) {
        const text = failure.stdout.toString('latin1') + failure.stderr.toString('latin1');
        return {text: text.replace(/\r\n/g, '\n'), status: failure.status};
    }
}

function png_pixels(file) {
    const pixels = execFileSync('convert', [file, '-depth', '8', 'rgba:-'],
                                {maxBuffer: 2 * screen_bytes});
    assert.equal(pixels.length, screen_bytes, file + ' is not 640 x 480');
    return pixels;
}

async function canvas_pixels(canvas_id = 'screen') {
    const base64 = await page.evaluate((id) => {
        const data = document.getElementById(id).getContext('2d')
                         .getImageData(0, 0, 640, 480).data;
        let text = '';
        for (let i = 0; i < data.length; i += 0x8000) {
            text += String.fromCharCode(...data.subarray(i, i + 0x8000));
        }
        return btoa(text);
    }, canvas_id);
    return Buffer.from(base64, 'base64');
}

// Fails naming the first pixel that differs and how many do.
function assert_same_screen(actual, expected, what) {
    if (actual.equals(expected)) {
        return;
    }
    let first = -1;
    let differing = 0;
    for (let i = 0; i < screen_bytes; i += 4) {
        if (actual.readUInt32BE(i) !== expected.readUInt32BE(i)) {
            differing += 1;
            if (first < 0) {
                first = i / 4;
            }
        }
    }
    assert.fail(what + ': ' + differing + ' pixels differ, the first at (' + first % 640 + ', ' +
                Math.floor(first / 640) + ')');
}

async function fresh_page() {
    await page.goto(page_url);
    await wait_for_prompt(7);
}

// Waits until the run reads a line with the cursor on this row (the cursor follows the echo).
async function wait_for_prompt(row) {
    await page.waitForFunction((wanted_row) => {
        const cursor = document.getElementById('text-cursor');
        const scale = document.getElementById('screen').clientWidth / 640;
        const top = parseFloat(cursor.style.top) / scale;
        return !cursor.hidden && Math.floor(top / 16) + 1 === wanted_row;
    }, row);
}

async function wait_for_end() {
    await page.waitForFunction(
        () => document.getElementById('status').textContent.startsWith('exit status'));
    return page.textContent('#status');
}

async function type_lines(lines) {
    for (const line of lines) {
        await page.keyboard.type(line);
        await page.keyboard.press('Enter');
    }
}

const worked_example = '14\n50\n200\n5\n\n';

test('the worked example typed into the page gives the desktop screen and report', async () => {
    await fresh_page();
    // Backspace corrects as on the desktop: "15", Backspace, "4" is 14.
    await page.keyboard.type('15');
    await page.keyboard.press('Backspace');
    await type_lines(['4', '50', '200', '5']);
    await page.keyboard.press('x');
    assert.equal(await wait_for_end(), 'exit status 0 (normal end)');
    assert_same_screen(await canvas_pixels(), desktop_run(worked_example, 'worked').pixels,
                       'worked example');
    assert.equal(await page.textContent('#errors'), '');
    const report = desktop_report(['14', '50', '200', '5']);
    assert.equal(report.status, 0);
    await page.waitForFunction(() => document.getElementById('report').textContent
                                         .startsWith('Matching'));
    assert.equal(await page.textContent('#report'), report.text);
    assert.deepEqual(foreign_requests, []);
});

test('the band and its plot are those of vellaro --report --sweep --plot', async () => {
    await fresh_page();
    await type_lines(['14', '50', '200', '5']);
    await page.keyboard.press('Enter');
    await wait_for_end();
    const plain = await page.textContent('#report');
    await page.check('#band');
    await page.waitForFunction((before) => document.getElementById('report').textContent !== before,
                               plain);
    const plot = path.join(work, 'plot.png');
    const band = desktop_report(['14', '50', '200', '5', '--sweep', '--plot=' + plot]);
    assert.equal(band.status, 0);
    assert.equal(await page.textContent('#report'), band.text);
    assert.equal(await page.isVisible('#plot'), true);
    assert_same_screen(await canvas_pixels('plot'), png_pixels(plot), 'band plot');
    await page.uncheck('#band');
    await page.waitForFunction((before) => document.getElementById('report').textContent === before,
                               plain);
    assert.equal(await page.isVisible('#plot'), false);
});

test('the text cursor lies over the screen at the prompt, outside its pixels', async () => {
    await fresh_page();
    const cursor = await page.evaluate(() => {
        const style = document.getElementById('text-cursor').style;
        const scale = document.getElementById('screen').clientWidth / 640;
        return [style.left, style.top, style.width, style.height].map(
            (length) => parseFloat(length) / scale);
    });
    // Row 7, column 18, where the frequency echoes: the cell's two bottom scan lines.
    assert.deepEqual(cursor, [17 * 8, 6 * 16 + 14, 8, 2]);
    assert_same_screen(await canvas_pixels(), desktop_run('', 'first-prompt').pixels,
                       'screen at the first prompt');
});

test('the screen is shown at a whole scale with sharp pixels, also after a resize', async () => {
    await fresh_page();
    const shown = async () => page.evaluate(() => {
        const screen = document.getElementById('screen');
        return [screen.clientWidth, screen.clientHeight, getComputedStyle(screen).imageRendering];
    });
    // 1400 x 1200 holds the screen twice over, not three times.
    assert.deepEqual(await shown(), [1280, 960, 'pixelated']);
    await page.setViewportSize({width: 900, height: 700});
    await page.waitForFunction(() => document.getElementById('screen').clientWidth === 640);
    assert.deepEqual(await shown(), [640, 480, 'pixelated']);
    await page.setViewportSize({width: 1400, height: 1200});
    await page.waitForFunction(() => document.getElementById('screen').clientWidth === 1280);
});

test('a refused pair shows the reminder and asks R1 and R2 again', async () => {
    await fresh_page();
    await type_lines(['14', '200', '50']);
    await wait_for_prompt(9);
    assert_same_screen(await canvas_pixels(), desktop_run('14\n200\n50\n', 'refused').pixels,
                       'the reminder');
    await type_lines(['50', '200', '5']);
    await page.keyboard.press('Enter');
    assert.equal(await wait_for_end(), 'exit status 0 (normal end)');
    assert_same_screen(await canvas_pixels(),
                       desktop_run('14\n200\n50\n50\n200\n5\n\n', 'refused-then-valid').pixels,
                       'after the valid pair');
});

test('an arithmetic fault shows the fault lines and status 3 under the screen', async () => {
    await fresh_page();
    await type_lines(['0', '50', '200', '5']);
    assert.equal(await wait_for_end(), 'exit status 3 (arithmetic fault in the calculation)');
    const desktop = desktop_run('0\n50\n200\n5\n', 'fault');
    assert.equal(desktop.status, 3);
    assert.notEqual(desktop.errors, '');
    assert.equal(await page.textContent('#errors'), desktop.errors);
    assert_same_screen(await canvas_pixels(), desktop.pixels, 'fault');
    // The report of the same values ends where the designs fault, with the same fault lines.
    const report = desktop_report(['0', '50', '200', '5']);
    assert.equal(report.status, 3);
    await page.waitForFunction(() => document.getElementById('report').textContent
                                         .startsWith('Matching'));
    assert.equal(await page.textContent('#report'), report.text);
});

test('Ctrl-C at a prompt interrupts the run; a touch keyboard\'s text is typed', async () => {
    await fresh_page();
    // A touch keyboard sends no usable key events, only the text that lands in the field.
    await page.evaluate(() => {
        const field = document.getElementById('keys');
        field.value = '14';
        field.dispatchEvent(new InputEvent('input', {data: '14', bubbles: true}));
    });
    await page.keyboard.press('Enter');
    await wait_for_prompt(9);
    await page.keyboard.press('Control+c');
    assert.equal(await wait_for_end(), 'exit status 130 (interrupted)');
    assert_same_screen(await canvas_pixels(), desktop_run('14\n', 'interrupted').pixels,
                       'interrupted at R1');
});

test('four pasted lines answer the four prompts', async () => {
    await fresh_page();
    await page.evaluate(() => {
        const paste = new ClipboardEvent('paste', {clipboardData: new DataTransfer(),
                                                   bubbles: true, cancelable: true});
        paste.clipboardData.setData('text/plain', '14\r\n50\r\n200\r\n5\r\n');
        document.getElementById('keys').dispatchEvent(paste);
    });
    await page.keyboard.press('Space');
    assert.equal(await wait_for_end(), 'exit status 0 (normal end)');
    assert_same_screen(await canvas_pixels(), desktop_run(worked_example, 'pasted').pixels,
                       'pasted');
});

test('run again starts a fresh run, and the saved PNG is the unscaled screen', async () => {
    await fresh_page();
    await type_lines(['0', '50', '200', '5']);
    await wait_for_end();
    await page.click('#run-again');
    await wait_for_prompt(7);
    assert.equal(await page.textContent('#status'), 'running');
    assert.equal(await page.textContent('#errors'), '');
    assert_same_screen(await canvas_pixels(), desktop_run('', 'fresh').pixels, 'fresh run');
    await type_lines(['14', '50', '200', '5']);
    await page.keyboard.press('Enter');
    assert.equal(await wait_for_end(), 'exit status 0 (normal end)');
    const [download] = await Promise.all([page.waitForEvent('download'),
                                          page.click('#save-screen')]);
    const saved = path.join(work, 'saved.png');
    await download.saveAs(saved);
    assert_same_screen(png_pixels(saved), desktop_run(worked_example, 'second').pixels,
                       'saved PNG of the second run');
});
