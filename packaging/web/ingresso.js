// The terminal's input, owned by the page. Text reaches a page in many ways:
// keys; a phone's keyboard, which sends a key whose code is 229 and its
// text later, in the same task or in another; text with no key at all
// (dictation, voice control, a phone's suggestion bar); a composition that
// autocorrect rewrites after it was typed. Whatever the way, the field that
// takes it (xterm.js's own, which a tap focuses) holds the line being typed,
// and at each change the terminal is handed what turns the line it has into
// the field's: an erase for each character that differs at the end, then
// the new ones, as a terminal's line discipline takes them. So what the
// program reads at Enter is what the field shows. The keys that are not
// text (Ctrl-C, Tab, Escape, Page Up...) stay xterm.js's.

const erase = '\x7f';
const enter = '\r';
// Keys that would move the field's caret: a line being typed is edited at
// its end, as a terminal's is.
const movements = new Set(['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown',
  'Home', 'End', 'Delete']);

// What turns `from` into `to` on a line: erases, then characters.
function edit(from, to) {
  const before = Array.from(from);
  const after = Array.from(to);
  let same = 0;
  while (same < before.length && same < after.length && before[same] === after[same]) {
    same += 1;
  }
  return erase.repeat(before.length - same) + after.slice(same).join('');
}

// Takes over the input of `terminale` (opened in `frame`); gives the
// function that empties the line, for a new run.
export function collegaIngresso(terminale, frame) {
  const field = terminale.textarea;
  // A phone shows its keypad of digits, with Enter as the key that sends.
  field.setAttribute('inputmode', 'numeric');
  field.setAttribute('enterkeyhint', 'send');

  let handed = '';
  let ours = false;
  const hand = (data) => {
    if (data === '') return;
    ours = true;
    try {
      terminale.input(data, true);
    } finally {
      ours = false;
    }
  };

  // Hands the terminal the field's lines: each whole line with its Enter,
  // then what is being typed of the next, which the field keeps.
  function follow() {
    const lines = field.value.split(/\r\n|\r|\n/);
    const typing = lines.pop();
    let data = '';
    for (const line of lines) {
      data += edit(handed, line) + enter;
      handed = '';
    }
    data += edit(handed, typing);
    handed = typing;
    if (lines.length > 0) field.value = typing;
    hand(data);
  }

  // A composition under way (an input method's word, a phone's keyboard's)
  // is the keyboard's until it ends: the field is emptied then, and what
  // the composition still changes is not handed on.
  let composing = false;
  let emptyWhenComposed = false;
  const empty = () => {
    if (composing) {
      emptyWhenComposed = true;
      handed = field.value;
      return;
    }
    handed = '';
    field.value = '';
  };
  // What xterm.js sends of its own (Ctrl-C, Tab...) is not in the field,
  // and the line it leaves is not the field's: the field starts afresh.
  terminale.onData(() => {
    if (!ours) empty();
  });

  const mine = (event) => event.target === field;
  const on = (type, handle) => frame.addEventListener(type, (event) => {
    if (mine(event)) handle(event);
  }, true);
  const plain = (event) => !event.ctrlKey && !event.altKey && !event.metaKey;

  on('keydown', (event) => {
    if (event.isComposing || event.keyCode === 229) {
      // The text follows, as input, whenever it comes.
      event.stopPropagation();
    } else if (event.key === 'Enter' && plain(event)) {
      event.preventDefault();
      event.stopPropagation();
      follow();
      hand(enter);
      empty();
    } else if (event.key === 'Backspace' && plain(event)) {
      event.stopPropagation();
      // With nothing in the field to erase (the line was pasted, say), the
      // erase goes to the terminal itself.
      if (field.selectionEnd === 0) {
        event.preventDefault();
        hand(erase);
      }
    } else if (movements.has(event.key) && plain(event)) {
      event.preventDefault();
      event.stopPropagation();
    } else if (event.key.length === 1 && (plain(event) || event.getModifierState('AltGraph'))) {
      event.stopPropagation();
    }
  });
  // Text comes as input, never through these.
  on('keypress', (event) => event.stopPropagation());
  on('compositionstart', (event) => {
    event.stopPropagation();
    composing = true;
  });
  on('compositionupdate', (event) => event.stopPropagation());
  on('compositionend', (event) => {
    event.stopPropagation();
    composing = false;
    if (emptyWhenComposed) {
      emptyWhenComposed = false;
      empty();
    }
  });
  on('beforeinput', (event) => {
    // An erase asked of an empty field: the terminal's line may still have
    // something to erase.
    if (event.inputType === 'deleteContentBackward' && field.selectionEnd === 0) {
      event.preventDefault();
      hand(erase);
    }
  });
  on('input', (event) => {
    event.stopPropagation();
    follow();
  });
  // A paste is typing too: at the end of the line.
  on('paste', (event) => {
    event.preventDefault();
    event.stopPropagation();
    const text = event.clipboardData?.getData('text/plain') ?? '';
    field.setRangeText(text, field.value.length, field.value.length, 'end');
    follow();
  });

  return empty;
}
