// The page in each browser engine its visitors use, as a visitor meets it:
// the same test for Chromium, Firefox and WebKit (Safari's engine, and every
// browser's on an iPhone), the engine a parameter. Its folder served by a
// plain static server; keys typed, text inserted, pasted; the terminal's
// screen read; offline. What only Chromium's DevTools protocol can do (a
// phone's emulation, its keyboards' input methods, the accessibility tree)
// is web.page's, in Chromium.
//   CHRISTMAS_DAY_ENGINE: chromium, firefox or webkit; CHRISTMAS_DAY_PAGE:
//   the page's folder; CHRISTMAS_DAY_BROWSER: the browser (Chromium's,
//   Firefox's) or WebKitGTK's MiniBrowser, with CHRISTMAS_DAY_WEBDRIVER, its
//   WebKitWebDriver.

import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { launch } from './engines.mjs';
import { serveFolder } from '../../support/web_fixture.mjs';
import {
  answerFor, firstQuestion, flat, introLines, lastQuestion, pause, messageShown, texts, waiting,
  watchPage,
} from './screen.mjs';

const engine = process.env.CHRISTMAS_DAY_ENGINE;

// Not driven here, but in Chromium, by web.page: said, in this test's
// output, for the engines whose drivers cannot.
if (engine !== 'chromium') {
  for (const what of [
    "a phone's size, touch and user agent, which only Chromium's DevTools protocol emulates",
    "keys with code 229, text with no key as a phone's keyboard sends it, and compositions, which only Chromium's DevTools protocol sends (here text with no key is inserted by the page's own editing command)",
    "what a screen reader reads, the accessibility tree only Chromium's DevTools protocol gives",
  ]) {
    console.log(`not driven in ${engine}, but in Chromium by web.page: ${what}`);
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
  site = await serveFolder(path.resolve(process.env.CHRISTMAS_DAY_PAGE));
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
  screenOf, waitFor, stateOf, waitForState, asked,
} = waiting((script, ...args) => page.run(script, ...args), { label: `${engine}: ` });
const statusLine = () => page.run(() => document.getElementById('stato').textContent);

// A year typed as keys, each half once its question is the last thing on
// the screen, up to the pause, whose screen holds `answer`.
async function typeYear(first, last, answer) {
  await asked(firstQuestion);
  await page.press(...first, 'Enter');
  await asked(lastQuestion);
  await page.press(...last, 'Enter');
  const end = await waitFor('pause', (r) => flat(r).includes(pause));
  assert.ok(flat(end).includes(answer), flat(end));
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
  const rows = await waitFor('pause', (r) => flat(r).includes(pause));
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
  assert.equal(await stateOf(), 'in-corso', 'the run ended before a key was pressed');
  await page.press('x');
  await waitForState('terminato');
  assert.match(await statusLine(), /terminato/);
  assert.deepEqual((await screenOf()).map((row) => row.trimEnd()), rows.map((row) => row.trimEnd()),
    'the key was echoed');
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
  assert.ok(flat(rows).includes(`${firstQuestion}20`), flat(rows));
  assert.ok(!flat(rows).includes('29'), 'the erased 9 is on the screen');
  await insert('25\n');
  const end = await waitFor('pause', (r) => flat(r).includes(pause));
  assert.ok(flat(end).includes(answerFor(2025, 4)), flat(end));
  await insert('x');
  await waitForState('terminato');
});

test(`${engine}: Ctrl+C at a question ends the run, and the page says so; at the pause it is the key`, async () => {
  await page.press('n');
  await asked(firstQuestion);
  await page.press('2');
  await page.ctrl('c');
  await waitForState('interrotto');
  assert.match(await statusLine(), /interrotto/);
  await page.press('n');
  await typeYear('21', '00', answerFor(2100, 6));
  await page.ctrl('c');
  await waitForState('terminato');
});

test(`${engine}: a paste is typed as keys are: both halves of the year in one paste`, async () => {
  await page.press('n');
  await asked(firstQuestion);
  await page.paste('19\n99\n');
  const end = await waitFor('pause', (r) => flat(r).includes(pause));
  assert.ok(flat(end).includes(answerFor(1999, 6)), flat(end));
  await page.press('x');
  await waitForState('terminato');
});

// The page reloaded is the one opened first, long since loaded: a page
// reloaded just after it loaded had Firefox report, now and then, an error
// on an icon its worker was serving, most likely a fetch the reload cut
// short.
test(`${engine}: offline, once its worker has the page: a reload with the host gone, and a run`, async () => {
  await page.run(() => navigator.serviceWorker.ready.then(() => true));
  await site.stop();
  try {
    await page.reload();
    assert.ok(await page.run(() => navigator.serviceWorker.controller !== null),
      'the page was not served by its worker');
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
