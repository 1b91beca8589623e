// The page's line logic (ingresso.js, as the page ships it), with no
// browser: a field and a terminal of our own, the events a browser sends
// for each way text arrives, and what the terminal is handed, read as a
// terminal's line discipline reads it (an erase takes the line's last
// character back, Enter ends the line). What the program reads must be
// what the field showed at each Enter.
// Environment: CHRISTMAS_DAY_PAGE (the page's folder).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

// A desktop browser's: no finger, no touch screen, so no keys of the page's.
globalThis.matchMedia = () => ({ matches: false });
globalThis.navigator ??= {};
globalThis.navigator.maxTouchPoints = 0;
const { collegaIngresso } = await import(
  pathToFileURL(path.join(process.env.CHRISTMAS_DAY_PAGE, 'ingresso.js')).href);

// The field xterm.js types into, and the terminal around it. The field is
// also the frame the page listens on, so that each event's target is the
// field, as it is in a browser.
function visit() {
  // (Its text set, the caret goes to its end, as a browser's field's does.)
  const field = new EventTarget();
  let text = '';
  Object.assign(field, { selectionEnd: 0, inputMode: '', setAttribute() {} });
  Object.defineProperty(field, 'value', {
    get: () => text,
    set: (value) => { text = value; field.selectionEnd = value.length; },
  });
  const handed = [];
  let own = () => {};
  const terminal = {
    textarea: field,
    // What the page hands on also comes back as the terminal's data, as
    // xterm.js fires onData for it.
    input: (data) => { handed.push(data); own(data); },
    onData: (listen) => { own = listen; },
    focus() {},
  };
  collegaIngresso(terminal, field, null);
  const send = (type, properties = {}) => {
    const event = new Event(type, { cancelable: true });
    Object.assign(event, properties);
    field.dispatchEvent(event);
    return event;
  };
  return {
    // The field's text becomes <value>, caret at its end, as a keyboard,
    // dictation or a suggestion leaves it.
    field(value) {
      field.value = value;
      send('input');
    },
    // The field's text changed, its input event still to come.
    fieldUnannounced(value) {
      field.value = value;
    },
    enter: () => send('keydown', { key: 'Enter' }),
    // Backspace, as a keyboard sends it or as a phone's keyboard asks for
    // it (beforeinput); unless the page takes it, the browser erases the
    // field's last character.
    backspace: () => {
      const key = send('keydown', { key: 'Backspace' });
      if (key.defaultPrevented) return;
      if (send('beforeinput', { inputType: 'deleteContentBackward' }).defaultPrevented) return;
      field.value = Array.from(field.value).slice(0, -1).join('');
      send('input');
    },
    // A paste, as a browser delivers it: unless the page takes it, the
    // browser puts its text in the field, at the caret (its end).
    paste: (text) => {
      if (send('paste', { clipboardData: { getData: () => text } }).defaultPrevented) return;
      field.value += text;
      send('input');
    },
    // A key of xterm.js's own (a Tab, say), handed to the terminal by it.
    terminalKey: (data) => { handed.push(data); own(data); },
    composition: (type) => send(type),
    blur: () => send('blur'),
    get value() { return field.value; },
    // The lines the program reads, and the line being typed.
    read() {
      const lines = [];
      let line = [];
      for (const character of Array.from(handed.join(''))) {
        if (character === '\x7f') line.pop();
        else if (character === '\r') { lines.push(line.join('')); line = []; } else line.push(character);
      }
      return { lines, typing: line.join('') };
    },
  };
}

const cases = [
  ['digits typed one at a time, then Enter', (v) => {
    v.field('2'); v.field('20'); v.enter();
  }, ['20'], ''],
  ['autocorrect rewrites the end of the line', (v) => {
    v.field('21'); v.field('20'); v.enter();
  }, ['20'], ''],
  ['lines that follow text already typed (a paste of two lines after a digit)', (v) => {
    v.field('1'); v.field('19\n25\n'); v.enter();
  }, ['19', '25', ''], ''],
  ['a new line that shares its start with the one before', (v) => {
    v.field('20'); v.enter(); v.field('2'); v.field('25'); v.enter();
  }, ['20', '25'], ''],
  ['a paste after a digit, whose second line starts as the first did', (v) => {
    v.field('1'); v.field('19\n15\n');
  }, ['19', '15'], ''],
  ['Backspace in the field, then a digit', (v) => {
    v.field('21'); v.backspace(); v.field('20'); v.enter();
  }, ['20'], ''],
  ['digits of other scripts, read as the digits they stand for', (v) => {
    v.field('２'); v.field('２٠'); v.enter(); v.field('२५'); v.enter();
  }, ['20', '25'], ''],
  ['an erase asked of an empty field while the terminal\'s line still holds something (after a key of the terminal\'s own)', (v) => {
    v.field('20'); v.terminalKey('\t'); v.backspace(); v.backspace(); v.field('9'); v.enter();
  }, ['29'], ''],
  ['Enter arriving before the field\'s last change was handed on', (v) => {
    v.field('2'); v.fieldUnannounced('20'); v.enter();
  }, ['20'], ''],
  ['a composition\'s text as it changes, then Enter', (v) => {
    v.composition('compositionstart'); v.field('2'); v.field('20'); v.composition('compositionend');
    v.enter();
  }, ['20'], ''],
  ['Done on a phone (a blur) halfway through: typing goes on from the terminal\'s line', (v) => {
    v.field('2'); v.blur(); v.field('0'); v.enter();
  }, ['20'], ''],
  ['a paste after a digit: its whole lines sent, and the field left with the line it ends in', (v) => {
    v.field('1'); v.paste('9\n25\n1');
    assert.equal(v.value, '1');
  }, ['19', '25'], '1'],
  ['a line being typed, not yet sent', (v) => {
    v.field('1'); v.field('19'); v.field('1');
  }, [], '1'],
];

for (const [name, steps, lines, typing] of cases) {
  test(name, () => {
    const v = visit();
    steps(v);
    assert.deepEqual(v.read(), { lines, typing });
  });
}
