// The web page as a user meets it: its folder served by a plain static web
// server (no special headers), opened in headless Chromium, keys typed, the
// terminal's screen read. The runs follow one another in one page, as a
// visitor's would.
//   CHRISTMAS_DAY_PAGE: the page's folder; CHROMIUM: the browser;
//   CHRISTMAS_DAY_SCREENSHOT: where to keep the picture of the pause.

import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import { chromiumArguments, serveFolder } from './web_fixture.mjs';

const pageDir = path.resolve(process.env.CHRISTMAS_DAY_PAGE);
const columns = 80;
const limitMs = 30_000;

let server;
let origin;
let browser;
let page;
const outside = [];
const problems = [];

before(async () => {
  ({ server, origin } = await serveFolder(pageDir));
  browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM,
    headless: true,
    args: chromiumArguments,
  });
  page = await browser.newPage();
  await page.setViewport({ width: 900, height: 760 });
  page.on('request', (r) => {
    if (!r.url().startsWith(`${origin}/`)) outside.push(r.url());
  });
  page.on('response', (r) => {
    if (r.status() >= 400) problems.push(`${r.status()} ${r.url()}`);
  });
  page.on('console', (m) => {
    if (m.type() === 'error' || m.type() === 'warn') {
      problems.push(`${m.type()}: ${m.text()}`);
    }
  });
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  // Every frame is drawn 100 ms late, as on a busy machine: a check that
  // reads the screen before the terminal has drawn what it was sent then
  // fails every time, not now and then.
  await page.evaluateOnNewDocument(() => {
    const frame = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (draw) => frame(() => setTimeout(() => frame(draw), 100));
  });
  await page.goto(`${origin}/`);
  // Each time the bell is seen (the terminal's frame flashes), counted.
  await page.evaluate(() => {
    window.bells = 0;
    const frame = document.getElementById('terminale');
    new MutationObserver(() => {
      if (frame.classList.contains('campanello')) window.bells += 1;
    }).observe(frame, { attributes: true, attributeFilter: ['class'] });
  });
});

after(async () => {
  await browser?.close();
  server?.close();
});

// The terminal's rows as drawn, each padded to the full width, so that a
// line the terminal wrapped reads on as one.
async function screen() {
  return page.evaluate(() => [...document.querySelectorAll('.xterm-rows > div')]
    .map((row) => row.textContent));
}
const flat = (rows) => rows.map((row) => row.padEnd(columns)).join('');

// Before checking that something is not on the screen: a frame asked for
// now comes after the ones the terminal has asked for to draw what it was
// sent.
async function drawn() {
  await page.evaluate(() => new Promise((done) => window.requestAnimationFrame(done)));
}

// Polls until `ready()` gives something true, and gives it back.
async function poll(what, ready) {
  const until = Date.now() + limitMs;
  for (;;) {
    const result = await ready();
    if (result) return result;
    if (Date.now() > until) {
      assert.fail(`no ${what} within ${limitMs} ms; the screen:\n${(await screen()).join('\n')}`);
    }
    await new Promise((wait) => setTimeout(wait, 50));
  }
}
async function waitFor(what, seen) {
  return poll(what, async () => {
    const rows = await screen();
    return seen(rows) && rows;
  });
}

const count = (text, part) => text.split(part).length - 1;
const firstQuestion = "le prime due cifre dell'anno da voi considerato: ";
const lastQuestion = "Inserite le ultime due cifre dell'anno da voi considerato: ";
const pause = "Il programma e' terminato. Premere un tasto per continuare . . . ";

// A run is over once the page offers to start the next: its button shows.
const over = () => page.$eval('#ricomincia', (b) => !b.hidden);
const bells = () => page.evaluate(() => window.bells);

async function waitForTheEnd() {
  await poll('end of the run', over);
}

// Types an answer as keys and Enter, once its question is the last thing on
// the screen (the nth time it is asked).
async function answer(question, times, keys) {
  await waitFor(`question "${question}" (${times})`,
    (rows) => count(flat(rows), question) === times
      && flat(rows).trimEnd().endsWith(question.trimEnd()));
  for (const key of keys) await page.keyboard.press(key);
  await page.keyboard.press('Enter');
}

test('a bad answer rings the bell and is asked again; a past year, the banner and the pause', async () => {
  await answer(firstQuestion, 1, ['1', '0', '0']);
  await answer(firstQuestion, 2, ['1', '9']);
  assert.equal(await bells(), 1);
  let text = flat(await screen());
  assert.ok(text.includes(`${firstQuestion}100`), 'the answer is echoed');
  assert.ok(text.includes('Massimo due cifre!'));
  await answer(lastQuestion, 1, ['9', '9']);
  const rows = await waitFor('pause', (r) => flat(r).includes(pause));
  text = flat(rows);
  assert.ok(text.includes("Il giorno di Natale dell'anno 1999 e' stato sabato."));
  // The box: 68 columns after a tab, the address from its twelfth column.
  const edge = ' '.repeat(8) + '*'.repeat(68);
  const address = `${' '.repeat(8)}*${' '.repeat(10)}www.giornodelnatale.example`;
  assert.equal(rows.filter((row) => row.trimEnd() === edge).length, 2);
  const line = rows.find((row) => row.startsWith(address));
  assert.ok(line, 'no address line');
  assert.equal(line.trimEnd().length, 8 + 68);
  assert.ok(line.trimEnd().endsWith('*'));
  // What a screen reader reads holds it too.
  await poll('answer for a screen reader', () => page.$eval('.xterm-accessibility',
    (a) => a.textContent.includes("dell'anno 1999")));

  await page.screenshot({ path: process.env.CHRISTMAS_DAY_SCREENSHOT });
  assert.ok(!(await over()), 'the run ended before a key was pressed');
  await page.keyboard.press('x');
  await waitForTheEnd();
  await drawn();
  const last = (await screen()).find((row) => row.includes('Premere un tasto'));
  assert.equal(last.trimEnd(), ' '.repeat(8) + pause.trimEnd(), 'the key was echoed');
  assert.ok(await page.$eval('#ricomincia', (b) => !b.hidden));
});

test('a key starts a new run: Backspace edits an answer; a future year', async () => {
  await page.keyboard.press('n');
  await answer(firstQuestion, 1, ['2', '9', 'Backspace', 'Backspace', '2', '0']);
  // The terminal draws what it echoes a moment after the keys: read the
  // screen once the next question is on it.
  let text = flat(await waitFor('second question',
    (rows) => flat(rows).trimEnd().endsWith(lastQuestion.trimEnd())));
  assert.equal(count(text, 'Questo programma vi indica'), 1, 'the screen was not new');
  assert.ok(text.includes(`${firstQuestion}20`));
  assert.ok(!text.includes('29'), 'Backspace left the 9 on the screen');
  await answer(lastQuestion, 1, ['3', 'Backspace', '3', '0']);
  await waitFor('pause', (r) => flat(r).includes(pause));
  text = flat(await screen());
  assert.ok(text.includes("Il giorno di Natale dell'anno 2030 sara' mercoledi'."));
  await page.keyboard.press('Space');
  await waitForTheEnd();
});

test('the button starts a new run, and 0 ends it at once', async () => {
  await page.click('#ricomincia');
  await answer(firstQuestion, 1, ['0']);
  await waitForTheEnd();
  await drawn();
  const text = flat(await screen());
  assert.ok(!text.includes('Il giorno di Natale'));
  assert.ok(!text.includes('Premere un tasto'));
});

test('nothing is asked of anywhere else, and the browser reports no error', () => {
  assert.deepEqual(outside, []);
  assert.deepEqual(problems, []);
});
