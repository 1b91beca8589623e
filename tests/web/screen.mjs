// What the page's tests read of it, in every engine, and how they wait for
// it: the program's texts as a visitor reads them (support/texts.json), the
// terminal's rows as drawn, where the run is, the bell, the focus and what a
// screen reader is told.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

export const texts = JSON.parse(readFileSync(new URL('../../support/texts.json', import.meta.url), 'utf8'));
export const firstQuestion = texts.first_question;
export const lastQuestion = texts.last_question;
export const pause = `${texts.closing}${texts.pause_prompt}`;
// A module of the page as the web build ships it (CHRISTMAS_DAY_PAGE, the
// page's folder), for the tests of its logic with no browser.
export const pageModule = (file) => import(pathToFileURL(path.join(process.env.CHRISTMAS_DAY_PAGE, file)).href);
// The introduction's lines, and a message as the screen shows it (the bell
// is heard, not seen).
export const introLines = texts.intro.trimEnd().split('\n');
export const messageShown = (message) => texts[message].replace('\u0007', '').trim();
// The answer for <year>, whose Christmas falls on the weekday <number> (0,
// Sunday, to 6), in the tense the program gives it.
export const answerFor = (year, number) => `${texts.result_opening}${year}${year <= 2020 ? texts.past : texts.future}${texts.weekdays[number].trim()}`;

// The program's own dialogue as it writes and reads it, piece by piece, for
// the tests of the page's modules with no browser: a bad answer (`bad`,
// answered with the message `message`), a year (`first` the second time the
// first question is asked, `last` to the last), the sentence, the box and
// the pause. Each step is a write's text, or a read of what was typed (a
// line, with no line end; null for the key at the pause).
export function dialogueOf({ bad = 'ab', message = 'first_not_digits', first = '20', last = '25' } = {}) {
  const line = texts.intro.indexOf('\n');
  return [
    { write: texts.intro.slice(0, line) }, { write: texts.intro.slice(line) },
    { write: texts.first_prompt_opening }, { write: firstQuestion }, { read: bad },
    { write: texts[message] }, { write: texts.first_prompt_opening }, { write: firstQuestion },
    { read: first }, { write: lastQuestion }, { read: last },
    ...[`\n${texts.result_opening}`, '2025', texts.future, texts.weekdays[4],
      `\n\n\n\t${'*'.repeat(texts.box_width)}`, '', '',
      `\n\t*${' '.repeat(10)}${texts.address}${' '.repeat(texts.box_width - 12 - texts.address.length)}*`,
      `\n\t${'*'.repeat(texts.box_width)}`, `\n\n\n\n\t${texts.closing}`, texts.pause_prompt]
      .map((write) => ({ write })),
    { read: null },
  ];
}

// Run in the page: the terminal's rows as drawn, and its columns (as the
// page declares them).
export const readScreen = () => ({
  rows: [...document.querySelectorAll('.xterm-rows > div')].map((row) => row.textContent),
  columns: Number(document.getElementById('terminale').dataset.colonne),
});

// The rows read as one text, each padded to the terminal's width, so that a
// line the terminal wrapped reads on as one.
export const rowsOf = ({ rows, columns }) => Object.assign(rows, { columns });
export const flat = (rows) => rows.map((row) => row.padEnd(rows.columns ?? 80)).join('');
// What the rows say, as a reader reads them: their words in order, with no
// blanks between them, so that a line the terminal wrapped, or that the page
// broke at a blank (where it has fewer than 80 columns, also at a full
// row's end), reads on whole; and whether they say a text.
export const words = (text) => text.replace(/\s+/g, '');
export const said = (rows) => words(flat(rows));
export const shows = (rows, text) => said(rows).includes(words(text));
export const count = (text, part) => text.split(part).length - 1;
export const endsWith = (question) => (rows) => said(rows).endsWith(words(question));

// Run in the page, before it loads or after: counts each time the bell is
// seen (the terminal's frame flashes) and each time the field that takes the
// keys loses the focus (and a phone would put its keyboard away), and keeps
// what the page's live region announces to a screen reader, addition by
// addition, as a screen reader hears them (the region is emptied when a key
// is typed).
export const watchPage = () => {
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
  window.fieldBlurs = 0;
  document.addEventListener('focusout', (e) => {
    if (e.target.classList?.contains('xterm-helper-textarea')) window.fieldBlurs += 1;
  }, true);
  window.announced = [];
  new MutationObserver((changes) => {
    for (const change of changes) {
      if (change.target.id !== 'annuncio') continue;
      for (const node of change.addedNodes) window.announced.push(node.textContent);
    }
  }).observe(document, { childList: true, subtree: true });
};

// How a test waits on a page whose scripts `run` runs (a driver's, in any
// engine): each wait polls, up to `limitMs`, and fails with the screen as it
// was, its message led by `label`.
export function waiting(run, { limitMs = 60_000, label = '' } = {}) {
  const screenOf = async () => rowsOf(await run(readScreen));
  async function poll(what, ready) {
    const until = Date.now() + limitMs;
    for (;;) {
      const result = await ready();
      if (result) return result;
      if (Date.now() > until) {
        assert.fail(`${label}no ${what} within ${limitMs} ms; the screen:\n${(await screenOf()).join('\n')}`);
      }
      await new Promise((wait) => setTimeout(wait, 50));
    }
  }
  const waitFor = (what, seen) => poll(what, async () => {
    const rows = await screenOf();
    return seen(rows) && rows;
  });
  // Where the run is, as the page declares it on the terminal's frame.
  const stateOf = () => run(() => document.getElementById('terminale').dataset.stato);
  const waitForState = (state) => poll(`run ${state}`, async () => (await stateOf()) === state);
  // A question, the nth time it is asked, the last thing on the screen.
  const asked = (question, times = 1) => waitFor(`question "${question}" (${times})`,
    (rows) => count(said(rows), words(question)) === times && endsWith(question)(rows));
  // Before checking that something is not on the screen: a frame asked for
  // now comes after the ones the terminal has asked for to draw what it was
  // sent.
  const drawn = () => run(() => new Promise((done) => window.requestAnimationFrame(() => done(true))));
  // What the page's live region has announced to a screen reader since the
  // page was watched (watchPage).
  const announced = () => run(() => window.announced.join(''));
  return { screenOf, poll, waitFor, stateOf, waitForState, asked, drawn, announced };
}
