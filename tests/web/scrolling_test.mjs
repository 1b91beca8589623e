// The page's scrolling with the dialogue (scorrimento.js, as the page ships
// it), with no browser: a terminal and its frame of our own, frames that
// come when the test says, and what the page asks to be scrolled into view.
// Environment: CHRISTMAS_DAY_PAGE (the page's folder).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

// Frames come only when the test draws one.
let frames = [];
globalThis.requestAnimationFrame = (callback) => frames.push(callback);
const drawFrame = () => {
  const due = frames;
  frames = [];
  for (const callback of due) callback();
};
globalThis.window = globalThis;
globalThis.addEventListener = () => {};
globalThis.document = { activeElement: null };
const { collegaScorrimento } = await import(
  pathToFileURL(path.join(process.env.CHRISTMAS_DAY_PAGE, 'scorrimento.js')).href);

const rowHeight = 14;

// A terminal of 5 rows with a history of `history` rows above them, its
// frame, and what the page asked of each row.
function visit({ history = 0 } = {}) {
  const scrolledIntoView = [];
  const rows = Array.from({ length: 5 }, (_, at) => ({
    scrollIntoView: (how) => scrolledIntoView.push({ row: at, how }),
    getBoundingClientRect: () => ({ top: 100 + at * rowHeight }),
  }));
  const frame = new EventTarget();
  frame.querySelectorAll = () => rows;
  frame.querySelector = () => ({ offsetHeight: rows.length * rowHeight });
  let parsed = () => {};
  const terminal = {
    rows: rows.length,
    buffer: { active: { cursorY: 2, viewportY: history, baseY: history } },
    onWriteParsed: (listen) => { parsed = listen; },
    scrollLines(lines) { this.buffer.active.viewportY += lines; },
  };
  const scrolling = collegaScorrimento(terminal, frame);
  const finger = (type, y) => {
    const touch = new Event(type, { cancelable: true });
    touch.touches = type === 'touchend' ? [] : [{ clientY: y }];
    frame.dispatchEvent(touch);
    return touch;
  };
  return { scrolling, terminal, written: () => parsed(), scrolledIntoView, finger };
}

test('the page stays where the visitor put it until they type; then it follows the line being typed, once a frame however much is written', () => {
  const { scrolling, written, scrolledIntoView } = visit();
  written();
  drawFrame();
  assert.deepEqual(scrolledIntoView, []);
  scrolling.digitati('2');
  written();
  written();
  drawFrame();
  assert.deepEqual(scrolledIntoView.map(({ row }) => row), [2]);
});

test('a finger put on the terminal stops the page following the dialogue, a step already asked for included, until the visitor types again', () => {
  const { scrolling, written, scrolledIntoView, finger } = visit();
  scrolling.digitati('20\r');
  written();
  finger('touchstart', 200);
  drawFrame();
  assert.deepEqual(scrolledIntoView, [], 'the page moved under the finger');
  written();
  drawFrame();
  assert.deepEqual(scrolledIntoView, []);
  scrolling.digitati('5');
  written();
  drawFrame();
  assert.deepEqual(scrolledIntoView.map(({ row }) => row), [2]);
});

test('a finger drawn down scrolls the history by whole rows while there is some, then leaves the drag to the page', () => {
  const { terminal, finger } = visit({ history: 3 });
  finger('touchstart', 100);
  assert.ok(finger('touchmove', 100 + rowHeight / 2).defaultPrevented, 'the page took a drag the history had rows for');
  assert.equal(terminal.buffer.active.viewportY, 3, 'half a row scrolled a row');
  finger('touchmove', 100 + 2 * rowHeight + 1);
  assert.equal(terminal.buffer.active.viewportY, 1);
  finger('touchmove', 100 + 5 * rowHeight);
  assert.equal(terminal.buffer.active.viewportY, 0, 'scrolled past the history');
  assert.ok(!finger('touchmove', 100 + 6 * rowHeight).defaultPrevented, 'the page may not scroll once the history is at its top');
});
