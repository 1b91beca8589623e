// The page's line logic (ingresso.js, as the page ships it), with no
// browser: a field and a terminal of our own, the events a browser sends
// for each way text arrives, and what the terminal is handed, read as a
// terminal's line discipline reads it (an erase takes the line's last
// character back, a kill the whole line, Enter ends the line). What the
// program reads must be what the field showed at each Enter. Then the keys:
// which the page keeps from xterm.js, which it leaves to the browser, and
// a touch screen's own keys.
// Environment: CHRISTMAS_DAY_PAGE (the page's folder).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { pageModule } from './screen.mjs';

// A desktop browser's: no finger, no touch screen, so no keys of the page's
// (a visit with a finger says so).
let finger = false;
globalThis.matchMedia = (query) => ({ matches: finger && query === '(pointer: coarse)' });
globalThis.navigator ??= {};
globalThis.navigator.maxTouchPoints = 0;
const { collegaIngresso } = await pageModule('ingresso.js');

// The field xterm.js types into, and the terminal around it. The field is
// also the frame the page listens on, so that each event's target is the
// field, as it is in a browser.
function visit({ keys = null } = {}) {
  // (Its text set, the caret goes to its end, as a browser's field's does.)
  const field = new EventTarget();
  let text = '';
  const focus = [];
  const attributes = {};
  Object.assign(field, {
    selectionEnd: 0,
    inputMode: '',
    setAttribute: (name, value) => { attributes[name] = value; },
    blur: () => focus.push('blur'),
  });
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
    // (Handed on as typed by the visitor: xterm.js then shows the end of
    // its history, where the line is.)
    input: (data, typed) => { assert.equal(typed, true); handed.push(data); own(data); },
    onData: (listen) => { own = listen; },
    focus: () => focus.push('focus'),
  };
  collegaIngresso(terminal, field, keys);
  const send = (type, properties = {}) => {
    const event = new Event(type, { cancelable: true });
    Object.assign(event, { getModifierState: () => false }, properties);
    field.dispatchEvent(event);
    return event;
  };
  return {
    // A key pressed in the field: whether xterm.js, whose own listener is
    // the field's, was kept from it, and whether the browser was.
    key(key, properties = {}) {
      const event = send('keydown', { key, ...properties });
      return { toTerminal: !event.cancelBubble, toBrowser: !event.defaultPrevented };
    },
    handed,
    focus,
    attributes,
    get inputMode() { return field.inputMode; },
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
    // A phone keyboard's Backspace: a key with code 229, then the edit it
    // asks for (beforeinput); unless the page takes it, the browser erases.
    phoneBackspace: () => {
      send('keydown', { key: 'Unidentified', keyCode: 229 });
      if (send('beforeinput', { inputType: 'deleteContentBackward' }).defaultPrevented) return;
      field.value = Array.from(field.value).slice(0, -1).join('');
      send('input');
    },
    // An event whose target is not the field (the page's own keys, say).
    foreign: (type, properties = {}) => {
      const event = new Event(type, { cancelable: true });
      Object.assign(event, properties);
      Object.defineProperty(event, 'target', { value: {} });
      field.dispatchEvent(event);
      return event;
    },
    raw: send,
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
      const pasted = send('paste', { clipboardData: { getData: (type) => (type === 'text/plain' ? text : '') } });
      assert.equal(pasted.defaultPrevented, text !== '', 'a paste of text is the page\'s');
      if (pasted.defaultPrevented) return;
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
        else if (character === '\x15') line = [];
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
    v.field('20'); v.terminalKey('\x01'); assert.equal(v.value, '');
    v.backspace(); v.backspace(); v.field('9'); v.enter();
  }, ['29'], ''],
  ['a phone\'s erase of an empty field, which comes with no key of its own but its edit, after a key of the terminal\'s own', (v) => {
    v.field('20'); v.enter(); v.field('2'); v.terminalKey('\x01'); v.phoneBackspace(); v.field('3'); v.enter();
  }, ['20', '23'], ''],
  ['a composition ended with no Enter keeps its word in the field, and the line goes on from it', (v) => {
    v.composition('compositionstart'); v.field('2'); v.composition('compositionend');
    assert.equal(v.value, '2'); v.field('20'); v.enter();
  }, ['20'], ''],
  ['after Enter during a composition, the next composition keeps its word', (v) => {
    v.composition('compositionstart'); v.field('20'); v.enter(); v.composition('compositionend');
    v.composition('compositionstart'); v.field('2'); v.composition('compositionend');
    assert.equal(v.value, '2'); v.field('25'); v.enter();
  }, ['20', '25'], ''],
  ['Enter during a composition, whose word the input method then commits: sent once', (v) => {
    v.composition('compositionstart'); v.field('20'); v.enter(); v.field('20');
    v.composition('compositionend'); assert.equal(v.value, '');
  }, ['20'], ''],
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
  ['Escape empties the line being typed, as the Windows console does', (v) => {
    v.field('9'); v.key('Escape'); assert.equal(v.value, ''); v.field('20'); v.enter();
  }, ['20'], ''],
  ['Tab, Shift+Tab and the keys a console makes no character of leave the line as it is', (v) => {
    v.field('2');
    for (const [key, shiftKey] of [['Tab', false], ['Tab', true], ['F1', false], ['Insert', false],
      ['PageUp', false], ['PageDown', false], ['ArrowLeft', true]]) {
      v.key(key, { shiftKey });
    }
    v.field('20'); v.enter();
  }, ['20'], ''],
];

for (const [name, steps, lines, typing] of cases) {
  test(name, () => {
    const v = visit();
    steps(v);
    assert.deepEqual(v.read(), { lines, typing });
  });
}

test('the field asks a phone for its keypad of digits, Enter labelled as sending, and no AutoFill', () => {
  assert.deepEqual(visit().attributes, { inputmode: 'numeric', enterkeyhint: 'send', autocomplete: 'off' });
});

test('the line is handed on as a terminal takes an edit: an erase for each character that differs at the end, then the new ones, no more', () => {
  const v = visit();
  v.field('1');
  v.field('19');
  v.field('12');
  v.field('');
  v.field('5');
  assert.deepEqual(v.handed, ['1', '9', '\x7f2', '\x7f\x7f', '5']);
});

test('events that are not the field\'s (the page\'s own keys inside the frame, say) are left alone', () => {
  const v = visit();
  v.field('2');
  const enter = v.foreign('keydown', { key: 'Enter' });
  v.foreign('input');
  assert.equal(enter.defaultPrevented, false);
  assert.deepEqual(v.read(), { lines: [], typing: '2' });
});

test('an edit that is no erase of an empty field (text inserted, say) is left to the browser', () => {
  const v = visit();
  const edit = v.raw('beforeinput', { inputType: 'insertText' });
  v.field('2');
  const erase = v.raw('beforeinput', { inputType: 'deleteContentBackward' });
  assert.equal(edit.defaultPrevented, false);
  assert.equal(erase.defaultPrevented, false, 'an erase in the field is the field\'s');
  assert.deepEqual(v.handed, ['2']);
});

test('a paste of no text (a picture, say) is left to the browser', () => {
  const v = visit();
  v.paste('');
  assert.deepEqual(v.handed, []);
});

test('keys: text comes as input, never through keypress or a composition\'s events, which xterm.js would also hand on', () => {
  const v = visit();
  for (const type of ['keypress', 'compositionstart', 'compositionupdate', 'compositionend']) {
    assert.equal(v.raw(type).cancelBubble, true, type);
  }
  assert.deepEqual(v.handed, []);
});

test('keys: Backspace on an empty field is taken, and erases in the terminal\'s line', () => {
  const v = visit();
  assert.deepEqual(v.key('Backspace'), { toTerminal: false, toBrowser: false });
  assert.deepEqual(v.handed, ['\x7f']);
  v.field('2');
  assert.deepEqual(v.key('Backspace'), { toTerminal: false, toBrowser: true }, 'the field\'s own erase');
});

// Each key: kept from xterm.js (which would hand the program an escape
// sequence, or put a tab in the line) or not, and left to the browser (which
// moves the focus, or does what a web page's key does) or not.
const keys = [
  ['Tab moves the focus on, as on any page', 'Tab', {}, { toTerminal: false, toBrowser: true }],
  ['Shift+Tab moves it back', 'Tab', { shiftKey: true }, { toTerminal: false, toBrowser: true }],
  ['a function key is the browser\'s', 'F5', {}, { toTerminal: false, toBrowser: true }],
  ['Insert', 'Insert', {}, { toTerminal: false, toBrowser: true }],
  ['Alt with a letter', 'x', { altKey: true }, { toTerminal: false, toBrowser: true }],
  ...['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', 'Home', 'End', 'Delete', 'PageUp', 'PageDown']
    .map((key) => [`${key} keeps the caret at the line's end`, key, {}, { toTerminal: false, toBrowser: false }]),
  ['an arrow with Control too', 'ArrowLeft', { ctrlKey: true }, { toTerminal: false, toBrowser: false }],
  ['Ctrl+Backspace, which would hand the program a ^H', 'Backspace', { ctrlKey: true },
    { toTerminal: false, toBrowser: false }],
  ['Escape, which the page turns into the kill character', 'Escape', {}, { toTerminal: false, toBrowser: false }],
  ['Enter, which the page hands on with the line', 'Enter', {}, { toTerminal: false, toBrowser: false }],
  ['a character, whose text comes as input', '7', {}, { toTerminal: false, toBrowser: true }],
  ['a character with AltGr', '@', { ctrlKey: true, altKey: true, getModifierState: (m) => m === 'AltGraph' },
    { toTerminal: false, toBrowser: true }],
  ['Ctrl-C, the terminal\'s', 'c', { ctrlKey: true }, { toTerminal: true, toBrowser: true }],
  ['Ctrl-D, the terminal\'s', 'd', { ctrlKey: true }, { toTerminal: true, toBrowser: true }],
  ['a dead key, a composition\'s start', 'Dead', {}, { toTerminal: true, toBrowser: true }],
  ['an input method\'s key', 'Process', {}, { toTerminal: true, toBrowser: true }],
  ['a key the browser cannot name', 'Unidentified', {}, { toTerminal: true, toBrowser: true }],
  ['a phone keyboard\'s key, whose text follows', 'Unidentified', { keyCode: 229 },
    { toTerminal: false, toBrowser: true }],
];
for (const [name, key, properties, expected] of keys) {
  test(`keys: ${name}`, () => {
    const v = visit();
    assert.deepEqual(v.key(key, properties), expected);
    if (expected.toTerminal) assert.deepEqual(v.handed, []);
  });
}

test('keys: Escape hands the terminal the kill character and nothing else, whatever the field held', () => {
  const v = visit();
  v.field('12');
  v.handed.length = 0;
  v.key('Escape');
  assert.deepEqual(v.handed, ['\x15']);
  assert.equal(v.value, '');
});

// A touch screen's own keys: Invio and the full keyboard, in a bar kept at
// the foot of the visual viewport.
function withKeys({ touchScreen = false, viewportApi = true } = {}) {
  const make = () => Object.assign(new EventTarget(), { style: {} });
  const bar = make();
  const enter = make();
  const keyboard = make();
  keyboard.ariaPressed = 'false';
  Object.assign(bar, {
    hidden: true,
    querySelector: (selector) => ({ '#invio': enter, '#tastiera': keyboard })[selector],
  });
  const viewport = Object.assign(new EventTarget(), { offsetLeft: 0, offsetTop: 0, width: 360, height: 700 });
  const page = new EventTarget();
  globalThis.window = globalThis;
  globalThis.visualViewport = viewportApi ? viewport : undefined;
  globalThis.innerWidth = 360;
  globalThis.innerHeight = 740;
  globalThis.addEventListener = (...listen) => page.addEventListener(...listen);
  const classes = [];
  globalThis.document = { body: { classList: { add: (name) => classes.push(name) } } };
  finger = !touchScreen;
  navigator.maxTouchPoints = touchScreen ? 5 : 0;
  try {
    return { v: visit({ keys: bar }), bar, enter, keyboard, viewport, classes, page };
  } finally {
    finger = false;
    navigator.maxTouchPoints = 0;
  }
}
const click = (target) => target.dispatchEvent(new Event('click'));

test('touch keys: shown where the pointer is a finger, at the foot of the visual viewport, and following it', () => {
  const { bar, viewport, classes } = withKeys();
  assert.equal(bar.hidden, false);
  assert.deepEqual(classes, ['con-tasti']);
  assert.equal(bar.style.width, '360px');
  assert.equal(bar.style.transform, 'translate(0px,700px) translateY(-100%)');
  Object.assign(viewport, { offsetTop: 120, height: 380, width: 180, offsetLeft: 30 });
  viewport.dispatchEvent(new Event('scroll'));
  assert.equal(bar.style.transform, 'translate(30px,500px) translateY(-100%)');
  assert.equal(bar.style.width, '180px');
  Object.assign(viewport, { height: 300 });
  viewport.dispatchEvent(new Event('resize'));
  assert.equal(bar.style.transform, 'translate(30px,420px) translateY(-100%)');
});

test('touch keys: a tap keeps the focus where it is, and Invio hands on the line the field shows', () => {
  const { v, bar, enter } = withKeys();
  for (const type of ['pointerdown', 'mousedown']) {
    const press = new Event(type, { cancelable: true });
    bar.dispatchEvent(press);
    assert.ok(press.defaultPrevented, `${type} takes the focus`);
  }
  v.field('2');
  v.field('20');
  click(enter);
  assert.deepEqual(v.read(), { lines: ['20'], typing: '' });
  assert.equal(v.value, '');
  assert.deepEqual(v.focus, ['focus']);
});

test('touch keys: the full keyboard, asked for and given back, is pressed and the field\'s keypad follows, the keyboard changed by a new focus', () => {
  const { v, keyboard } = withKeys();
  click(keyboard);
  assert.equal(keyboard.ariaPressed, 'true');
  assert.equal(v.inputMode, 'text');
  assert.deepEqual(v.focus, ['blur', 'focus']);
  click(keyboard);
  assert.equal(keyboard.ariaPressed, 'false');
  assert.equal(v.inputMode, 'numeric');
  assert.deepEqual(v.focus, ['blur', 'focus', 'blur', 'focus']);
});

test('touch keys: on a touch screen with a mouse (a laptop\'s), and without the visual viewport\'s API, at the window\'s foot', () => {
  const { bar, page } = withKeys({ touchScreen: true, viewportApi: false });
  assert.equal(bar.hidden, false);
  assert.equal(bar.style.transform, 'translate(0px,740px) translateY(-100%)');
  globalThis.innerHeight = 500;
  page.dispatchEvent(new Event('resize'));
  assert.equal(bar.style.transform, 'translate(0px,500px) translateY(-100%)');
});
