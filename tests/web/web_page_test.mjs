// The web page as a visitor meets it: its folder served by a plain static web
// server (no special headers), opened in headless Chromium, keys typed, text
// pasted, the terminal's screen read; on a computer's screen and on a
// phone's; installed as an app, offline, and updated to the next release.
// The runs of one visit follow one another in one page, as a visitor's
// would.
//   CHRISTMAS_DAY_PAGE: the page's folder; CHRISTMAS_DAY_NEXT_PAGE: the same
//   page built as the next release (another version); CHROMIUM: the
//   browser; CHRISTMAS_DAY_SCREENSHOT: where to keep the picture of the pause.

import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import { chromiumArguments, pasteInto, serveFolder } from './web_fixture.mjs';

const pageDir = path.resolve(process.env.CHRISTMAS_DAY_PAGE);
const nextPageDir = path.resolve(process.env.CHRISTMAS_DAY_NEXT_PAGE);
const columns = 80;
const limitMs = 60_000;

let site;
let browser;
let page;
// What each page asks of other sites, and every problem it reports: checked
// at the end, for every page of the test.
const outside = [];
const problems = [];

// A page of the site in a browser context of its own (so its own service
// worker and caches; unless one is given), watched for requests elsewhere, failed responses,
// errors and warnings in the console, and Content-Security-Policy
// violations; its frames drawn 100 ms late, as on a busy machine, so that a
// check that reads the screen before the terminal has drawn what it was
// sent fails every time, not now and then.
async function openPage(viewport, { origin = site.origin, context: given } = {}) {
  const context = given ?? await browser.createBrowserContext();
  await context.overridePermissions(origin,
    ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  const opened = await context.newPage();
  await opened.setViewport(viewport);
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
    // Each time the bell is seen (the terminal's frame flashes), counted.
    window.bells = 0;
    new MutationObserver((changes) => {
      for (const change of changes) {
        if (change.target.id === 'terminale' && change.target.classList.contains('campanello')
            && !(change.oldValue ?? '').includes('campanello')) {
          window.bells += 1;
        }
      }
    }).observe(document, {
      attributes: true, attributeFilter: ['class'], attributeOldValue: true, subtree: true,
    });
  });
  await opened.goto(`${origin}/`);
  return opened;
}

before(async () => {
  site = await serveFolder(pageDir);
  browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM,
    headless: true,
    args: chromiumArguments,
  });
  page = await openPage({ width: 900, height: 760 });
});

after(async () => {
  await browser?.close();
  await site?.stop();
});

// The terminal's rows as drawn, each padded to the full width, so that a
// line the terminal wrapped reads on as one.
const screenOf = (on) => on.evaluate(() => [...document.querySelectorAll('.xterm-rows > div')]
  .map((row) => row.textContent));
const flat = (rows) => rows.map((row) => row.padEnd(columns)).join('');

// Before checking that something is not on the screen: a frame asked for
// now comes after the ones the terminal has asked for to draw what it was
// sent.
const drawn = (on) => on.evaluate(() => new Promise((done) => window.requestAnimationFrame(done)));

// Polls until `ready()` gives something true, and gives it back.
async function poll(what, ready, on = page) {
  const until = Date.now() + limitMs;
  for (;;) {
    const result = await ready();
    if (result) return result;
    if (Date.now() > until) {
      assert.fail(`no ${what} within ${limitMs} ms; the screen:\n${(await screenOf(on)).join('\n')}`);
    }
    await new Promise((wait) => setTimeout(wait, 50));
  }
}
const waitFor = (what, seen, on = page) => poll(what, async () => {
  const rows = await screenOf(on);
  return seen(rows) && rows;
}, on);

const count = (text, part) => text.split(part).length - 1;
const firstQuestion = "le prime due cifre dell'anno da voi considerato: ";
const lastQuestion = "Inserite le ultime due cifre dell'anno da voi considerato: ";
const pause = "Il programma e' terminato. Premere un tasto per continuare . . . ";
const endsWith = (question) => (rows) => flat(rows).trimEnd().endsWith(question.trimEnd());

// Where the run is, as the page declares it on the terminal's frame.
const stateOf = (on = page) => on.$eval('#terminale', (t) => t.dataset.stato);
const bells = () => page.evaluate(() => window.bells);
async function waitForState(state, on = page) {
  await poll(`run ${state}`, async () => (await stateOf(on)) === state, on);
}

// Types an answer as keys and Enter, once its question is the last thing on
// the screen (the nth time it is asked).
async function answer(question, times, keys, on = page) {
  await waitFor(`question "${question}" (${times})`,
    (rows) => count(flat(rows), question) === times && endsWith(question)(rows), on);
  for (const key of keys) await on.keyboard.press(key);
  await on.keyboard.press('Enter');
}

// A whole dialogue for 2025, from a new run's first question to its pause.
async function answer2025(on) {
  await answer(firstQuestion, 1, ['2', '0'], on);
  await answer(lastQuestion, 1, ['2', '5'], on);
  const rows = await waitFor('pause', (r) => flat(r).includes(pause), on);
  assert.ok(flat(rows).includes("Il giorno di Natale dell'anno 2025 sara' giovedi'."));
  return rows;
}

const paste = (text) => pasteInto(page, text);

test('a bad answer rings the bell and is asked again; a past year, the banner and the pause', async () => {
  await answer(firstQuestion, 1, ['1', '0', '0']);
  await answer(firstQuestion, 2, ['1', '9']);
  assert.equal(await bells(), 1);
  let text = flat(await screenOf(page));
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
  assert.equal(await stateOf(), 'in-corso', 'the run ended before a key was pressed');
  await page.keyboard.press('x');
  await waitForState('terminato');
  await drawn(page);
  const last = (await screenOf(page)).find((row) => row.includes('Premere un tasto'));
  assert.equal(last.trimEnd(), ' '.repeat(8) + pause.trimEnd(), 'the key was echoed');
  assert.ok(await page.$eval('#ricomincia', (b) => !b.hidden));
});

test('a key starts a new run: Backspace edits an answer; a future year', async () => {
  await page.keyboard.press('n');
  await answer(firstQuestion, 1, ['2', '9', 'Backspace', 'Backspace', '2', '0']);
  // The terminal draws what it echoes a moment after the keys: read the
  // screen once the next question is on it.
  let text = flat(await waitFor('second question', endsWith(lastQuestion)));
  assert.equal(count(text, 'Questo programma vi indica'), 1, 'the screen was not new');
  assert.ok(text.includes(`${firstQuestion}20`));
  assert.ok(!text.includes('29'), 'Backspace left the 9 on the screen');
  await answer(lastQuestion, 1, ['3', 'Backspace', '3', '0']);
  await waitFor('pause', (r) => flat(r).includes(pause));
  text = flat(await screenOf(page));
  assert.ok(text.includes("Il giorno di Natale dell'anno 2030 sara' mercoledi'."));
  await page.keyboard.press('Space');
  await waitForState('terminato');
});

test('the button starts a new run, and 0 ends it at once', async () => {
  await page.click('#ricomincia');
  await answer(firstQuestion, 1, ['0']);
  await waitForState('terminato');
  await drawn(page);
  const text = flat(await screenOf(page));
  assert.ok(!text.includes('Il giorno di Natale'));
  assert.ok(!text.includes('Premere un tasto'));
});

test('Ctrl-C: at a question it ends the run and the page says so; with text selected it copies; at the pause it is a key', async () => {
  await page.click('#ricomincia');
  await answer(firstQuestion, 1, ['2']);
  await waitFor('first question again', endsWith(firstQuestion));
  await page.keyboard.type('1');
  await page.keyboard.down('Control');
  await page.keyboard.press('c');
  await page.keyboard.up('Control');
  await waitForState('interrotto');
  assert.match(await page.$eval('#stato', (p) => p.textContent), /interrotto/);
  assert.ok(await page.$eval('#ricomincia', (b) => !b.hidden));

  // A key starts the next run; the first line selected, and Ctrl-C copies it.
  await page.keyboard.press('n');
  await waitFor('first question', endsWith(firstQuestion));
  const row = await page.$('.xterm-rows > div');
  const box = await row.boundingBox();
  await page.mouse.click(box.x + 2, box.y + box.height / 2, { count: 3 });
  await page.keyboard.down('Control');
  await page.keyboard.press('c');
  await page.keyboard.up('Control');
  const copied = await page.evaluate(() => navigator.clipboard.readText());
  assert.match(copied, /^Questo programma vi indica il giorno/);
  assert.equal(await stateOf(), 'in-corso', 'the copy ended the run');

  // At the pause, Ctrl-C is a key like any other: the run ends as usual.
  await answer(firstQuestion, 1, ['2', '0']);
  await answer(lastQuestion, 1, ['2', '1']);
  await waitFor('pause', (r) => flat(r).includes(pause));
  await page.keyboard.down('Control');
  await page.keyboard.press('c');
  await page.keyboard.up('Control');
  await waitForState('terminato');
});

test('pastes: a 1 MB number, 20 000 bad lines, noise; each answered as the console answers it, and a year after them', async () => {
  await page.click('#ricomincia');
  await waitFor('first question', endsWith(firstQuestion));
  // The terminal keeps 4095 characters of the line, as a Linux terminal
  // does: still a number above 99.
  await paste(`1${'0'.repeat(1_000_000)}\n`);
  await waitFor('the number answered', (rows) => flat(rows).includes('Massimo due cifre!')
    && endsWith(firstQuestion)(rows));
  await paste('x\n'.repeat(20_000));
  // Noise: characters that are neither digits, signs nor blanks, so that the
  // program meets no number in it; seeded, so every run pastes the same.
  let seed = 20261225;
  let noise = '';
  for (let i = 0; i < 5000; i++) {
    seed = (seed * 1103515245 + 12345) % 2 ** 31;
    noise += String.fromCharCode(0xa1 + (seed % 0x5e));
  }
  await paste(`${noise}\n`);
  await paste('20\n');
  const rows = await waitFor('the last question', endsWith(lastQuestion));
  assert.ok(flat(rows).includes('Inserite solo cifre!'));
  await page.keyboard.type('12');
  await page.keyboard.press('Enter');
  const end = await waitFor('pause', (r) => flat(r).includes(pause));
  assert.ok(flat(end).includes("Il giorno di Natale dell'anno 2012 e' stato martedi'."));
  await page.keyboard.press('x');
  await waitForState('terminato');
});

test('on a phone: the text is at least 12 px, the frame pans, and a whole dialogue is typed after a tap', async () => {
  const phone = await openPage({ width: 360, height: 740, isMobile: true, hasTouch: true, deviceScaleFactor: 2 });
  await waitFor('first question', endsWith(firstQuestion), phone);
  const size = await phone.$eval('.xterm-rows', (rows) => parseFloat(getComputedStyle(rows).fontSize));
  assert.ok(size >= 12, `the terminal's text is ${size} px`);
  const frame = await phone.$eval('#terminale', (t) => ({ width: t.clientWidth, content: t.scrollWidth }));
  assert.ok(frame.width <= 360 && frame.content > frame.width, `the frame does not pan: ${JSON.stringify(frame)}`);
  await phone.evaluate(() => document.activeElement?.blur());
  await phone.tap('#terminale');
  assert.ok(await phone.evaluate(() => document.activeElement?.classList.contains('xterm-helper-textarea')),
    'a tap does not give the terminal the keyboard');
  const rows = await answer2025(phone);
  // Every line whole: the box's rows of 68 asterisks.
  assert.equal(rows.filter((row) => row.trimEnd() === ' '.repeat(8) + '*'.repeat(68)).length, 2);
  await phone.browserContext().close();
});

test('an app: Chromium finds nothing against installing it; the manifest, its icons and Safari\'s', async () => {
  // In the browser's own context: Chromium installs no app from a private
  // one.
  const app = await openPage({ width: 900, height: 760 },
    { context: browser.defaultBrowserContext() });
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

test('offline after the first visit: with the page open, a new run; a reload, and a run', async () => {
  const visit = await openPage({ width: 900, height: 760 });
  await servedByItsWorker(visit);
  await answer2025(visit);
  await site.stop();
  try {
    // The page still open: the next run needs nothing of the network.
    await visit.keyboard.press('x');
    await waitForState('terminato', visit);
    await visit.keyboard.press('n');
    await answer2025(visit);
    // Reloaded, with no server at all.
    await visit.reload();
    await answer2025(visit);
  } finally {
    await site.start();
  }
  await visit.browserContext().close();
});

test('the next release, published at the same address, serves whole after a reload or two', async () => {
  const visit = await openPage({ width: 900, height: 760 });
  await servedByItsWorker(visit);
  const version = () => visit.$eval('#versione', (v) => v.textContent);
  const first = await version();
  site.serve(nextPageDir);
  try {
    // The first reload is still the first release's, whose page finds the
    // next and lets it take over once it has its own files.
    await visit.reload();
    if (await version() === first) {
      await poll('the next release to take over', () => visit.evaluate(async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        const names = await caches.keys();
        return !registration.installing && !registration.waiting
          && names.length === 1 && / 9\.9\.9 /.test(names[0]);
      }), visit);
      await visit.reload();
    }
    assert.equal(await version(), '9.9.9');
    // One release's files only, and they work.
    const caches = await visit.evaluate(async () => caches.keys());
    assert.equal(caches.length, 1, `caches: ${caches}`);
    assert.match(caches[0], / 9\.9\.9 /);
    await answer2025(visit);
  } finally {
    site.serve(pageDir);
  }
  await visit.browserContext().close();
});

test('nothing is asked of anywhere else, and the browser reports no error nor any violation of the page\'s policy', () => {
  assert.deepEqual(outside, []);
  assert.deepEqual(problems, []);
});
