// The layout of the program's lines on a narrow terminal
// (impaginazione.js, as the page ships it), with no browser: the program's
// own texts written as it writes them, through xterm-pty's line discipline
// as the page ships it (its echo of what is typed, and Backspace), onto a
// screen of our own that wraps at its last column as xterm.js does.
// Environment: CHRISTMAS_DAY_PAGE (the page's folder), CHRISTMAS_DAY_PTY
// (xterm-pty as the page ships it, if not the page's own: where the page's
// modules are tried out of a build, tools/mutate_page.sh).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { pathToFileURL } from 'node:url';
import { dialogueOf, pageModule, texts } from './screen.mjs';

const { impaginatore } = await pageModule('impaginazione.js');
const { openpty } = await (process.env.CHRISTMAS_DAY_PTY
  ? import(pathToFileURL(process.env.CHRISTMAS_DAY_PTY).href) : pageModule('xterm-pty.mjs'));

// A screen `width` columns wide: a row full of text goes on in the next
// when more comes, as xterm.js's does.
function screen(width) {
  const rows = [''];
  let column = 0;
  let full = false;
  const put = (c) => {
    if (c === '\n') {
      rows.push('');
      full = false;
    } else if (c === '\r') {
      column = 0;
      full = false;
    } else if (c === '\b') {
      if (full) full = false;
      else column = Math.max(0, column - 1);
    } else if (c === '\t') {
      column = Math.min(width - 1, column + 8 - (column % 8));
      rows[rows.length - 1] = rows.at(-1).padEnd(column);
    } else if (c >= ' ') {
      if (full) {
        rows.push('');
        column = 0;
        full = false;
      }
      const row = rows.at(-1).padEnd(column);
      rows[rows.length - 1] = row.slice(0, column) + c + row.slice(column + 1);
      if (column === width - 1) full = true;
      else column += 1;
    }
  };
  return { rows, show: (bytes) => { for (const b of bytes) put(String.fromCharCode(b)); } };
}

// The program on a terminal of `width` columns: what it writes laid out as
// the page lays it out, what is typed echoed by the line discipline.
function terminal(width) {
  const shown = screen(typeof width === 'function' ? 200 : width);
  const columns = typeof width === 'function' ? width : () => width;
  const { master, slave } = openpty();
  let typing = () => {};
  master.activate({
    write: (bytes, done) => { shown.show(bytes); done?.(); },
    onData: (listen) => { typing = listen; return { dispose() {} }; },
    onBinary: () => ({ dispose() {} }),
    onResize: () => ({ dispose() {} }),
  });
  const layout = impaginatore(columns, () => slave.ldisc.column);
  const bytes = (text) => Array.from(text, (c) => c.charCodeAt(0));
  const handed = [];
  return {
    rows: shown.rows,
    handed,
    write(text) {
      const laid = layout.scrivi(bytes(text));
      handed.push(...laid);
      slave.write(laid);
    },
    // The program reads a line, typed as keys (DEL for Backspace).
    read(keys) {
      const laid = layout.svuota();
      handed.push(...laid);
      slave.write(laid);
      typing(`${keys}\r`);
      return String.fromCharCode(...slave.read());
    },
  };
}

// The program's whole dialogue, through the terminal; what the program read
// the second time the first question was asked.
function dialogue(on, { first = '20' } = {}) {
  const reads = dialogueOf({ first }).map((step) => ('write' in step ? on.write(step.write) : on.read(step.read ?? '')));
  return reads.filter((read) => read !== undefined)[1];
}
const written = () => {
  const pieces = [];
  dialogue({ write: (text) => pieces.push(text), read: () => '' });
  return pieces.join('');
};

test('on every terminal narrower than 80 columns, each word the program writes is whole in a row, no row is wider than the terminal, and the box is a box, the address whole inside', () => {
  // (The box's asterisks are its own check's.)
  const words = [...new Set(written().split(/\s+/).map((word) => word.replace(/\x07/g, ''))
    .filter((word) => word && !word.includes('*')))];
  for (let width = 20; width < 80; width += 1) {
    const on = terminal(width);
    dialogue(on);
    const rows = on.rows;
    const at = `at ${width} columns:\n${rows.join('\n')}`;
    for (const word of words.filter((w) => w.length <= width)) {
      assert.ok(rows.some((row) => row.split(/[\s*]+/).includes(word)), `"${word}" cut ${at}`);
    }
    assert.ok(rows.every((row) => row.length <= width), at);
    const box = rows.map((row) => row.trim()).filter((row) => row.startsWith('*'));
    if (width >= texts.address.length + 2) {
      assert.equal(box.length, 3, at);
      assert.ok(box.every((row) => row.length === box[0].length && row.endsWith('*')), at);
      assert.match(box[1], new RegExp(`^\\* *${texts.address.replace(/\./g, '\\.')} *\\*$`), at);
      assert.ok(box[0].length <= width && /^\**$/.test(box[0]) && box[0] === box[2], at);
    }
  }
});

test('at 80 columns and more, the terminal is handed the program\'s bytes as they are, as a console window shows them', () => {
  for (const width of [80, 81, 120]) {
    const on = terminal(width);
    dialogue(on);
    assert.equal(String.fromCharCode(...on.handed), written(), `at ${width} columns`);
  }
});

test('at 43 columns, a phone\'s, the dialogue row by row: no row the program did not write, nothing cut', () => {
  const on = terminal(43);
  dialogue(on);
  assert.deepEqual(on.rows.slice(0, 19), [
    'Questo programma vi indica il giorno in cui', "cadra' o e' caduto il Natale",
    "nell'anno da voi considerato. Dopo ogni", 'inserimento di dati premete Invio.', '',
    'Per uscire senza eseguire il programma', 'inserite 0. Altrimenti inserite le prime',
    "due cifre dell'anno da voi considerato: ab", 'Inserite solo cifre!',
    'Per uscire senza eseguire il programma', 'inserite 0. Altrimenti inserite le prime',
    "due cifre dell'anno da voi considerato: 20", "Inserite le ultime due cifre dell'anno da",
    'voi considerato: 25', '', "Il giorno di Natale dell'anno 2025 sara'", "giovedi'.", '', '',
  ]);
});

test('what is typed after a question broken over rows is echoed after it, and Backspace takes it back there: the program reads what the row shows', () => {
  const on = terminal(43);
  const read = dialogue(on, { first: '29\x7f0' });
  assert.equal(read, '20\n');
  const asked = on.rows.filter((row) => row.startsWith("due cifre dell'anno da voi considerato: "));
  assert.deepEqual(asked.map((row) => row.trimEnd()),
    ["due cifre dell'anno da voi considerato: ab", "due cifre dell'anno da voi considerato: 20"]);
});

test('a question is on the screen before its answer is read, the blank after it too; a blank that does not fit puts the answer on the next row', () => {
  const fits = terminal(60);
  fits.write(texts.last_question);
  fits.read('');
  assert.equal(fits.rows[0], texts.last_question);
  // Its last word ends at the last column.
  const width = texts.last_question.trimEnd().length;
  const full = terminal(width);
  full.write(texts.last_question);
  full.read('25');
  assert.deepEqual(full.rows.slice(0, 2), [texts.last_question.trimEnd(), '25'], `at ${width} columns`);
});

// What any program may write, past what this one does, laid out as a reader
// wants it all the same, by what the terminal is handed.
const handedFor = (width, pieces) => {
  const on = terminal(width);
  for (const piece of pieces) {
    if (piece === null) on.read('');
    else on.write(piece);
  }
  return String.fromCharCode(...on.handed);
};

test('what was held back when the terminal widens to 80 columns goes on as it came, the box\'s rows and the word being written', () => {
  let width = 30;
  const on = terminal(() => width);
  on.write(`\t${'*'.repeat(40)}\n\t*${' '.repeat(10)}abc`);
  width = 80;
  on.write(`${' '.repeat(27)}*\nuna parola`);
  assert.equal(String.fromCharCode(...on.handed),
    `\t${'*'.repeat(40)}\n\t*${' '.repeat(10)}abc${' '.repeat(27)}*\nuna parola`);
});

test('a read while a box\'s row, or a line of blanks, is being written: handed on before it, laid out; blanks that do not fit end the row', () => {
  assert.equal(handedFor(30, [`\t${'*'.repeat(40)}`, null]), `${' '.repeat(8)}${'*'.repeat(22)}`);
  assert.equal(handedFor(10, ['abcdefgh', '   ', null]), 'abcdefgh\n');
  assert.equal(handedFor(10, ['abcdefgh', ' ', null]), 'abcdefgh ');
});

test('a line that only starts with an asterisk is text: laid out a word at a time', () => {
  assert.equal(handedFor(20, ['* una nota lunga su due righe\n']), '* una nota lunga su\ndue righe\n');
  assert.equal(handedFor(20, ['uno\n**** ora e poi ancora\n']), 'uno\n**** ora e poi\nancora\n');
});

test('a tab inside a line counts to its stop, and a bell or a carriage return takes no room', () => {
  assert.equal(handedFor(20, ['ab\tcdefghijkl mn\n']), 'ab\tcdefghijkl\nmn\n');
  assert.equal(handedFor(20, ['abc\x07defghijklmnopq rs\n']), 'abc\x07defghijklmnopq rs\n');
  assert.equal(handedFor(20, ['abcdefghijklmnop\rqr st\n']), 'abcdefghijklmnop\rqr st\n');
});
