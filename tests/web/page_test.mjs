// The page in a real browser: Debian's Chromium, headless, driven by playwright-core. Every run
// is compared with the desktop program given the same input: the canvas pixel for pixel with its
// --screenshot, the lines under the screen with its standard error, the report with --report.
// The layout at desktop, zoom and phone sizes, the keyboard, an input method and an audit by
// axe-core are checked as users meet them.
//   node page_test.mjs   (tests/scripts/web_page.sh sets the environment below)
//   VELLARO_PAGE_URL      the page on a local static server
//   VELLARO_PAGE_DIR      the same page's folder, opened as files
//   VELLARO_BINARY        the desktop program
//   VELLARO_TEST_MODULES  the folder holding node_modules/playwright-core and axe-core
//   VELLARO_WORK          a scratch folder
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {createRequire} from 'node:module';
import {mkdtempSync, readFileSync, writeFileSync} from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {after, before, test} from 'node:test';

const page_url = process.env.VELLARO_PAGE_URL;
const vellaro = process.env.VELLARO_BINARY;
const page_dir = process.env.VELLARO_PAGE_DIR;
const work = process.env.VELLARO_WORK;
const test_modules = createRequire(path.join(process.env.VELLARO_TEST_MODULES, '/'));
const {chromium} = test_modules('playwright-core');
const axe_source = readFileSync(test_modules.resolve('axe-core/axe.min.js'), 'utf8');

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
        const url = route.request().url();
        if (url.startsWith(page_url) || url.startsWith('file://' + page_dir + '/')) {
            return route.continue();
        }
        foreign_requests.push(route.request().url());
        return route.abort();
    });
    // Whatever the page's Content-Security-Policy refuses is noted.
    await context.addInitScript(() => {
        window.policy_violations = [];
        document.addEventListener('securitypolicyviolation', (event) => {
            window.policy_violations.push(event.violatedDirective + ' ' + event.blockedURI);
        });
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

// `vellaro --report` of the values: its standard output, then its standard error; run in the
// folder `cwd` where the values name files there.
function desktop_report(values, cwd = undefined) {
    try {
        const text = execFileSync(vellaro, ['--report', ...values],
                                  {stdio: ['ignore', 'pipe', 'pipe'], cwd}).toString('latin1');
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

test('the band, its plot and the Smith chart are those of vellaro --report --sweep --plot --smith',
     async () => {
    await fresh_page();
    await type_lines(['14', '50', '200', '5']);
    await page.keyboard.press('Enter');
    await wait_for_end();
    const plain = await page.textContent('#report');
    await page.check('#band');
    await page.check('#plot');
    await page.check('#smith');
    await page.waitForFunction(() => !document.getElementById('plot-picture').hidden &&
                                     !document.getElementById('smith-picture').hidden);
    const plot = path.join(work, 'plot.png');
    const smith = path.join(work, 'smith.png');
    const band = desktop_report(['14', '50', '200', '5', '--sweep', '--plot=' + plot,
                                 '--smith=' + smith]);
    assert.equal(band.status, 0);
    assert.equal(await page.textContent('#report'), band.text);
    assert_same_screen(await canvas_pixels('plot-picture'), png_pixels(plot), 'band plot');
    assert_same_screen(await canvas_pixels('smith-picture'), png_pixels(smith), 'Smith chart');
    for (const [button, expected] of [['#save-plot', plot], ['#save-smith', smith]]) {
        const [download] = await Promise.all([page.waitForEvent('download'),
                                              page.click(button)]);
        const saved = path.join(work, 'saved-picture.png');
        await download.saveAs(saved);
        assert_same_screen(png_pixels(saved), png_pixels(expected), 'saved ' + button);
    }
    await page.uncheck('#band');
    await page.uncheck('#plot');
    await page.uncheck('#smith');
    await page.waitForFunction((before) => document.getElementById('report').textContent === before,
                               plain);
    for (const picture of ['#plot-picture', '#smith-picture']) {
        assert.equal(await page.isVisible(picture), false);
    }
    assert.equal(await page.isDisabled('#save-plot'), true);
    assert.equal(await page.isDisabled('#save-smith'), true);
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

// Values whose designs fault before the first result line, after the first, the second and the
// third: the run ends without another prompt, and the page keeps the frame the desktop's
// screenshot holds. The report beside it is the desktop's byte for byte, Q = 1e38 included, where
// |Gamma| lies a few units of the last place below 1: the check's VSWR is built from sums of
// positive terms, which the page's library and glibc round alike.
const faults = [
    {values: ['0', '50', '200', '5'], lines: 0},
    {values: ['1e-30', '1e5', '1e6', '1e10'], lines: 1},
    {values: ['1e-20', '50', '200', '1e19'], lines: 2},
    {values: ['14', '50', '200', '0'], lines: 3},
    {values: ['14', '50', '200', '1e38'], lines: 3},
];

test('a fault shows the desktop\'s last frame, its fault lines, status 3 and its report',
     async () => {
    for (const {values, lines} of faults) {
        const what = values.join(' ');
        await fresh_page();
        await type_lines(values);
        assert.equal(await wait_for_end(), 'exit status 3 (arithmetic fault in the calculation)');
        const desktop = desktop_run(values.join('\n') + '\n', 'fault-' + lines);
        assert.equal(desktop.status, 3, what);
        assert.notEqual(desktop.errors, '', what);
        assert.equal(await page.textContent('#errors'), desktop.errors, what);
        assert_same_screen(await canvas_pixels(), desktop.pixels, 'fault after ' + what);
        // The report of the same values ends where the designs fault, with the same fault lines.
        const report = desktop_report(values);
        assert.equal(report.status, 3, what);
        assert.equal((report.text.match(/^exact: /gm) ?? []).length, lines, what);
        await page.waitForFunction(() => document.getElementById('report').textContent
                                             .startsWith('Matching'));
        assert.equal(await page.textContent('#report'), report.text, what);
    }
    const [download] = await Promise.all([page.waitForEvent('download'),
                                          page.click('#save-screen')]);
    const saved = path.join(work, 'saved-fault.png');
    await download.saveAs(saved);
    assert_same_screen(png_pixels(saved), desktop_run('14\n50\n200\n1e38\n', 'saved').pixels,
                       'saved PNG after a fault');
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

// The page's own device metrics (a phone's density, or the zoom of a desktop browser, which
// looks the same to the page), with its viewport in CSS pixels.
async function emulate(width, height, device_scale, mobile) {
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setDeviceMetricsOverride',
                   {width, height, deviceScaleFactor: device_scale, mobile});
    return cdp;
}

test('the screen fits every viewport without a sideways scroll', async () => {
    // 1366 x 768 at 200 % zoom is a viewport of 683 x 384 CSS pixels of 2 device pixels each.
    const sizes = [
        {what: '1920 x 1080', width: 1920, height: 1080, device_scale: 1, screen: 1280},
        {what: '1366 x 768', width: 1366, height: 768, device_scale: 1, screen: 640},
        {what: '1366 x 768 at 200 %', width: 683, height: 384, device_scale: 2, screen: 640},
        {what: 'a phone, 390 x 844 at 3', width: 390, height: 844, device_scale: 3, mobile: true,
         screen: 390},
    ];
    for (const size of sizes) {
        const cdp = await emulate(size.width, size.height, size.device_scale, size.mobile ?? false);
        await fresh_page();
        await type_lines(['14', '50', '200', '5']);
        await page.waitForFunction(() => document.getElementById('report').textContent
                                             .startsWith('Matching'));
        const shown = await page.evaluate(() => {
            const root = document.documentElement;
            const screen = document.getElementById('screen');
            return {page: root.clientWidth, scrolled: root.scrollWidth,
                    screen: screen.getBoundingClientRect().width,
                    height: screen.getBoundingClientRect().height,
                    report: document.getElementById('report-box').getBoundingClientRect().right};
        });
        assert.equal(shown.page, size.width, size.what);
        assert.equal(shown.scrolled, shown.page, size.what + ': the page scrolls sideways');
        assert.ok(shown.report <= shown.page, size.what + ': the report reaches past the page');
        assert.equal(shown.screen, size.screen, size.what);
        assert.equal(shown.height, size.screen * 0.75, size.what);
        if (!size.mobile) {
            assert.ok(Number.isInteger(shown.screen * size.device_scale / 640),
                      size.what + ': not a whole number of device pixels per screen pixel');
        }
        // The text cursor still sits on the frequency's cell of the scaled screen.
        assert_same_screen(await canvas_pixels(),
                           desktop_run('14\n50\n200\n5\n', 'layout').pixels, size.what);
        await cdp.send('Emulation.clearDeviceMetricsOverride');
        await cdp.detach();
    }
    await page.setViewportSize({width: 1400, height: 1200});
});

// The page's focusable controls in their order, as ids.
async function focus_order() {
    return page.evaluate(() => [...document.querySelectorAll(
        'button, input, select, textarea, a[href], [tabindex]')]
        .filter((element) => !element.disabled && element.tabIndex >= 0 &&
                             element.getClientRects().length > 0)
        .map((element) => element.id));
}

const focused = () => page.evaluate(() => document.activeElement.id);

test('Tab is a blank in the screen; Escape then Tab reaches every control, Shift+Tab goes back',
     async () => {
    await fresh_page();
    // "14", Tab, "50": the blank between two numbers on one line, as the desktop reads it.
    await page.keyboard.type('14');
    await page.keyboard.press('Tab');
    assert.equal(await focused(), 'keys');
    await type_lines(['50', '200', '5']);
    await page.waitForFunction(() => !document.getElementById('save-text').disabled);
    assert_same_screen(await canvas_pixels(), desktop_run('14\t50\n200\n5\n', 'tab').pixels,
                       'Tab between two values');
    const order = await focus_order();
    assert.equal(order[0], 'keys');
    for (const id of ['x1', 'x2', 'r1-file', 'r2-file', 'forget-files', 'series', 'tolerance-coils',
                      'distribution', 'seed', 'judge-from', 'judge-points', 'save-json', 'report']) {
        assert.ok(order.includes(id), id + ' is not in ' + order.join(' '));
    }
    await page.keyboard.press('Escape');
    const reached = [];
    for (let step = 1; step < order.length; ++step) {
        await page.keyboard.press('Tab');
        reached.push(await focused());
    }
    assert.deepEqual(reached, order.slice(1));
    for (let step = 1; step < order.length; ++step) {
        await page.keyboard.press('Shift+Tab');
    }
    assert.equal(await focused(), 'keys');
    // Escape was the page's: the run still waits for its key.
    assert.equal(await page.textContent('#status'), 'running');
    await page.keyboard.press('x');
    assert.equal(await wait_for_end(), 'exit status 0 (normal end)');
});

test('text composed by an input method is typed once, at its commit', async () => {
    await fresh_page();
    const cdp = await context.newCDPSession(page);
    for (const text of ['1', '14']) {
        await cdp.send('Input.imeSetComposition',
                       {text, selectionStart: text.length, selectionEnd: text.length});
    }
    await cdp.send('Input.insertText', {text: '14'});
    await cdp.detach();
    await page.keyboard.press('Enter');
    await wait_for_prompt(9);
    assert_same_screen(await canvas_pixels(), desktop_run('14\n', 'composed').pixels,
                       'composed 14');
    assert.equal(await page.getAttribute('#keys', 'enterkeyhint'), 'enter');
    assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('keys'))
                                               .fontSize), '16px');
});

test('a screen reader hears the prompts, values and result lines; axe finds nothing serious',
     async () => {
    await fresh_page();
    await type_lines(['14', '50', '200', '5']);
    await page.waitForFunction(() => !document.getElementById('save-text').disabled);
    // Each prompt with the value typed after it, then the result lines: the desktop's plain
    // dialogue, line by line.
    const heard = await page.$$eval('#transcript p', (lines) => lines.map((line) => line.textContent));
    const plain = execFileSync(vellaro, ['--display=plain'], {input: worked_example})
                      .toString('latin1').split(/\r?\n/).map((line) => line.trim())
                      .filter((line) => line !== '');
    const joined = [];
    for (const line of heard) {
        const prompt = joined.length > 0 ? joined[joined.length - 1] : '';
        if (prompt.endsWith('?') && /^[0-9]/.test(line)) {
            joined[joined.length - 1] = prompt + ' ' + line;
        } else {
            joined.push(line);
        }
    }
    assert.deepEqual(joined.slice(0, plain.length), plain);
    assert.equal(await page.getAttribute('#report', 'aria-live'), 'polite');
    await page.check('#plot');
    await page.waitForFunction(() => !document.getElementById('plot-picture').hidden);
    await page.evaluate(axe_source);
    const violations = await page.evaluate(async () => {
        const results = await window.axe.run(document, {resultTypes: ['violations']});
        return results.violations.filter((found) => ['serious', 'critical'].includes(found.impact))
            .map((found) => found.id + ': ' + found.nodes.map((node) => node.target).join(', '));
    });
    assert.deepEqual(violations, []);
    assert.deepEqual(await page.evaluate(() => window.policy_violations), []);
});

test('opened as a file or served without its module the page says how to serve it; its policy ' +
     'refuses inline script', async () => {
    await page.goto('file://' + page_dir + '/index.html');
    await page.waitForSelector('#notice', {state: 'visible'});
    assert.match(await page.textContent('#notice'), /tools\/web_build\.sh --serve/);
    await page.route('**/vellaro.wasm', (route) => route.fulfill({status: 404, body: ''}));
    await page.goto(page_url);
    await page.waitForSelector('#notice', {state: 'visible'});
    assert.match(await page.textContent('#status'), /vellaro\.wasm: 404/);
    await page.unroute('**/vellaro.wasm');
    await fresh_page();
    assert.equal(await page.isVisible('#notice'), false);
    await page.evaluate(() => {
        const script = document.createElement('script');
        script.textContent = 'window.inline_ran = true;';
        document.body.append(script);
    });
    await page.waitForFunction(() => window.policy_violations.length > 0);
    assert.equal(await page.evaluate(() => window.inline_ran), undefined);
});

// The same text, but full-precision figures (CSV, JSON) may differ in their last digits: the
// page's maths library rounds log10, hypot and complex division otherwise than glibc's (a
// reactance that cancels to a few micro-ohms keeps fewer digits).
function assert_same_figures(actual, expected, what) {
    const number = /-?[0-9]+(?:\.[0-9]+)?(?:e[-+]?[0-9]+)?/g;
    assert.equal(actual.replace(number, '#'), expected.replace(number, '#'), what);
    const actual_figures = actual.match(number) ?? [];
    expected.match(number)?.forEach((figure, index) => {
        const [a, e] = [Number(actual_figures[index]), Number(figure)];
        assert.ok(Math.abs(a - e) <= 1e-12 * Math.abs(e) + 1e-13,
                  what + ': ' + actual_figures[index] + ' is not ' + figure);
    });
}

test('the shared link brings back the values and options; the report saves as text, CSV, JSON',
     async () => {
    await fresh_page();
    await page.selectOption('#series', 'E12');
    await page.fill('#power', '100');
    await page.fill('#qu-coils', '150');
    await page.focus('#keys');
    await type_lines(['14', '50', '200', '5']);
    await page.waitForFunction(() => !document.getElementById('save-text').disabled);
    const link = page.url();
    assert.match(link, /\?f=14&r1=50&r2=200&q=5&series=E12&qu-coils=150&power=100$/);
    await page.goto('about:blank');
    await page.goto(link);
    await page.waitForFunction(() => !document.getElementById('save-text').disabled);
    assert.equal(await page.inputValue('#series'), 'E12');
    assert_same_screen(await canvas_pixels(), desktop_run('14\n50\n200\n5\n', 'linked').pixels,
                       'the linked values');
    const options = ['--series=E12', '--qu=150', '--power=100'];
    const values = ['14', '50', '200', '5'];
    assert.equal(await page.textContent('#command'),
                 'vellaro --report ' + [...values, ...options].join(' '));
    for (const [button, format] of [['#save-text', []], ['#save-csv', ['--csv']],
                                    ['#save-json', ['--json']]]) {
        const [download] = await Promise.all([page.waitForEvent('download'), page.click(button)]);
        const saved = path.join(work, 'saved-' + button.slice(1));
        await download.saveAs(saved);
        const report = desktop_report([...values, ...options, ...format]);
        assert.equal(report.status, 0);
        assert_same_figures(readFileSync(saved, 'latin1'), report.text, button);
    }
    assert.equal(await page.textContent('#report'), desktop_report([...values, ...options]).text);
    // A value the option reader refuses gets its message, as on the command line.
    await page.fill('#power', '-1');
    await page.press('#power', 'Tab');
    assert.equal(await page.textContent('#report'),
                 desktop_report([...values, '--power=-1']).text.split('\n')[0] + '\n');
});

// The worked example's values (or others) typed, their report shown.
async function worked_example_report(values = ['14', '50', '200', '5']) {
    await fresh_page();
    await type_lines(values);
    await page.waitForFunction(() => !document.getElementById('save-text').disabled);
}

// Report options typed or chosen in order, the focus then moved on as a user does, so the report
// follows them.
async function set_options(options) {
    for (const [id, value] of options) {
        const select = await page.evaluate((field) => document.getElementById(field).tagName ===
                                                      'SELECT', id);
        await (select ? page.selectOption('#' + id, value) : page.fill('#' + id, value));
    }
    await page.press('#' + options[options.length - 1][0], 'Tab');
}

// The file a button saves, under this name in the scratch folder.
async function saved_file(button, name) {
    const [download] = await Promise.all([page.waitForEvent('download'), page.click(button)]);
    const saved = path.join(work, name);
    await download.saveAs(saved);
    return saved;
}

// The page opened afresh on the address it shows now, its report made again.
async function reopen_shared_link() {
    const link = page.url();
    await page.goto('about:blank');
    await page.goto(link);
    await page.waitForFunction(() => !document.getElementById('save-text').disabled);
    return link;
}

// The report's words for the page's fields, as a user of the command line types them.
test('a complex termination and a judging band: the desktop\'s report, the link, the refusals',
     async () => {
    await worked_example_report();
    await set_options([['x2', '-20'], ['series', 'E12'], ['judge-from', '12'], ['judge-to', '16'],
                       ['judge-points', '41']]);
    await page.check('#smith');
    await page.waitForFunction(() => !document.getElementById('smith-picture').hidden);
    const words = ['14', '50', '200-j20', '5', '--series=E12', '--smith=vellaro-smith.png',
                   '--band=12:16:41'];
    const smith = path.join(work, 'smith-complex.png');
    const report = desktop_report(words.map((word) => word.startsWith('--smith=')
                                                      ? '--smith=' + smith : word));
    assert.equal(report.status, 0);
    assert.match(report.text, /^Matching Z1 = 50 ohm to Z2 = 200 - j20 ohm/);
    assert.equal(await page.textContent('#report'), report.text);
    assert_same_screen(await canvas_pixels('smith-picture'), png_pixels(smith),
                       'Smith chart of a complex load');
    assert.equal(await page.textContent('#command'), 'vellaro --report ' + words.join(' '));
    const saved = await saved_file('#save-json', 'saved-complex.json');
    assert_same_figures(readFileSync(saved, 'latin1'), desktop_report([...words, '--json']).text,
                        'JSON of a complex termination');
    // The link carries the reactance and the band and brings back the same report.
    assert.match(await reopen_shared_link(),
                 /&x2=-20&series=E12&smith=1&judge-from=12&judge-to=16&judge-points=41$/);
    assert.equal(await page.inputValue('#x2'), '-20');
    assert.equal(await page.inputValue('#judge-points'), '41');
    assert.equal(await page.textContent('#report'), report.text);
    // A positive reactance on the other side, with or without its sign.
    for (const reactance of ['+5', '5']) {
        await set_options([['x1', reactance]]);
        assert.equal(await page.textContent('#report'),
                     desktop_report(['14', '50+j5', '200-j20', '5', '--series=E12',
                                     '--band=12:16:41', '--smith=' + smith]).text, reactance);
    }
    // What the option reader refuses gets its message, as on the command line.
    for (const [field, value, word] of [['x1', '5j', '50+j5j'], ['x1', '--5', '50-j-5'],
                                        ['judge-to', '', '--band=12::41']]) {
        await set_options([['x1', ''], ['judge-to', '16'], [field, value]]);
        const refused = word.startsWith('--') ? ['14', '50', '200', '5', word]
                                              : ['14', word, '200', '5'];
        const message = desktop_report(refused);
        assert.equal(message.status, 2, word);
        assert.equal(await page.textContent('#report'), message.text.split('\n')[0] + '\n', word);
    }
});

test('tolerances: the desktop\'s figures built on one thread, the link, the page\'s limit',
     async () => {
    await worked_example_report();
    await set_options([['tolerance-coils', '5'], ['tolerance-capacitors', '2'],
                       ['distribution', 'normal'], ['samples', '2000'], ['seed', '7']]);
    const words = ['14', '50', '200', '5', '--tolerance=5,2', '--distribution=normal',
                   '--samples=2000', '--seed=7'];
    // The desktop's run on every core: the figures do not depend on the count of threads.
    const report = desktop_report(words);
    assert.equal(report.status, 0);
    assert.match(report.text, /tolerance of the exact parts: /);
    assert.equal(await page.textContent('#report'), report.text);
    assert.equal(await page.textContent('#command'), 'vellaro --report ' + words.join(' '));
    const saved = await saved_file('#save-csv', 'saved-tolerance.csv');
    assert_same_figures(readFileSync(saved, 'latin1'), desktop_report([...words, '--csv']).text,
                        'CSV with tolerances');
    assert.match(await reopen_shared_link(),
                 /&tolerance-coils=5&tolerance-capacitors=2&distribution=normal&samples=2000&seed=7$/);
    assert.equal(await page.inputValue('#distribution'), 'normal');
    assert.equal(await page.textContent('#report'), report.text);
    // The command line's refusal, and the page's own limit of builds.
    await set_options([['tolerance-coils', '100']]);
    const refused = desktop_report(['14', '50', '200', '5', '--tolerance=100,2']);
    assert.equal(refused.status, 2);
    assert.equal(await page.textContent('#report'), refused.text.split('\n')[0] + '\n');
    await set_options([['tolerance-coils', '5'], ['samples', '1000001']]);
    assert.equal(await page.textContent('#report'),
                 'vellaro: the page builds at most 1000000 times a network (--samples=1000001); ' +
                 'vellaro --report on the desktop builds more\n');
});

// A measured antenna, 110 ohm at 14.1 MHz, in the folder of the tests' Touchstone files.
const antenna_dir = path.join(path.dirname(fileURLToPath(import.meta.url)), '..', 'data',
                              'touchstone', 'antenna');

test('a measured termination chosen as a file is read by the desktop\'s reader', async () => {
    await worked_example_report(['14.1', '50', '200', '5']);
    await page.setInputFiles('#r2-file', path.join(antenna_dir, 'delta_loop_20m.s1p'));
    const words = ['14.1', '50', 'delta_loop_20m.s1p', '5'];
    const report = desktop_report(words, antenna_dir);
    assert.equal(report.status, 0);
    assert.match(report.text, /^Z2 measured: delta_loop_20m\.s1p/m);
    await page.waitForFunction((expected) => document.getElementById('report').textContent ===
                                             expected, report.text);
    assert.equal(await page.textContent('#command'), 'vellaro --report ' + words.join(' '));
    // A broken file gets the reader's own message; so does a band, which a file cannot have yet.
    const broken = '# MHz S MA R 50\n14.1 1.5 0\n';
    await page.setInputFiles('#r1-file', {name: 'broken.s1p', mimeType: 'text/plain',
                                          buffer: Buffer.from(broken)});
    writeFileSync(path.join(work, 'broken.s1p'), broken);
    const refusals = [
        [() => page.waitForFunction(() => document.getElementById('command').textContent
                                              .includes('broken.s1p')),
         desktop_report(['14.1', 'broken.s1p', '200', '5'], work)],
        [async () => {
            await page.click('#forget-files');
            await page.setInputFiles('#r2-file', path.join(antenna_dir, 'delta_loop_20m.s1p'));
            await page.check('#band');
         }, desktop_report([...words, '--sweep'], antenna_dir)],
    ];
    for (const [act, refused] of refusals) {
        await act();
        assert.equal(refused.status, 2);
        await page.waitForFunction((expected) => document.getElementById('report').textContent ===
                                                 expected, refused.text.split('\n')[0] + '\n');
    }
    await page.uncheck('#band');
    await page.click('#forget-files');
    assert.equal(await page.textContent('#report'),
                 desktop_report(['14.1', '50', '200', '5']).text);
});
