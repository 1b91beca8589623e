// The web page as a visitor meets it, in each browser engine its visitors
// use: one test for Chromium, Firefox and WebKit (Safari's engine, and every
// browser's on an iPhone), the engine its parameter. Its folder served by a
// plain static server (no special headers); keys typed, text inserted and
// pasted, the terminal's screen read; offline. The runs of one visit follow
// one another in one page, as a visitor's would. What only Chromium's
// DevTools protocol can be driven to do (a phone's emulation and its
// keyboards' input methods, the accessibility tree, the network's
// responses, a browser's contexts for the next release and a second tab)
// is part of the same test, run in Chromium, and said in the output of the
// others.
//   CHRISTMAS_DAY_ENGINE: chromium, firefox or webkit; CHRISTMAS_DAY_PAGE:
//   the page's folder; CHRISTMAS_DAY_BROWSER: the browser (Chromium's,
//   Firefox's) or WebKitGTK's MiniBrowser, with CHRISTMAS_DAY_WEBDRIVER, its
//   WebKitWebDriver; CHRISTMAS_DAY_NEXT_PAGE: the same page built as the next
//   release, whose version is CHRISTMAS_DAY_NEXT_VERSION;
//   CHRISTMAS_DAY_SCREENSHOT: where to keep the picture of the pause.

import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { launch } from './engines.mjs';
import { pasteInto, serveFolder } from '../../support/web_fixture.mjs';
import {
  answerFor, count, endsWith, firstQuestion, flat, introLines, lastQuestion, pause,
  messageShown, said, shows, texts, waiting, watchPage, words,
} from './screen.mjs';

const engine = process.env.CHRISTMAS_DAY_ENGINE;
const pageDir = path.resolve(process.env.CHRISTMAS_DAY_PAGE);
const nextPageDir = path.resolve(process.env.CHRISTMAS_DAY_NEXT_PAGE);
const nextVersion = process.env.CHRISTMAS_DAY_NEXT_VERSION;
// xterm.js's own words, which are English.
const english = /Terminal input|Too much output/;

// Not driven but in Chromium: said, in this test's output, for the engines
// whose drivers cannot.
if (engine !== 'chromium') {
  for (const what of [
    "a phone's size, touch and user agent, which only Chromium's DevTools protocol emulates",
    "keys with code 229, text with no key as a phone's keyboard sends it, and compositions, which only Chromium's DevTools protocol sends (here text with no key is inserted by the page's own editing command)",
    "what a screen reader reads, the accessibility tree only Chromium's DevTools protocol gives",
    "the network's answers changed (the program sent as application/octet-stream, refused, then served), which only Chromium's DevTools protocol intercepts",
    "the next release taking over, in contexts of their own and in two tabs, and the browser's own routes to the cache, which only Chromium's DevTools protocol shows",
    "installing it as an app, whose checks only Chromium's DevTools protocol reports",
    "a selected line copied with Ctrl-C and read back, which needs the clipboard's permission only Chromium's DevTools protocol grants",
  ]) {
    console.log(`not driven in ${engine}, but in Chromium: ${what}`);
  }
}

let site;
let browser;
let page;

async function open() {
  const opened = await browser.open(`${site.origin}/`);
  await opened.run(watchPage);
  return opened;
}

before(async () => {
  site = await serveFolder(pageDir);
  browser = await launch(engine, {
    executable: process.env.CHRISTMAS_DAY_BROWSER,
    browser: process.env.CHRISTMAS_DAY_BROWSER,
    driver: process.env.CHRISTMAS_DAY_WEBDRIVER,
  });
  page = await open();
});

after(async () => {
  await browser?.close();
  await site?.stop();
});

const {
  screenOf, poll, waitFor, stateOf, waitForState, asked, drawn, announced,
} = waiting((script, ...args) => page.run(script, ...args), { label: `${engine}: ` });
const statusLine = () => page.run(() => document.getElementById('stato').textContent);

// Types an answer as keys and Enter, once its question is the last thing on
// the screen (the nth time it is asked).
async function answer(question, times, keys) {
  await asked(question, times);
  await page.press(...keys, 'Enter');
}

// A year typed as keys, each half once its question is the last thing on
// the screen, up to the pause, whose screen holds `answer`.
async function typeYear(first, last, answer) {
  await asked(firstQuestion);
  await page.press(...first, 'Enter');
  await asked(lastQuestion);
  await page.press(...last, 'Enter');
  const end = await waitFor('pause', (r) => shows(r, pause));
  assert.ok(shows(end, answer), flat(end));
}

// Text with no key, as dictation or voice control inserts it: the page's own
// editing command, which every engine has and fires as such an input.
const insert = (text) => page.run((inserted) => document.execCommand('insertText', false, inserted), text);
const eraseWithNoKey = () => page.run(() => document.execCommand('delete'));

test(`${engine}: the dialogue as a visitor reads it, character for character: a bad answer with its bell, a year, the banner, the pause; a key ends it`, async () => {
  await asked(firstQuestion);
  await page.press('a', 'b', 'Enter');
  await asked(firstQuestion, 2);
  await page.press('2', '0', 'Enter');
  await asked(lastQuestion);
  await page.press('2', '5', 'Enter');
  const rows = await waitFor('pause', (r) => shows(r, pause));
  const both = `${texts.first_prompt_opening.trimStart()}${firstQuestion}`;
  const box = `${' '.repeat(8)}${'*'.repeat(texts.box_width)}`;
  const lines = [
    ...introLines,
    '',
    `${both}ab`,
    messageShown('first_not_digits'),
    `${both}20`,
    `${lastQuestion}25`,
    '',
    `${answerFor(2025, 4)}`,
    '', '', '', '',
    box,
    `${' '.repeat(8)}*${' '.repeat(10)}${texts.address}`.padEnd(8 + texts.box_width - 1) + '*',
    box,
    '', '', '',
    `${' '.repeat(8)}${pause}`,
  ];
  const expected = lines.flatMap((line) => (line.length > 80 ? [line.slice(0, 80), line.slice(80)] : [line]))
    .map((row) => row.trimEnd());
  assert.deepEqual(rows.slice(0, expected.length).map((row) => row.trimEnd()), expected);
  assert.ok(rows.slice(expected.length).every((row) => row.trim() === ''), rows.join('\n'));
  assert.equal(await page.run(() => window.bells), 1);
  // What a screen reader reads of the dialogue holds it too.
  await poll('the answer for a screen reader', () => page.run(() => document.getElementById('dialogo')
    .textContent.includes("dell'anno 2025")));
  await page.screenshot(process.env.CHRISTMAS_DAY_SCREENSHOT);
  assert.equal(await stateOf(), 'in-corso', 'the run ended before a key was pressed');
  await page.press('x');
  await waitForState('terminato');
  assert.match(await statusLine(), /terminato/);
  await drawn();
  assert.deepEqual((await screenOf()).map((row) => row.trimEnd()), rows.map((row) => row.trimEnd()),
    'the key was echoed');
  assert.ok(await page.run(() => !document.getElementById('ricomincia').hidden));
});

test(`${engine}: a key starts a new run: Backspace edits an answer, the arrows, Home, End and Delete leave it as it is; a future year`, async () => {
  await page.press('Enter');
  await answer(firstQuestion, 1, ['2', '9', 'Backspace', 'Backspace', '2', '0']);
  // The terminal draws what it echoes a moment after the keys: read the
  // screen once the next question is on it.
  let text = await waitFor('second question', endsWith(lastQuestion));
  assert.equal(count(said(text), words(introLines[0])), 1, 'the screen was not new');
  assert.ok(shows(text, `${firstQuestion}20`));
  assert.ok(!shows(text, '29'), 'Backspace left the 9 on the screen');
  // A line is typed at its end, as a terminal's is: the keys that would
  // move the caret, or delete after it, do nothing. (A caret moved back
  // would put the 0 before the 3, and the Delete after it would take the
  // 3; with the caret kept at the end, Delete, the down and right arrows
  // and End have nothing to do a visitor could see.)
  await answer(lastQuestion, 1, ['3', 'ArrowLeft', 'Home', 'ArrowUp', '0', 'Delete',
    'ArrowDown', 'ArrowRight', 'End']);
  text = await waitFor('pause', (r) => shows(r, pause));
  assert.ok(shows(text, answerFor(2030, 3)), flat(text));
  await page.press(' ');
  await waitForState('terminato');
});

test(`${engine}: the keyboard as on any web page: Tab and Shift+Tab leave the terminal and come back, the keys a console makes no character of leave the line as it is, Escape empties it; after a run, the key that starts the next is its first input`, async () => {
  const inTerminal = () => page.run(() => document.activeElement?.classList.contains('xterm-helper-textarea') === true);
  // The run before has ended: 1, 0, 0 are the next run's 100.
  await page.press('1', '0', '0', 'Enter');
  const rows = await asked(firstQuestion, 2);
  assert.ok(shows(rows, `${firstQuestion}100${messageShown('first_too_big')}`), flat(rows));
  await page.press('2', 'Tab');
  assert.equal(await inTerminal(), false, 'Tab did not leave the terminal');
  await page.shift('Tab');
  assert.equal(await inTerminal(), true, 'Shift+Tab did not come back to the terminal');
  await page.press('F1', 'F2', 'F4', 'Insert', 'PageUp', 'PageDown', '0', 'Enter');
  await asked(lastQuestion);
  await page.press('9', 'Escape', '2', '5', 'Enter');
  const end = await waitFor('pause', (r) => shows(r, pause));
  assert.ok(shows(end, `${firstQuestion}20${lastQuestion}25`), flat(end));
  assert.ok(shows(end, answerFor(2025, 4)), flat(end));
  await page.press('x');
  await waitForState('terminato');
  // Tab after a run moves on to Ricomincia, and starts nothing.
  await page.run(() => document.querySelector('.xterm-helper-textarea').focus());
  await page.press('Tab');
  assert.equal(await page.run(() => document.activeElement?.id), 'ricomincia');
  await drawn();
  assert.equal(await stateOf(), 'terminato', 'Tab started a run');
});

test(`${engine}: a phone's widths, 320 to 412 pixels: every word the program writes whole in a row, the box a box, nothing wider than the window`, async () => {
  const written = [...new Set([texts.intro, texts.first_prompt_opening, firstQuestion, lastQuestion,
    answerFor(2025, 4), texts.closing, texts.pause_prompt, texts.address].join(' ').split(/\s+/).filter(Boolean))];
  try {
    for (const width of [320, 360, 390, 412]) {
      await page.resize({ width, height: 800 });
      await page.reload();
      await page.run(watchPage);
      await typeYear('20', '25', answerFor(2025, 4));
      const rows = await screenOf();
      const at = `at ${width} px (${rows.columns} columns):\n${rows.join('\n')}`;
      assert.ok(rows.columns < 80, at);
      for (const word of written) {
        assert.ok(rows.some((row) => row.split(/[\s*]+/).includes(word)), `"${word}" is cut ${at}`);
      }
      const box = rows.map((row) => row.trim()).filter((row) => row.startsWith('*'));
      assert.equal(box.length, 3, at);
      assert.ok(box.every((row) => row.length === box[0].length && row.endsWith('*')), at);
      assert.ok(box[1].includes(texts.address) && box[0] === box[2] && /^\*+$/.test(box[0]), at);
      const wide = await page.run(() => ({ page: document.documentElement.scrollWidth, window: innerWidth }));
      assert.ok(wide.page <= wide.window, `the page is wider than the window ${at}: ${JSON.stringify(wide)}`);
      await page.press('x');
      await waitForState('terminato');
    }
  } finally {
    // As the tests after this one find the page: its size, and a run ended.
    await page.resize({ width: 900, height: 760 });
    await page.reload();
    await page.run(watchPage);
    await answer(firstQuestion, 1, ['0']);
    await waitForState('terminato');
  }
});

test(`${engine}: the button starts a new run, and 0 ends it at once`, async () => {
  await page.click('#ricomincia');
  await answer(firstQuestion, 1, ['0']);
  await waitForState('terminato');
  await drawn();
  const text = await screenOf();
  assert.ok(!shows(text, texts.result_opening.trim()));
  assert.ok(!shows(text, texts.pause_prompt.trim()));
});

test(`${engine}: Ricomincia, then text with no key (a digit erased with no key, Enter as a line break), and such text as the key at the pause`, async () => {
  await page.click('#ricomincia');
  await asked(firstQuestion);
  await insert('2');
  await insert('9');
  await eraseWithNoKey();
  await insert('0');
  await insert('\n');
  const rows = await asked(lastQuestion);
  assert.ok(shows(rows, `${firstQuestion}20`), flat(rows));
  assert.ok(!shows(rows, '29'), 'the erased 9 is on the screen');
  await insert('25\n');
  const end = await waitFor('pause', (r) => shows(r, pause));
  assert.ok(shows(end, answerFor(2025, 4)), flat(end));
  await insert('x');
  await waitForState('terminato');
});

test(`${engine}: Ctrl+C at a question ends the run, and the page says so; at the pause it is the key`, async () => {
  await page.press('Enter');
  await asked(firstQuestion);
  await page.press('2');
  await page.ctrl('c');
  await waitForState('interrotto');
  assert.match(await statusLine(), /interrotto/);
  await page.press('Enter');
  await typeYear('21', '00', answerFor(2100, 6));
  await page.ctrl('c');
  await waitForState('terminato');
});

test(`${engine}: a paste is typed as keys are: both halves of the year in one paste`, async () => {
  await page.press('Enter');
  await asked(firstQuestion);
  await page.paste('19\n99\n');
  const end = await waitFor('pause', (r) => shows(r, pause));
  assert.ok(shows(end, answerFor(1999, 6)), flat(end));
  await page.press('x');
  await waitForState('terminato');
});

test(`${engine}: pastes: a 1 MB number, 20 000 bad lines, noise; each answered as the console answers it, and a year after them`, async () => {
  await page.click('#ricomincia');
  await waitFor('first question', endsWith(firstQuestion));
  // The terminal keeps 4095 characters of the line, as a Linux terminal
  // does: still a number above 99.
  await page.paste(`1${'0'.repeat(1_000_000)}\n`);
  await waitFor('the number answered', (rows) => shows(rows, messageShown('first_too_big'))
    && endsWith(firstQuestion)(rows));
  await page.paste('x\n'.repeat(20_000));
  // Noise: characters that are neither digits, signs nor blanks, so that the
  // program meets no number in it; seeded, so every run pastes the same.
  let seed = 20261225;
  let noise = '';
  for (let i = 0; i < 5000; i++) {
    seed = (seed * 1103515245 + 12345) % 2 ** 31;
    noise += String.fromCharCode(0xa1 + (seed % 0x5e));
  }
  await page.paste(`${noise}\n`);
  await page.paste('20\n');
  const rows = await waitFor('the last question', endsWith(lastQuestion));
  assert.ok(shows(rows, messageShown('first_not_digits')));
  // So many lines are not read aloud one by one: a screen reader is told
  // so, in Italian.
  const heard = await announced();
  assert.ok(heard.includes('Troppo testo da leggere ad alta voce'), heard.slice(-300));
  assert.doesNotMatch(heard, english);
  await page.press('1', '2', 'Enter');
  const end = await waitFor('pause', (r) => shows(r, pause));
  assert.ok(shows(end, answerFor(2012, 2)));
  await page.press('x');
  await waitForState('terminato');
});

// The page reloaded is the one opened first, long since loaded: a page
// reloaded just after it loaded had Firefox report, now and then, an error
// on an icon its worker was serving, most likely a fetch the reload cut
// short.
test(`${engine}: offline, once its worker has the page: with the page open, a new run; a reload with the host gone, and a run; the page opened from a link, and a run`, async () => {
  await page.run(() => navigator.serviceWorker.ready.then(() => true));
  await site.stop();
  try {
    // The page still open: the next run needs nothing of the network.
    await page.press('Enter');
    await typeYear('20', '25', answerFor(2025, 4));
    await page.press('x');
    await waitForState('terminato');
    // Reloaded, with no server at all; and opened from a link that adds a
    // query of its own.
    await page.reload();
    assert.ok(await page.run(() => navigator.serviceWorker.controller !== null),
      'the page was not served by its worker');
    await page.run(watchPage);
    await typeYear('20', '25', answerFor(2025, 4));
    await page.goto(`${site.origin}/?da=un-link`);
    await page.run(watchPage);
    await typeYear('20', '25', answerFor(2025, 4));
  } finally {
    await site.start();
  }
});

test(`${engine}: the browser reports no error nor warning in its console`, (t) => {
  if (!browser.hearsConsole) {
    t.skip('WebKitWebDriver reports nothing of the console');
    return;
  }
  assert.deepEqual(browser.problems, []);
});

// What only Chromium's DevTools protocol can be driven to do, in Chromium:
// pages of their own, each in a browser context of its own (its own service
// worker and caches), opened from the browser the test drives.
if (engine === 'chromium') {
  // What each page asks of other sites, and every problem it reports: checked
  // at the end, for every page of the test.
  const outside = [];
  const problems = [];

  // A page of the site in a browser context of its own (so its own service
  // worker and caches; unless one is given), with another browser's user
  // agent if `agent` is given, watched for requests elsewhere, failed responses,
  // errors and warnings in the console, and Content-Security-Policy
  // violations; its frames drawn 100 ms late, as on a busy machine, so that a
  // check that reads the screen before the terminal has drawn what it was
  // sent fails every time, not now and then. With `gated`, at each load the
  // page's program is compiled only once the test lets it: `letThrough(page)`.
  async function openPage(viewport, { origin = site.origin, context: given, gated, agent } = {}) {
    const context = given ?? await browser.devtools.createBrowserContext();
    await context.overridePermissions(origin,
      ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
    const opened = await context.newPage();
    await opened.setViewport(viewport);
    if (agent) await opened.setUserAgent(agent);
    opened.on('request', (r) => {
      if (!r.url().startsWith(`${origin}/`)) outside.push(r.url());
    });
    opened.on('response', (r) => {
      if (r.status() >= 400) problems.push(`${r.status()} ${r.url()}`);
    });
    opened.on('console', (m) => {
      if (m.type() === 'error' || m.type() === 'warn') {
        problems.push(`${m.type()}: ${m.text()}`);
      }
    });
    opened.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
    await opened.evaluateOnNewDocument(() => {
      const frame = window.requestAnimationFrame.bind(window);
      window.requestAnimationFrame = (draw) => frame(() => setTimeout(() => frame(draw), 100));
      document.addEventListener('securitypolicyviolation', (e) => {
        console.error(`CSP violation: ${e.violatedDirective} ${e.blockedURI}`);
      });
    });
    await opened.evaluateOnNewDocument(watchPage);
    if (gated) {
      await opened.evaluateOnNewDocument(() => {
        const gate = new Promise((open) => { window.letThrough = open; });
        for (const name of ['compile', 'compileStreaming']) {
          const real = WebAssembly[name].bind(WebAssembly);
          WebAssembly[name] = async (...args) => { await gate; return real(...args); };
        }
      });
    }
    await opened.goto(`${origin}/`);
    return opened;
  }
  const letThrough = (on) => on.evaluate(() => window.letThrough());

  // Drops the problems a test provoked on purpose (their text matches).
  function forgive(pattern) {
    for (let i = problems.length - 1; i >= 0; i--) {
      if (pattern.test(problems[i])) problems.splice(i, 1);
    }
  }

  // How the test waits on a page of it.
  const waits = (on) => waiting((script, ...args) => on.evaluate(script, ...args));
  const screenOf = (on) => waits(on).screenOf();
  const drawn = (on) => waits(on).drawn();

  // Polls until `ready()` gives something true, and gives it back.
  const poll = (what, ready, on) => waits(on).poll(what, ready);
  const waitFor = (what, seen, on) => waits(on).waitFor(what, seen);
  const stateOf = (on) => waits(on).stateOf();
  // Whether the field that takes the keys has the focus (and a phone its
  // keyboard).
  const fieldFocused = (on) => on.evaluate(() => document.activeElement?.classList.contains('xterm-helper-textarea'));
  const announced = (on) => waits(on).announced();
  const waitForState = (state, on) => waits(on).waitForState(state);

  // Types an answer as keys and Enter, once its question is the last thing on
  // the screen (the nth time it is asked).
  async function answer(question, times, keys, on) {
    await waits(on).asked(question, times);
    for (const key of keys) await on.keyboard.press(key);
    await on.keyboard.press('Enter');
  }

  // A whole dialogue for 2025, from a new run's first question to its pause.
  async function answer2025(on) {
    await answer(firstQuestion, 1, ['2', '0'], on);
    await answer(lastQuestion, 1, ['2', '5'], on);
    const rows = await waitFor('pause', (r) => shows(r, pause), on);
    assert.ok(shows(rows, answerFor(2025, 4)));
    return rows;
  }

  test('with text selected, Ctrl-C copies it, and the run goes on', async () => {
    const visit = await openPage({ width: 900, height: 760 });
    await waitFor('first question', endsWith(firstQuestion), visit);
    const row = await visit.$('.xterm-rows > div');
    const box = await row.boundingBox();
    await visit.mouse.click(box.x + 2, box.y + box.height / 2, { count: 3 });
    await visit.keyboard.down('Control');
    await visit.keyboard.press('c');
    await visit.keyboard.up('Control');
    const copied = await visit.evaluate(() => navigator.clipboard.readText());
    assert.ok(copied.startsWith(introLines[0]), copied);
    assert.equal(await stateOf(visit), 'in-corso', 'the copy ended the run');
    await answer2025(visit);
    await visit.browserContext().close();
  });

  // The ways text reaches the page besides keys with their codes, as
  // Chromium's DevTools protocol delivers them: an Android keyboard's key
  // whose code is 229, its text in the same task or only after a zero-delay
  // timer has run (each message sent and awaited in turn, so the order is
  // fixed, not left to the machine's speed); text inserted with no key
  // (dictation, voice control, a phone's suggestions), a character at a time
  // or a whole number at once; an input method's composition. Enter and
  // Backspace come in the forms each way sends them.
  const phoneSize = {
    width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 3,
  };
  const androidAgent = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 '
    + '(KHTML, like Gecko) Chrome/126.0.0.0 Mobile Safari/537.36';
  const key229 = (type) => ({ type, windowsVirtualKeyCode: 229, nativeVirtualKeyCode: 229, key: 'Unidentified' });
  const send = (on, method, params) => on.cdp.send(method, params);
  const insert = (on, text) => send(on, 'Input.insertText', { text });
  const afterATimer = (on) => on.evaluate(() => new Promise((done) => setTimeout(done, 0)));
  const enters = {
    key: (on) => on.keyboard.press('Enter'),
    'line break': (on) => insert(on, '\n'),
  };
  const backspaces = {
    key: (on) => on.keyboard.press('Backspace'),
    '229 deleteBackward': async (on) => {
      await send(on, 'Input.dispatchKeyEvent', { ...key229('rawKeyDown'), commands: ['deleteBackward'] });
      await send(on, 'Input.dispatchKeyEvent', key229('keyUp'));
    },
    'deleteContentBackward input': (on) => on.evaluate(() => document.execCommand('delete')),
  };
  const inputPaths = [
    { name: 'keys with their codes', enter: 'key', backspace: 'key',
      type: async (on, text) => { for (const c of text) await on.keyboard.press(c); } },
    { name: 'keyCode 229 with its text in one task', enter: 'key', backspace: '229 deleteBackward',
      type: async (on, text) => {
        for (const c of text) {
          await send(on, 'Input.dispatchKeyEvent', { ...key229('keyDown'), text: c, unmodifiedText: c });
          await send(on, 'Input.dispatchKeyEvent', key229('keyUp'));
        }
      } },
    { name: 'keyCode 229, its text after a timer, then its keyup', enter: 'line break', backspace: '229 deleteBackward',
      type: async (on, text) => {
        for (const c of text) {
          await send(on, 'Input.dispatchKeyEvent', key229('rawKeyDown'));
          await afterATimer(on);
          await insert(on, c);
          await send(on, 'Input.dispatchKeyEvent', key229('keyUp'));
        }
      } },
    { name: 'text with no key, a character at a time', enter: 'line break', backspace: 'deleteContentBackward input',
      type: async (on, text) => { for (const c of text) await insert(on, c); } },
    { name: 'text with no key, a whole number at once', enter: 'line break', backspace: 'deleteContentBackward input',
      type: insert },
    { name: 'a composition, committed', enter: 'key', backspace: 'key',
      type: async (on, text) => {
        for (let i = 1; i <= text.length; i++) {
          await send(on, 'Input.imeSetComposition', { text: text.slice(0, i), selectionStart: i, selectionEnd: i });
        }
        await insert(on, text);
      } },
  ];

  // A page as a phone or a computer shows it, with a DevTools session to
  // send input through.
  async function openWithInput(size, agent = size.isMobile ? androidAgent : undefined) {
    const on = await openPage(size, { agent });
    on.cdp = await on.createCDPSession();
    if (size.isMobile) await on.tap('#terminale');
    return on;
  }

  // Answers a question by a way of input, once it is the last thing on the
  // screen (the nth time it is asked).
  async function answerBy(path, question, times, text, on) {
    await waitFor(`${path.name}: question "${question}" (${times})`,
      (rows) => count(said(rows), words(question)) === times && endsWith(question)(rows), on);
    await path.type(on, text);
    await enters[path.enter](on);
  }

  // What a screen reader meets: Chromium's accessibility tree, and what the
  // page's live region announces, whether the digits come as keys or from a
  // phone's keyboard.
  for (const path of [inputPaths[0], inputPaths[2]]) {
    test(`a screen reader, ${path.name}: the dialogue as its lines, the input named in Italian, each question, message and answer announced once, never a typed digit, and the end of the run`, async () => {
      const visit = await openWithInput({ width: 900, height: 760 });
      await answerBy(path, firstQuestion, 1, '100', visit);
      await answerBy(path, firstQuestion, 2, '20', visit);
      await answerBy(path, lastQuestion, 1, '25', visit);
      await waitFor('pause', (r) => shows(r, pause), visit);
      const heard = await poll('the pause announced', async () => {
        const text = await announced(visit);
        return text.includes(texts.pause_prompt.trim()) && text;
      }, visit);
      assert.equal(count(heard, introLines[0]), 1, heard);
      assert.equal(count(heard, firstQuestion), 2, heard);
      assert.equal(count(heard, messageShown('first_too_big')), 1, heard);
      assert.equal(count(heard, lastQuestion), 1, heard);
      assert.equal(count(heard, answerFor(2025, 4)), 1, heard);
      assert.ok(!heard.includes('100'), `the typed digits are announced: ${heard}`);

      const { cdp } = visit;
      const byId = new Map();
      const textOf = (n) => (n.role?.value === 'StaticText' ? n.name?.value ?? ''
        : (n.childIds ?? []).map((id) => textOf(byId.get(id))).join(''));
      // Chromium's tree follows the page a frame or more behind, and xterm.js
      // fills its rows for screen readers after it has drawn them: the tree is
      // read until what is looked for is there.
      const treeWith = (what, seen) => poll(what, async () => {
        const nodes = (await cdp.send('Accessibility.getFullAXTree')).nodes;
        byId.clear();
        for (const n of nodes) byId.set(n.nodeId, n);
        return seen(nodes) && nodes;
      }, visit);
      // The dialogue as a reader browses it: the transcript's lines, each
      // line the program wrote one piece of text with what was typed after
      // it, no blank lines, no borders; and none of the terminal's rows.
      const linesOf = (nodes) => {
        const dialogue = nodes.find((n) => !n.ignored && n.role?.value === 'region'
          && n.name?.value === 'Dialogo del programma');
        return (dialogue?.childIds ?? []).map((id) => byId.get(id)).filter((n) => !n.ignored).map(textOf);
      };
      const both = `${texts.first_prompt_opening.trimStart()}${firstQuestion}`;
      const lines = [...introLines, `${both}100`, messageShown('first_too_big'), `${both}20`,
        `${lastQuestion}25`, answerFor(2025, 4), texts.address, `${texts.closing}${texts.pause_prompt}`.trim()];
      const nodes = await treeWith('the dialogue as its lines, to the pause',
        (tree) => linesOf(tree).length === lines.length);
      assert.deepEqual(linesOf(nodes), lines);
      assert.deepEqual(nodes.filter((n) => !n.ignored && ['list', 'listitem'].includes(n.role?.value)), [],
        'the terminal\'s rows are read as a list');
      const named = (role) => nodes.filter((n) => !n.ignored && n.role?.value === role)
        .map((n) => n.name?.value ?? '');
      assert.deepEqual(named('textbox'), ['Input del terminale']);
      assert.equal(await visit.evaluate(() => document.documentElement.lang), 'it');
      await visit.keyboard.press('x');
      await waitForState('terminato', visit);
      const ended = 'Il programma è terminato';
      const after = await treeWith('the status of a run that has ended', (tree) => tree
        .some((n) => !n.ignored && n.role?.value === 'paragraph' && textOf(n).startsWith(ended)));
      assert.ok(after.some((n) => n.role?.value === 'button' && n.name?.value === 'Ricomincia'));
      const names = after.map((n) => n.name?.value ?? '').join('\n');
      assert.doesNotMatch(names, english);
      // The run over, its end is said, and nothing of the run again.
      const told = await poll('the end announced', async () => {
        const text = await announced(visit);
        return text.includes(ended) && text;
      }, visit);
      assert.equal(told.slice(0, heard.length), heard);
      assert.match(told.slice(heard.length), /^Il programma è terminato\. [^\n]*\n$/);
      await visit.browserContext().close();
    });
  }

  for (const size of [phoneSize, { width: 1280, height: 800 }]) {
    const where = size.isMobile ? 'on a phone' : 'on a computer';
    test(`${where}: every way text arrives gives the program what the field shows, a digit erased in each way, Enter in each, and a key at the pause`, async () => {
      const on = await openWithInput(size);
      for (const [n, path] of inputPaths.entries()) {
        const rows = await waitFor(`${path.name}: first question`, endsWith(firstQuestion), on);
        const run = count(said(rows), words(introLines[0]));
        assert.equal(run, 1, `${path.name}: not a new run`);
        await path.type(on, '29');
        await backspaces[path.backspace](on);
        await path.type(on, '0');
        assert.equal(await on.$eval('.xterm-helper-textarea', (f) => f.value), '20', path.name);
        await enters[path.enter](on);
        let text = await waitFor(`${path.name}: second question`, endsWith(lastQuestion), on);
        assert.ok(shows(text, `${firstQuestion}20\n`.trimEnd()), `${path.name}: ${flat(text)}`);
        assert.ok(!shows(text, '29'), `${path.name}: the erased 9 is on the screen`);
        await path.type(on, '25');
        await enters[path.enter](on);
        text = await waitFor(`${path.name}: pause`, (r) => shows(r, pause), on);
        assert.ok(shows(text, answerFor(2025, 4)), `${path.name}: ${flat(text)}`);
        assert.equal(await fieldFocused(on), true,
          `${path.name}: the field lost the focus, and a phone its keyboard`);
        await path.type(on, '1');
        await waitForState('terminato', on);
        // The next way starts the next run as it ends a line: its Enter,
        // which is the run's first input, and so an empty line.
        if (n + 1 < inputPaths.length) await enters[inputPaths[n + 1].enter](on);
      }
      await on.browserContext().close();
    });
  }

  // Phones as their visitors hold them: the digits sent as text only, Enter
  // only by a finger's tap on the page's Invio (an iPhone's keypad of digits
  // has no Enter); a digit of another script is the same digit.
  const iPhoneAgent = 'Mozilla/5.0 (iPhone; CPU iPhone OS 17_5 like Mac OS X) AppleWebKit/605.1.15 '
    + '(KHTML, like Gecko) Version/17.5 Mobile/15E148 Safari/604.1';
  const iPhone = { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 3 };
  const enterKey = '#invio';
  const switchKey = '#tastiera';
  const fieldMode = (on) => on.$eval('.xterm-helper-textarea', (f) => f.inputMode);
  // Where `selector` is, and what the visitor sees of the page, at one moment.
  const placeOf = (on, selector) => on.$eval(selector, (element) => {
    const box = element.getBoundingClientRect();
    const seen = window.visualViewport;
    return {
      box: { left: box.left, top: box.top, right: box.right, bottom: box.bottom },
      seen: { left: seen.offsetLeft, top: seen.offsetTop, right: seen.offsetLeft + seen.width, bottom: seen.offsetTop + seen.height },
    };
  });
  const inside = ({ box, seen }) => box.top >= seen.top - 0.5 && box.bottom <= seen.bottom + 0.5
    && box.left >= seen.left - 0.5 && box.right <= seen.right + 0.5;

  // A finger's tap on a key, where it is seen; the focus stays on the field
  // throughout, unless the key gives it back on purpose (`refocus`), so that
  // the keyboard stays.
  async function tapKey(on, key, what, { refocus = false } = {}) {
    const blurs = await on.evaluate(() => window.fieldBlurs);
    // The keys follow the visual viewport a frame or more after it changes (a
    // keyboard opened, the page scrolled with the dialogue): tapped once they
    // are in it and have stayed where they are for a frame, as a finger finds
    // them.
    await poll(`${what}: the key in the visual viewport, where it stays`, async () => {
      const before = await placeOf(on, key);
      await drawn(on);
      const now = await placeOf(on, key);
      return inside(now) && JSON.stringify(now) === JSON.stringify(before);
    }, on);
    // Touch points are given from the corner of the visual viewport.
    const point = await on.$eval(key, (k) => {
      const box = k.getBoundingClientRect();
      const seen = window.visualViewport;
      return { x: box.left + box.width / 2 - seen.offsetLeft, y: box.top + box.height / 2 - seen.offsetTop };
    });
    await on.touchscreen.tap(point.x, point.y);
    assert.ok(await fieldFocused(on), `${what}: the field lost the focus, and a phone its keyboard`);
    if (!refocus) {
      assert.equal(await on.evaluate(() => window.fieldBlurs), blurs, `${what}: the field lost the focus during the tap`);
    }
  }
  const phoneProfiles = [
    { name: 'an iPhone', agent: iPhoneAgent, size: iPhone,
      // Full-width digits, as an input method commits them; the keypad
      // swapped for the full keyboard (to dictate) halfway through the year,
      // and back.
      first: async (on) => {
        await insert(on, '２');
        await tapKey(on, switchKey, 'the full keyboard', { refocus: true });
        assert.equal(await fieldMode(on), 'text');
        await insert(on, '０');
      },
      last: async (on) => {
        await tapKey(on, switchKey, 'the keypad again', { refocus: true });
        assert.equal(await fieldMode(on), 'numeric');
        await insert(on, '２５');
      } },
    { name: 'an Android phone', agent: androidAgent, size: { ...iPhone, width: 412, height: 915 },
      // "21" typed, then an Arabic keyboard's suggestion puts "٢٠" in its
      // place; Devanagari digits, with the keyboard put away (Done) halfway
      // and the terminal tapped again.
      first: async (on) => {
        await insert(on, '2');
        await insert(on, '1');
        await send(on, 'Input.imeSetComposition',
          { text: '٢٠', selectionStart: 2, selectionEnd: 2, replacementStart: 0, replacementEnd: 2 });
        await insert(on, '٢٠');
        assert.equal(await on.$eval('.xterm-helper-textarea', (f) => f.value), '٢٠');
      },
      last: async (on) => {
        await insert(on, '२');
        await on.evaluate(() => document.activeElement.blur());
        await on.tap('#terminale');
        assert.ok(await fieldFocused(on), 'a tap after Done does not give the terminal the keyboard');
        await insert(on, '५');
      } },
  ];
  for (const profile of phoneProfiles) {
    test(`${profile.name}: the dialogue to its end with digits as text and the page's Invio, above a keyboard that takes room; the focus kept, the answer heard whole`, async () => {
      const on = await openPage(profile.size, { agent: profile.agent });
      on.cdp = await on.createCDPSession();
      await waitFor('first question', endsWith(firstQuestion), on);
      // A focus given outside a tap would open no keyboard on an iPhone: the
      // field takes it in the first tap.
      assert.equal(await fieldFocused(on), false, 'the field took the focus outside a tap');
      await on.tap('#terminale');
      assert.ok(await fieldFocused(on), 'a tap does not give the terminal the keyboard');
      const field = await on.$eval('.xterm-helper-textarea', (f) => ({
        autocomplete: f.getAttribute('autocomplete'), mode: f.inputMode, enter: f.enterKeyHint,
        size: parseFloat(getComputedStyle(f).fontSize),
      }));
      assert.deepEqual(field, { autocomplete: 'off', mode: 'numeric', enter: 'send', size: 16 });
      const key = await (await on.$(enterKey)).boundingBox();
      assert.ok(key && key.width >= 44 && key.height >= 44, `Invio is not shown at 44 × 44 or more: ${JSON.stringify(key)}`);
      await profile.first(on);
      await tapKey(on, enterKey, 'Invio at the first question');
      let text = await waitFor('second question', endsWith(lastQuestion), on);
      assert.ok(shows(text, `${firstQuestion}20`), flat(text));

      // A keyboard that takes half the window: Invio, and the line being
      // typed (the last row with text), in view above it.
      await on.setViewport({ ...profile.size, height: Math.round(profile.size.height / 2) });
      await profile.last(on);
      // The page follows the line being typed a frame or more later, and the
      // keys the visual viewport once it has moved: polled until in place.
      let where;
      const placed = (what, check) => poll(what, async () => {
        where = await placeOf(on, '#tasti');
        where.typing = await on.evaluate(() => {
          const rows = [...document.querySelectorAll('.xterm-rows > div')].filter((r) => r.textContent.trim());
          const box = rows.at(-1).getBoundingClientRect();
          return { top: box.top, bottom: box.bottom };
        });
        return check(where);
      }, on).catch(() => assert.fail(`no ${what}: ${JSON.stringify(where)}`));
      await placed('Invio and the line being typed in view', (now) => inside(now)
        && now.typing.top >= 0 && now.typing.bottom <= now.box.top);
      // iOS's keyboard, which leaves the window as it is and the visual
      // viewport smaller: Invio in that viewport, and sending from there.
      await on.setViewport(profile.size);
      await send(on, 'Emulation.setPageScaleFactor', { pageScaleFactor: 2 });
      await poll('the visual viewport at half the window', () => on.evaluate(() => window.visualViewport.scale === 2), on);
      await placed('Invio in the visual viewport', inside);
      await tapKey(on, enterKey, 'Invio at the last question');
      text = await waitFor('pause', (r) => shows(r, pause), on);
      assert.ok(shows(text, `${lastQuestion}25`), flat(text));
      const sentence = answerFor(2025, 4);
      assert.ok(shows(text, sentence), flat(text));
      await tapKey(on, enterKey, 'Invio at the pause');
      await waitForState('terminato', on);
      // Heard: the answer whole, in one addition to the live region, once; the
      // box's rows of asterisks never.
      const additions = await on.evaluate(() => window.announced);
      assert.equal(additions.filter((a) => a.includes(sentence)).length, 1, additions.join('|'));
      assert.equal(additions.filter((a) => a.includes('2025')).length, 1, additions.join('|'));
      assert.ok(!additions.some((a) => a.includes('***')), additions.join('|'));
      // The keys by the names a screen reader and voice control know them by
      // (asked last: the accessibility tree slows every change after).
      for (const name of ['Invio', 'Tastiera completa']) {
        assert.ok(await on.$(`aria/${name}[role="button"]`), `no key named ${name}`);
      }
      await on.browserContext().close();
    });
  }

  test('a host that sends the program as application/octet-stream: the page runs it all the same', async () => {
    const plain = await serveFolder(pageDir, { typeOf: { '.wasm': 'application/octet-stream' } });
    try {
      const visit = await openPage({ width: 900, height: 760 }, { origin: plain.origin });
      await answer2025(visit);
      await visit.browserContext().close();
    } finally {
      await plain.stop();
    }
  });

  test('a browser that instantiates no program on its main thread: the page instantiates it in the background all the same', async () => {
    const context = await browser.devtools.createBrowserContext();
    const visit = await context.newPage();
    // What Chromium once threw for a module of more than 4 KB.
    await visit.evaluateOnNewDocument(() => {
      WebAssembly.Instance = function Instance() {
        throw new RangeError('WebAssembly.Instance is disallowed on the main thread, if the buffer size is larger than 4KB. Use WebAssembly.instantiate.');
      };
    });
    await visit.setViewport({ width: 900, height: 760 });
    await visit.goto(`${site.origin}/`);
    await answer2025(visit);
    await context.close();
  });

  test('a start that failed (the host refused the program) is tried again by the button, which runs the dialogue', async () => {
    site.refuse('christmas_day.wasm');
    const visit = await openPage({ width: 900, height: 760 });
    try {
      await waitForState('errore', visit);
      assert.match(await visit.$eval('#stato', (p) => p.textContent), /errore/);
    } finally {
      site.allow('christmas_day.wasm');
    }
    await visit.click('#ricomincia');
    await answer2025(visit);
    await visit.browserContext().close();
    forgive(/christmas_day\.wasm|status of 503/);
  });

  // How the terminal sits in a page of that width: its characters' size, its
  // columns, whether its frame pans or cuts anything off.
  const layoutOf = (on) => on.evaluate(() => {
    const frame = document.getElementById('terminale');
    const screen = frame.querySelector('.xterm-screen').getBoundingClientRect();
    return {
      size: parseFloat(getComputedStyle(frame.querySelector('.xterm-rows')).fontSize),
      columns: Number(frame.dataset.colonne),
      pans: frame.scrollWidth > frame.clientWidth,
      screenRight: screen.right,
      frameRight: frame.getBoundingClientRect().right,
      pageWidth: document.documentElement.clientWidth,
    };
  });

  test('a phone, a tablet, a computer: 80 columns wherever they fit at 12 px or more, else fewer; nothing cut off, no panning', async () => {
    for (const width of [1280, 700]) {
      const wide = await openPage({ width, height: 800 });
      await waitFor('first question', endsWith(firstQuestion), wide);
      const layout = await layoutOf(wide);
      assert.equal(layout.columns, 80, `at ${width} px: ${JSON.stringify(layout)}`);
      assert.ok(layout.size >= 12, `at ${width} px: ${JSON.stringify(layout)}`);
      assert.ok(!layout.pans && layout.screenRight <= layout.frameRight && layout.frameRight <= layout.pageWidth,
        `at ${width} px something is cut off or pans: ${JSON.stringify(layout)}`);
      if (width === 1280) {
        assert.equal(layout.size, 16);
        // With a mouse and keys, no key of the page's own, and the field has
        // the focus from the start.
        assert.ok(await wide.$eval('#tasti', (t) => t.hidden));
        assert.ok(await fieldFocused(wide));
      }
      await wide.browserContext().close();
    }
  });

  // A phone as it comes, and the same phone zoomed to 200 % (390 pixels wide,
  // so 195 CSS pixels, and 20 columns).
  const phones = [
    { name: 'a phone', width: 360, height: 740, deviceScaleFactor: 2 },
    { name: 'a phone at 200 %', width: 195, height: 422, deviceScaleFactor: 4 },
  ];
  for (const { name, ...size } of phones) {
    test(`on ${name}: text of 12 px, fewer columns, the answer whole in view at the pause, above the page's keys; a tap gives the terminal the keyboard; a finger scrolls the terminal's history`, async () => {
      const phone = await openPage({ ...size, isMobile: true, hasTouch: true });
      await waitFor('first question', endsWith(firstQuestion), phone);
      const layout = await layoutOf(phone);
      assert.ok(layout.size >= 12, `the terminal's text is ${layout.size} px`);
      assert.ok(layout.columns < 80, `${layout.columns} columns do not fit`);
      assert.ok(!layout.pans && layout.frameRight <= layout.pageWidth, `the frame pans: ${JSON.stringify(layout)}`);
      await phone.evaluate(() => document.activeElement?.blur());
      await phone.tap('#terminale');
      assert.ok(await fieldFocused(phone),
        'a tap does not give the terminal the keyboard');
      // Bad answers first: more than the terminal's rows hold, so that it has
      // a history.
      await pasteInto(phone, 'x\n'.repeat(8));
      await poll('the bad answers answered', async () => count(await announced(phone), messageShown('first_not_digits')) === 8
        && endsWith(firstQuestion)(await screenOf(phone)), phone);
      for (const key of ['2', '0', 'Enter']) await phone.keyboard.press(key);
      await answer(lastQuestion, 1, ['2', '5'], phone);
      await waitFor('pause', (r) => shows(r, pause), phone);
      // At the pause, the answer: every row of it on the terminal's screen and
      // inside the phone's, with nothing to pan.
      const sentence = answerFor(2025, 4);
      const shown = await phone.evaluate((text) => {
        const frame = document.getElementById('terminale');
        const rows = [...document.querySelectorAll('.xterm-rows > div')];
        // The fewest rows whose words read on as the sentence's.
        const words = (line) => line.replace(/\s+/g, '');
        const holds = (from, to) => words(rows.slice(from, to + 1).map((row) => row.textContent).join(''))
          .includes(words(text));
        const last = rows.findIndex((_, to) => holds(0, to));
        if (last < 0) return null;
        let first = last;
        while (!holds(first, last)) first -= 1;
        const boxes = rows.slice(first, last + 1).map((row) => row.getBoundingClientRect());
        // Not under the page's own keys either.
        const keys = document.getElementById('tasti');
        const foot = keys.hidden ? window.innerHeight : keys.getBoundingClientRect().top;
        return {
          rows: boxes.length,
          inView: boxes.every((box) => box.top >= 0 && box.bottom <= foot
            && box.left >= 0 && box.right <= window.innerWidth),
          pans: frame.scrollWidth > frame.clientWidth || frame.scrollLeft !== 0,
        };
      }, sentence);
      assert.ok(shown, `the answer is not on the screen at the pause:\n${(await screenOf(phone)).join('\n')}`);
      assert.ok(shown.inView && !shown.pans, `the answer is not whole in view: ${JSON.stringify(shown)}`);
      // A finger drawn down over the terminal brings back the rows above, and
      // the page stays where it is. (Put down once the page has followed the
      // dialogue to the pause: on a busy machine it may still be a frame or
      // more behind the screen.)
      await poll('the page where it stays at the pause', async () => {
        const before = await phone.evaluate(() => window.scrollY);
        await drawn(phone);
        return before === await phone.evaluate(() => window.scrollY);
      }, phone);
      const where = await phone.evaluate(() => {
        const box = document.getElementById('terminale').getBoundingClientRect();
        const rows = document.querySelectorAll('.xterm-rows > div');
        return {
          x: box.left + box.width / 2,
          y: Math.max(box.top, 0) + 10,
          row: rows[1].getBoundingClientRect().top - rows[0].getBoundingClientRect().top,
          scrolled: window.scrollY,
        };
      });
      const before = await screenOf(phone);
      const cdp = await phone.createCDPSession();
      const touch = (type, y) => cdp.send('Input.dispatchTouchEvent',
        { type, touchPoints: type === 'touchEnd' ? [] : [{ x: where.x, y }] });
      const pageAt = [where.scrolled];
      await touch('touchStart', where.y);
      for (let step = 1; step <= 5; step++) {
        await touch('touchMove', where.y + step * where.row + 2);
        pageAt.push(await phone.evaluate(() => window.scrollY));
      }
      await touch('touchEnd');
      await drawn(phone);
      const after = await screenOf(phone);
      assert.deepEqual(after.slice(5), before.slice(0, -5), 'the terminal did not scroll back five rows');
      // Had the page taken the drag, it would have moved up by the finger's
      // five rows. (Twice on a loaded machine it moved down instead, 8 and 48
      // px, with the terminal's five rows all scrolled: the page's own
      // following of the dialogue to the pause, a frame late, which a finger
      // on the terminal now stops.)
      pageAt.push(await phone.evaluate(() => window.scrollY));
      assert.ok(pageAt.every((y) => Math.abs(y - where.scrolled) < where.row),
        `the page scrolled: ${pageAt.join(', ')} px, a row being ${where.row} px`);
      // The key at the pause: the end of the run in view, the status and the
      // button above the page's keys; and at the page's end its foot too;
      // nothing wider than the window.
      await phone.keyboard.press('x');
      await waitForState('terminato', phone);
      const clear = (selector) => phone.evaluate((chosen) => {
        const box = document.querySelector(chosen).getBoundingClientRect();
        const seen = window.visualViewport;
        const keys = document.getElementById('tasti').getBoundingClientRect();
        return box.height > 0 && box.top >= seen.offsetTop && box.bottom <= keys.top + 0.5
          && box.left >= 0 && box.right <= seen.offsetLeft + seen.width + 0.5;
      }, selector);
      await poll('the status and Ricomincia in view, above the keys', async () => await clear('#stato')
        && await clear('#ricomincia'), phone);
      await phone.evaluate(() => window.scrollTo(0, document.documentElement.scrollHeight));
      await poll('the foot of the page above the keys', () => clear('footer'), phone);
      const wide = await phone.evaluate(() => ({ page: document.documentElement.scrollWidth, window: innerWidth }));
      assert.ok(wide.page <= wide.window, JSON.stringify(wide));
      await phone.browserContext().close();
    });
  }

  test('an app: Chromium finds nothing against installing it; the manifest, its icons and Safari\'s', async () => {
    // In the browser's own context: Chromium installs no app from a private
    // one.
    const app = await openPage({ width: 900, height: 760 },
      { context: browser.devtools.defaultBrowserContext() });
    await app.evaluate(() => navigator.serviceWorker.ready);
    const devtools = await app.createCDPSession();
    const { installabilityErrors } = await devtools.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    const found = await app.evaluate(async () => {
      const link = document.querySelector('link[rel="manifest"]');
      const manifest = await (await fetch(link.href)).json();
      const size = async (src) => {
        const image = await createImageBitmap(await (await fetch(new URL(src, link.href))).blob());
        return `${image.width}x${image.height}`;
      };
      return {
        manifest,
        sizes: await Promise.all(manifest.icons.filter((i) => i.type === 'image/png').map((i) => size(i.src))),
        theme: document.querySelector('meta[name="theme-color"]').content,
        background: getComputedStyle(document.body).backgroundColor,
        touchIcon: await size(document.querySelector('link[rel="apple-touch-icon"]').getAttribute('href')),
      };
    });
    const { manifest } = found;
    assert.equal(manifest.name, 'Giorno di Natale');
    assert.ok(manifest.short_name && manifest.short_name.length <= 12);
    assert.equal(manifest.lang, 'it');
    assert.equal(manifest.start_url, './');
    assert.equal(manifest.scope, './');
    assert.equal(manifest.display, 'standalone');
    assert.equal(manifest.theme_color, found.theme);
    assert.equal(found.background, 'rgb(27, 27, 27)');
    assert.equal(manifest.background_color, '#1b1b1b');
    const png = manifest.icons.filter((i) => i.type === 'image/png');
    assert.deepEqual(png.map((i) => i.sizes), found.sizes, 'an icon is not the size it says');
    assert.ok(found.sizes.includes('192x192') && found.sizes.includes('512x512'));
    assert.ok(png.some((i) => i.purpose === 'maskable'));
    assert.equal(found.touchIcon, '180x180');
    await app.close();
  });

  // Waits until the page's service worker serves it: a page opened before its
  // worker was installed is served by it from the next load on.
  async function servedByItsWorker(on) {
    await on.evaluate(() => navigator.serviceWorker.ready);
    await on.reload();
    await poll('the service worker', () => on.evaluate(() => navigator.serviceWorker.controller !== null), on);
  }

  test('a returning visit: the page and each file it asks for come from its release\'s cache by the browser\'s own routes, with no worker to wait for; and the visit records nothing', async () => {
    const visit = await openPage({ width: 900, height: 760 });
    await servedByItsWorker(visit);
    await visit.reload();
    await answer2025(visit);
    const served = await visit.evaluate(() => [performance.getEntriesByType('navigation')[0],
      ...performance.getEntriesByType('resource')]
      .filter((entry) => entry.name.startsWith(location.origin))
      .map((entry) => `${entry.name.slice(location.origin.length)} ${entry.workerMatchedSourceType ?? 'by no route'}`));
    assert.ok(served.length > 10, served.join('\n'));
    assert.deepEqual(served.filter((line) => !line.endsWith(' cache')), []);
    // One release: which release a page is of goes without saying, and no
    // record of the page is written. What the page tells its worker once it
    // has loaded, told again, with the cache of a release no page is of
    // beside it: once that cache is gone, the worker is done with it.
    await visit.evaluate(async () => {
      await (await caches.open(`${location.origin}/ christmas_day 0.0.0 0000000000000000`)).put('x', new Response(''));
      const tag = new URL(document.querySelector('script[src^="terminale.js"]').src).search.slice(1);
      navigator.serviceWorker.controller.postMessage({ sgombra: tag });
    });
    await poll('the worker to remove a release no page is of', () => visit.evaluate(async () => !(await caches.keys())
      .some((name) => / 0\.0\.0 /.test(name))), visit);
    const records = await visit.evaluate(async () => {
      const kept = (await caches.keys()).find((name) => name.endsWith(' pagine'));
      return kept ? (await (await caches.open(kept)).keys()).map((r) => r.url).filter((url) => url.includes('/.pagine/')) : [];
    });
    assert.deepEqual(records, []);
    await visit.browserContext().close();
  });

  // The releases' caches of a page's folder, and where its registration is.
  const releasesOf = (on) => on.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return {
      caches: (await caches.keys()).filter((name) => / christmas_day /.test(name)),
      settled: !registration.installing && !registration.waiting,
      waiting: registration.waiting !== null,
      installing: registration.installing !== null,
    };
  });
  const version = (on) => on.$eval('#versione', (v) => v.textContent);

  test('the next release, published at the same address, serves whole after a reload or two, with only its own cache left', async () => {
    const visit = await openPage({ width: 900, height: 760 });
    await servedByItsWorker(visit);
    const first = await version(visit);
    site.serve(nextPageDir);
    try {
      // The first reload is still the first release's, whose page finds the
      // next and lets it take over once it has its own files.
      await visit.reload();
      if (await version(visit) === first) {
        await poll('the next release to take over', async () => {
          const now = await releasesOf(visit);
          return now.settled && now.caches.some((name) => / 9\.9\.9 /.test(name));
        }, visit);
        await visit.reload();
      }
      assert.equal(await version(visit), nextVersion);
      await answer2025(visit);
      // No page of the first release is left: its cache goes.
      await poll('only the next release\'s cache', async () => {
        const now = await releasesOf(visit);
        return now.caches.length === 1 && / 9\.9\.9 /.test(now.caches[0]);
      }, visit);
    } finally {
      site.serve(pageDir);
    }
    await visit.browserContext().close();
  });

  test('a new release found while the program is still compiling takes over once it has compiled', async () => {
    const visit = await openPage({ width: 900, height: 760 }, { gated: true });
    await letThrough(visit);
    await visit.evaluate(() => navigator.serviceWorker.ready);
    await visit.reload();
    await letThrough(visit);
    await poll('the service worker', () => visit.evaluate(() => navigator.serviceWorker.controller !== null), visit);
    // The next release is found while this page's program is compiling, and
    // is still installing (the host slow to give its program) when the
    // compile ends.
    site.serve(nextPageDir);
    site.hold('christmas_day.wasm');
    try {
      await visit.reload();
      await poll('the next release to be found', async () => (await releasesOf(visit)).installing, visit);
      await letThrough(visit);
      await waitFor('first question', endsWith(firstQuestion), visit);
      site.release('christmas_day.wasm');
      await poll('the next release to take over', async () => {
        const now = await releasesOf(visit);
        return now.settled && now.caches.some((name) => / 9\.9\.9 /.test(name));
      }, visit);
      await visit.reload();
      await letThrough(visit);
      assert.equal(await version(visit), nextVersion);
      await answer2025(visit);
    } finally {
      site.release('christmas_day.wasm');
      site.serve(pageDir);
    }
    await visit.browserContext().close();
  });

  test('two tabs of the first release, and the next takes over from one: the other goes on with all its files from the first, until reloaded', async () => {
    const context = await browser.devtools.createBrowserContext();
    const first = await openPage({ width: 900, height: 760 }, { context });
    await servedByItsWorker(first);
    const second = await openPage({ width: 900, height: 760 }, { context });
    assert.ok(await second.evaluate(() => navigator.serviceWorker.controller !== null));
    await answer2025(second);
    // Which release a file given to a page is of: the first's bytes, or the
    // next's (whose scripts, styles and program carry a mark).
    const releaseOf = (name, body) => {
      const fromFirst = body.equals(readFileSync(path.join(pageDir, name)));
      const fromNext = body.equals(readFileSync(path.join(nextPageDir, name)));
      assert.ok(fromFirst || fromNext, `${name} is of neither release`);
      return fromFirst === fromNext ? 'either' : (fromFirst ? 'first' : 'next');
    };
    // Every file of the page, asked for by the page itself as a page still
    // loading asks for what it has not yet: with its release's tag, which the
    // page's own script has, but the page and what it links (opened as pages).
    const files = readdirSync(pageDir).filter((name) => name !== 'service_worker.js');
    const asked = async (on) => {
      const bodies = await on.evaluate((names) => Promise.all(names.map(async (name) => {
        const tag = new URL(document.querySelector('script[src^="terminale.js"]').src).search;
        const pages = ['index.html', ...[...document.querySelectorAll('a[href]')].map((a) => a.getAttribute('href'))];
        const response = await fetch(pages.includes(name) ? name : `${name}${tag}`);
        return [...new Uint8Array(await response.arrayBuffer())];
      })), files);
      return new Set(files.map((name, i) => releaseOf(name, Buffer.from(bodies[i]))).filter((r) => r !== 'either'));
    };
    site.serve(nextPageDir);
    try {
      // The first tab, reloaded, finds the next release and lets it take over.
      // (The tab in front is the one a visitor works in; a hidden one is not
      // drawn.)
      await first.bringToFront();
      await first.reload();
      await answer2025(first);
      await poll('the next release to take over', async () => {
        const now = await releasesOf(first);
        return now.settled && now.caches.some((name) => / 9\.9\.9 /.test(name));
      }, first);
      // Both tabs go on with the first release: every file they ask for, and
      // a new run.
      assert.deepEqual([...await asked(second)], ['first'], 'the second tab is given the next release\'s files');
      assert.deepEqual([...await asked(first)], ['first'], 'the first tab is given the next release\'s files');
      await second.bringToFront();
      await second.keyboard.press('x');
      await waitForState('terminato', second);
      await second.keyboard.press('Enter');
      await answer2025(second);
      assert.equal((await releasesOf(first)).caches.length, 2, 'a release still in use was removed');
      // Reloaded, a tab gets the next release whole; once no page of the
      // first is left, its cache goes.
      await first.bringToFront();
      await first.reload();
      assert.equal(await version(first), nextVersion);
      assert.deepEqual([...await asked(first)], ['next']);
      await answer2025(first);
      await second.close();
      await first.reload();
      await poll('only the next release\'s cache', async () => (await releasesOf(first)).caches.length === 1, first);
    } finally {
      site.serve(pageDir);
    }
    await context.close();
  });

  test('nothing is asked of anywhere else, and the browser reports no error nor any violation of the page\'s policy', () => {
    assert.deepEqual(outside, []);
    assert.deepEqual(problems, []);
  });
}
