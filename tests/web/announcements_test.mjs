// What a screen reader is told of a run and reads of it (annunci.js, as the
// page ships it), with no browser: the program's bytes as the glue hands
// them over, its reads, what it reads; a live region and a transcript of
// our own, and a page that says when it has loaded.
// Environment: CHRISTMAS_DAY_PAGE (the page's folder).
import { mock, test } from 'node:test';
import assert from 'node:assert/strict';
import { dialogueOf, pageModule, texts } from './screen.mjs';

// An element: its text, and its children, each a paragraph's text.
function element() {
  const children = [];
  const node = {
    children,
    get childElementCount() { return children.length; },
    get firstElementChild() {
      return children[0] && { remove: () => children.shift() };
    },
    get textContent() { return children.map((child) => child.textContent).join(''); },
    set textContent(value) { children.length = 0; if (value !== '') children.push({ textContent: value }); },
    append(...added) {
      for (const child of added) children.push(typeof child === 'string' ? { textContent: child } : child);
    },
    replaceChildren() { children.length = 0; },
  };
  return node;
}
// Time passes only when a test says (the live region's five seconds).
mock.timers.enable({ apis: ['setTimeout'] });
let load = null;
globalThis.window = { addEventListener: (type, listen) => { if (type === 'load') load = listen; } };
// (Each line a paragraph: a reader's piece of text.)
globalThis.document = {
  readyState: 'complete',
  createElement: (tag) => ({ tag, textContent: '' }),
};
const { collegaAnnunci } = await pageModule('annunci.js');

const bytes = (text) => Array.from(new TextEncoder().encode(text));
function run({ loaded = true } = {}) {
  document.readyState = loaded ? 'complete' : 'interactive';
  const told = element();
  const transcript = element();
  const reader = collegaAnnunci(told, transcript);
  return {
    reader,
    // What the live region was told, an addition a line.
    told: () => told.children.map((child) => child.textContent),
    lines: () => transcript.children.map((child) => {
      assert.equal(child.tag, 'p');
      return child.textContent;
    }),
    write: (text) => reader.scritti(bytes(text)),
    read: (typed) => {
      reader.legge();
      if (typed !== undefined) reader.letti(bytes(typed));
    },
  };
}
// The program's own dialogue, a bad answer 100 in it.
function dialogue(r) {
  for (const step of dialogueOf({ bad: '100', message: 'first_too_big' })) {
    if ('write' in step) r.write(step.write);
    else r.read(step.read === null ? 'x' : `${step.read}\n`);
  }
}
const both = `${texts.first_prompt_opening.trimStart()}${texts.first_question}`;
const pauseLine = `${texts.closing}${texts.pause_prompt}`.trim();

test('each line the program writes is told once and whole, never what was typed, nor the box\'s borders, the address without its asterisks', () => {
  const r = run();
  dialogue(r);
  assert.deepEqual(r.told(), [
    ...texts.intro.trimEnd().split('\n').map((line) => `${line}\n`),
    `${both}\n`, `${texts.first_too_big.slice(1)}\n`, `${both}\n`, `${texts.last_question}\n`,
    `${texts.result_opening}2025${texts.future}${texts.weekdays[4].trim()}\n`,
    `${texts.address}\n`, ` ${texts.closing}${texts.pause_prompt}\n`,
  ]);
});

test('the transcript is the dialogue as its lines: each with what was typed after it, no blank lines, no borders', () => {
  const r = run();
  dialogue(r);
  assert.deepEqual(r.lines(), [
    ...texts.intro.trimEnd().split('\n'), `${both}100`, texts.first_too_big.slice(1), `${both}20`,
    `${texts.last_question}25`, `${texts.result_opening}2025${texts.future}${texts.weekdays[4].trim()}`,
    texts.address, pauseLine,
  ]);
});

test('what is typed goes after its question only: a key at the pause (no line end) is not, a line typed after a written line is not, a long line as the terminal keeps it', () => {
  const r = run();
  r.write('Domanda: ');
  r.read(`1${'0'.repeat(5000)}\n`);
  assert.equal(r.lines()[0], `Domanda: 1${'0'.repeat(4094)}`);
  r.write('Fatto.\n');
  r.read('99\n');
  r.write('Premere: ');
  r.read('x');
  assert.deepEqual(r.lines().slice(1), ['Fatto.', 'Premere:']);
  // An empty line typed adds nothing; a line typed ahead, read after the
  // first, goes nowhere: the question had its answer.
  r.write('Ancora: ');
  r.read('\n');
  r.reader.letti(bytes('5\n'));
  r.write('E poi: ');
  r.read('20\n');
  r.reader.letti(bytes('5\n'));
  assert.deepEqual(r.lines().slice(3), ['Ancora:', 'E poi: 20']);
  // A typed character split between two reads is one character.
  r.write('Lettera: ');
  r.reader.legge();
  r.reader.letti([0xc3]);
  r.reader.letti([0xa8, 0x0a]);
  assert.equal(r.lines().at(-1), 'Lettera: è');
});

test('a torrent of lines: twenty told, then where to read the rest, once; the visitor\'s typing empties what was told, and telling starts again', () => {
  const r = run();
  r.write('x\n'.repeat(5).replace(/x/g, 'Riga'));
  r.write('Riga\n'.repeat(30));
  const told = r.told();
  assert.equal(told.length, 21);
  assert.equal(told[19], 'Riga\n');
  assert.equal(told[20], 'Troppo testo da leggere ad alta voce: scorrete le righe del terminale per leggerlo\n');
  assert.equal(r.lines().length, 35, 'the transcript keeps every line');
  r.reader.svuota();
  assert.deepEqual(r.told(), []);
  r.write('Ancora\n');
  assert.deepEqual(r.told(), ['Ancora\n']);
});

test('the transcript keeps the last 1000 lines', () => {
  const r = run();
  for (let i = 0; i < 1005; i += 1) r.write(`Riga ${i}\n`);
  assert.equal(r.lines().length, 1000);
  assert.equal(r.lines()[0], 'Riga 5');
});

test('nothing is told while the page loads; once it has, what waited, in order; the end of the run is told', () => {
  const r = run({ loaded: false });
  r.write('Prima\nSeconda\n');
  assert.deepEqual(r.told(), []);
  assert.deepEqual(r.lines(), ['Prima', 'Seconda']);
  load();
  r.reader.termina('Il programma è terminato.');
  assert.deepEqual(r.told(), ['Prima\n', 'Seconda\n', 'Il programma è terminato.\n']);
});

test('a key typed while the page loads drops what waited to be told', () => {
  const r = run({ loaded: false });
  r.write('Prima\n');
  r.reader.svuota();
  load();
  assert.deepEqual(r.told(), []);
});

test('what was told leaves the live region five seconds after the last of it', () => {
  const r = run();
  r.write('Prima\n');
  mock.timers.tick(4000);
  r.write('Seconda\n');
  mock.timers.tick(4999);
  assert.deepEqual(r.told(), ['Prima\n', 'Seconda\n']);
  mock.timers.tick(1);
  assert.deepEqual(r.told(), []);
});

test('a new run: nothing of the last is left, told or transcribed, not even half a line or half a character', () => {
  const r = run();
  r.write('Vecchia\nmeta');
  r.reader.scritti([0xc3]);
  r.reader.ricomincia();
  assert.deepEqual(r.told(), []);
  assert.deepEqual(r.lines(), []);
  r.write('Nuova\n');
  assert.deepEqual(r.lines(), ['Nuova']);
  // A character split between two writes is one character.
  r.reader.scritti([0xc3]);
  r.reader.scritti([0xa8, 0x0a]);
  assert.deepEqual(r.lines(), ['Nuova', 'è']);
});
