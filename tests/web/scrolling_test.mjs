// The page's scrolling with the dialogue (scorrimento.js, as the page ships
// it), with no browser: a terminal and its frame of our own, frames that
// come when the test says, and what the page asks to be scrolled into view.
// Environment: CHRISTMAS_DAY_PAGE (the page's folder).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { pageModule } from './screen.mjs';

// Frames come only when the test draws one.
let frames = [];
globalThis.requestAnimationFrame = (callback) => frames.push(callback);
const drawFrame = () => {
  const due = frames;
  frames = [];
  for (const callback of due) callback();
};
globalThis.window = globalThis;
// The visual viewport (its top 0 unless a test moves it), which tells of a
// keyboard opening.
const viewport = Object.assign(new EventTarget(), { offsetTop: 0 });
globalThis.visualViewport = viewport;
globalThis.document = { activeElement: null };
const { collegaScorrimento } = await pageModule('scorrimento.js');

const rowHeight = 14;

// A terminal of 5 rows with a history of `history` rows above them, its
// frame, and what the page asked of each row.
function visit({ history = 0 } = {}) {
  const scrolledIntoView = [];
  const rows = Array.from({ length: 5 }, (_, at) => ({
    scrollIntoView: (how) => scrolledIntoView.push({ row: at, how }),
    top: 100 + at * rowHeight,
    getBoundingClientRect() { return { top: this.top }; },
  }));
  const frame = new EventTarget();
  const listening = {};
  const listen = frame.addEventListener.bind(frame);
  frame.addEventListener = (type, handler, options) => {
    listening[type] = options;
    listen(type, handler, options);
  };
  frame.querySelectorAll = (selector) => (selector === '.xterm-rows > div' ? rows : []);
  frame.querySelector = (selector) => (selector === '.xterm-screen' ? { offsetHeight: rows.length * rowHeight } : null);
  let parsed = () => {};
  const terminal = {
    rows: rows.length,
    buffer: { active: { cursorY: 2, viewportY: history, baseY: history } },
    onWriteParsed: (listen) => { parsed = listen; },
    scrollLines(lines) { this.buffer.active.viewportY += lines; },
  };
  const scrolling = collegaScorrimento(terminal, frame);
  const finger = (type, y, fingers = 1) => {
    const touch = new Event(type, { cancelable: true });
    touch.touches = type === 'touchend' ? [] : Array.from({ length: fingers }, () => ({ clientY: y }));
    frame.dispatchEvent(touch);
    return touch;
  };
  return { scrolling, terminal, rows, written: () => parsed(), scrolledIntoView, finger, listening };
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

test('the answer\'s first row comes before the caret\'s where the screen cannot hold both: brought to the top, once it is above the visual viewport', () => {
  const { scrolling, terminal, rows, written, scrolledIntoView } = visit();
  terminal.buffer.active.cursorY = 1;
  scrolling.digitati('20\r');
  terminal.buffer.active.cursorY = 4;
  viewport.offsetTop = 130;
  written();
  drawFrame();
  assert.deepEqual(scrolledIntoView, [{ row: 4, how: { block: 'nearest', inline: 'nearest' } },
    { row: 2, how: { block: 'start', inline: 'nearest' } }]);
  // In view, it stays where it is.
  scrolledIntoView.length = 0;
  viewport.offsetTop = rows[2].top;
  written();
  drawFrame();
  assert.deepEqual(scrolledIntoView.map(({ row }) => row), [4]);
  viewport.offsetTop = 0;
});

test('a keyboard opening (the visual viewport resized) while the visitor types keeps the line in view; with the focus elsewhere, nothing moves', () => {
  const { scrolling, terminal, scrolledIntoView } = visit();
  scrolling.digitati('2');
  viewport.dispatchEvent(new Event('resize'));
  drawFrame();
  assert.deepEqual(scrolledIntoView, []);
  document.activeElement = terminal.textarea = {};
  viewport.dispatchEvent(new Event('resize'));
  drawFrame();
  assert.deepEqual(scrolledIntoView.map(({ row }) => row), [2]);
  document.activeElement = null;
});

test('a new run: the page no longer follows, until the visitor types', () => {
  const { scrolling, written, scrolledIntoView } = visit();
  scrolling.digitati('2');
  scrolling.ricomincia();
  written();
  drawFrame();
  assert.deepEqual(scrolledIntoView, []);
});

test('two fingers, or a finger drawn up with no history below, are the page\'s: its pinch, its scroll', () => {
  const { terminal, finger } = visit({ history: 3 });
  finger('touchstart', 100, 2);
  assert.ok(!finger('touchmove', 140, 2).defaultPrevented);
  assert.equal(terminal.buffer.active.viewportY, 3);
  finger('touchstart', 100);
  assert.ok(!finger('touchmove', 60).defaultPrevented, 'the history has no rows below');
  finger('touchstart', 100);
  finger('touchmove', 100);
  assert.ok(finger('touchmove', 100 + rowHeight).defaultPrevented, 'a move of nothing keeps the finger on the history');
});

test('a finger drawn up over the history scrolled back brings it forward, by whole rows, down to its bottom', () => {
  const { terminal, finger } = visit({ history: 4 });
  terminal.buffer.active.viewportY = 0;
  finger('touchstart', 200);
  assert.ok(finger('touchmove', 200 - 3 * rowHeight - 1).defaultPrevented);
  assert.equal(terminal.buffer.active.viewportY, 3);
  finger('touchmove', 200 - 6 * rowHeight);
  assert.equal(terminal.buffer.active.viewportY, 4);
});

test('the finger\'s listeners: the first touch leaves the page free to scroll at once, the moves may keep it from scrolling', () => {
  const { listening } = visit();
  assert.deepEqual(listening, { touchstart: { passive: true }, touchmove: { passive: false } });
});

test('a finger\'s drag scrolls as far as the finger went, a row for each row it moved, however it moved', () => {
  const { terminal, finger } = visit({ history: 10 });
  finger('touchstart', 100);
  const seen = [];
  for (const y of [121, 142, 163, 184]) {
    finger('touchmove', y);
    seen.push(terminal.buffer.active.viewportY);
  }
  assert.deepEqual(seen, [9, 7, 6, 4]);
});

test('a move of nothing with history both ways keeps the finger on it', () => {
  const { terminal, finger } = visit({ history: 6 });
  terminal.buffer.active.viewportY = 3;
  finger('touchstart', 100);
  finger('touchmove', 100);
  assert.ok(finger('touchmove', 100 + rowHeight).defaultPrevented);
  assert.equal(terminal.buffer.active.viewportY, 2);
});

test('the answer\'s first row found in the history scrolled back, and with no visual viewport (an older browser) the window\'s top is the bound', () => {
  const { scrolling, terminal, rows, written, scrolledIntoView } = visit({ history: 2 });
  terminal.buffer.active.viewportY = 1;
  terminal.buffer.active.cursorY = 1;
  // Typing, not yet Enter: the answer begins on the cursor's row.
  scrolling.digitati('2');
  rows[2].top = -5;
  globalThis.visualViewport = undefined;
  try {
    written();
    drawFrame();
  } finally {
    globalThis.visualViewport = viewport;
    rows[2].top = 128;
  }
  assert.deepEqual(scrolledIntoView.map(({ row, how }) => [row, how.block]), [[1, 'nearest'], [2, 'start']]);
});
