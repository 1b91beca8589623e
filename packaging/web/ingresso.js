// The terminal's input, owned by the page. Text reaches a page in many ways:
// keys; a phone's keyboard, which sends a key whose code is 229 and its
// text later, in the same task or in another; text with no key at all
// (dictation, voice control, a phone's suggestion bar); a composition that
// autocorrect rewrites after it was typed. Whatever the way, the field that
// takes it (xterm.js's own, which a tap focuses) holds the line being typed,
// and at each change the terminal is handed what turns the line it has into
// the field's: an erase for each character that differs at the end, then
// the new ones, as a terminal's line discipline takes them. So what the
// program reads at Enter is what the field shows. The keyboard is a web
// page's: Tab and Shift+Tab move the focus on, as everywhere; a key that a
// console's line editing makes no character of (the function keys, Insert,
// Page Up...) is the browser's, and never reaches the program as a
// terminal's escape sequence; Escape empties the line being typed, as the
// Windows console does. Ctrl-C and the other control keys stay the
// terminal's. On a touch screen the page adds the keys a phone's keypad may
// lack.

const cancella = '\x7f';
const invio = '\r';
// The line discipline's kill character (VKILL, Ctrl-U): the whole line
// being typed erased.
const cancellaRiga = '\x15';
// Keys that would move the field's caret: a line being typed is edited at
// its end, as a terminal's is.
const spostamenti = new Set(['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown',
  'Home', 'End', 'Delete', 'PageUp', 'PageDown']);
// Keys that are no text and name no key of their own (a composition's, an
// input method's): theirs is the text that follows, if any.
const diComposizione = new Set(['Dead', 'Process', 'Unidentified']);

// A digit of any script (full-width, Arabic-Indic...) is read as the ASCII
// one: Unicode puts a script's digits in runs of 0 to 9, and runs that
// touch touch whole, so a digit is its distance from where its digits
// start, modulo ten.
const cifra = /\p{Nd}/u;
const cifreAscii = (testo) => testo.replace(/(?![0-9])\p{Nd}/gu, (altra) => {
  let inizio = altra.codePointAt(0);
  while (cifra.test(String.fromCodePoint(inizio - 1))) inizio -= 1;
  return String((altra.codePointAt(0) - inizio) % 10);
});

// What turns the line `da` into `a`: erases, then characters.
function modifica(da, a) {
  const prima = Array.from(da);
  const dopo = Array.from(a);
  let uguali = 0;
  while (uguali < prima.length && uguali < dopo.length && prima[uguali] === dopo[uguali]) {
    uguali += 1;
  }
  return cancella.repeat(prima.length - uguali) + dopo.slice(uguali).join('');
}

// Where the visitor's pointer is a finger (not a laptop's mouse beside its
// touch screen).
export const conDito = () => matchMedia('(pointer: coarse)').matches;

// Takes over the input of `terminale` (opened in `cornice`), with the keys
// `tasti` on a touch screen; gives the function that empties the line.
export function collegaIngresso(terminale, cornice, tasti) {
  const campo = terminale.textarea;
  // A phone shows its keypad of digits, Enter (where it has one) labelled
  // as sending, and no AutoFill.
  campo.setAttribute('inputmode', 'numeric');
  campo.setAttribute('enterkeyhint', 'send');
  campo.setAttribute('autocomplete', 'off');

  let consegnato = '';
  // While the page hands the terminal what the field holds.
  let nostri = false;
  const consegna = (dati) => {
    if (dati === '') return;
    nostri = true;
    try {
      terminale.input(dati, true);
    } finally {
      nostri = false;
    }
  };

  // Hands the terminal the field's lines (or what it would hold): each
  // whole line with its Enter, then what is being typed of the next, which
  // the field keeps.
  function allinea(valore = campo.value) {
    const righe = valore.split(/\r\n|\r|\n/);
    const scrivendo = righe.pop();
    let dati = '';
    for (const riga of righe) {
      dati += modifica(consegnato, cifreAscii(riga)) + invio;
      consegnato = '';
    }
    const ultima = cifreAscii(scrivendo);
    dati += modifica(consegnato, ultima);
    consegnato = ultima;
    if (campo.value !== scrivendo) campo.value = scrivendo;
    consegna(dati);
  }

  // A composition under way (an input method's word, a phone's keyboard's)
  // is the keyboard's until it ends: the field is emptied then, and what
  // the composition still changes is not handed on.
  let componendo = false;
  let svuotaDopo = false;
  const svuota = () => {
    if (componendo) {
      svuotaDopo = true;
      consegnato = cifreAscii(campo.value);
      return;
    }
    consegnato = '';
    campo.value = '';
  };
  // Enter: the line the field shows, handed on.
  const invia = () => {
    allinea();
    consegna(invio);
    svuota();
  };
  // What xterm.js sends of its own (Ctrl-C, Tab...) is not in the field,
  // and the line it leaves is not the field's: the field starts afresh.
  terminale.onData(() => {
    if (!nostri) svuota();
  });

  const delCampo = (evento) => evento.target === campo;
  const ascolta = (tipo, gestisci) => cornice.addEventListener(tipo, (evento) => {
    if (delCampo(evento)) gestisci(evento);
  }, true);
  const semplice = (evento) => !evento.ctrlKey && !evento.altKey && !evento.metaKey;

  ascolta('keydown', (evento) => {
    if (evento.isComposing || evento.keyCode === 229) {
      // The text follows, as input, whenever it comes.
      evento.stopPropagation();
    } else if (evento.key === 'Enter' && semplice(evento)) {
      evento.preventDefault();
      evento.stopPropagation();
      invia();
    } else if (evento.key === 'Backspace' && semplice(evento)) {
      evento.stopPropagation();
      // With nothing in the field to erase (a key of xterm.js's own emptied
      // it, say), the erase goes to the terminal itself.
      if (campo.selectionEnd === 0) {
        evento.preventDefault();
        consegna(cancella);
      }
    } else if (spostamenti.has(evento.key) || (evento.key === 'Backspace' && !semplice(evento))) {
      evento.preventDefault();
      evento.stopPropagation();
    } else if (evento.key === 'Escape' && semplice(evento)) {
      evento.preventDefault();
      evento.stopPropagation();
      svuota();
      consegna(cancellaRiga);
    } else if (evento.key?.length === 1 && (semplice(evento) || evento.getModifierState('AltGraph'))) {
      evento.stopPropagation();
    } else if ((evento.key?.length > 1 && !diComposizione.has(evento.key))
        || (evento.altKey && !evento.ctrlKey)) {
      // Tab, a function key, Alt with a letter...: the browser's.
      evento.stopPropagation();
    }
  });
  // Text comes as input, never through these.
  ascolta('keypress', (evento) => evento.stopPropagation());
  ascolta('compositionstart', (evento) => {
    evento.stopPropagation();
    componendo = true;
  });
  ascolta('compositionupdate', (evento) => evento.stopPropagation());
  ascolta('compositionend', (evento) => {
    evento.stopPropagation();
    componendo = false;
    if (svuotaDopo) {
      svuotaDopo = false;
      svuota();
    }
  });
  ascolta('beforeinput', (evento) => {
    // An erase asked of an empty field: the terminal's line may still have
    // something to erase.
    if (evento.inputType === 'deleteContentBackward' && campo.selectionEnd === 0) {
      evento.preventDefault();
      consegna(cancella);
    }
  });
  // xterm.js empties the field on a blur (an iPhone's Done); the terminal
  // keeps the line, and typing goes on from there.
  ascolta('blur', svuota);
  ascolta('input', (evento) => {
    evento.stopPropagation();
    allinea();
  });
  // A paste is typing too, at the end of the line: handed on as if it were
  // in the field, which keeps only its last line, so that the browser does
  // not lay out a whole long paste in it first.
  ascolta('paste', (evento) => {
    evento.stopPropagation();
    const testo = evento.clipboardData?.getData('text/plain');
    if (testo) {
      evento.preventDefault();
      allinea(campo.value + testo);
    }
  });

  if (conDito() || navigator.maxTouchPoints > 0) collegaTasti(terminale, tasti, invia);
  return svuota;
}

// On a touch screen, the page's own keys: Invio, which an iPhone's keypad
// of digits lacks, and the full keyboard (with dictation) instead of the
// keypad, or back. A tap leaves the focus, and the keyboard, where it is.
// They follow the visual viewport, which an on-screen keyboard shrinks.
function collegaTasti(terminale, tasti, invia) {
  const campo = terminale.textarea;
  const tastiera = tasti.querySelector('#tastiera');
  for (const tipo of ['pointerdown', 'mousedown']) {
    tasti.addEventListener(tipo, (evento) => evento.preventDefault());
  }
  tasti.querySelector('#invio').addEventListener('click', () => {
    invia();
    terminale.focus();
  });
  tastiera.addEventListener('click', () => {
    const completa = tastiera.ariaPressed !== 'true';
    tastiera.ariaPressed = String(completa);
    campo.inputMode = completa ? 'text' : 'numeric';
    // An open keyboard changes only when the field is focused again.
    campo.blur();
    terminale.focus();
  });
  const vista = window.visualViewport;
  const colloca = () => {
    const { offsetLeft = 0, offsetTop = 0, width = innerWidth, height = innerHeight } = vista ?? {};
    tasti.style.width = `${width}px`;
    tasti.style.transform = `translate(${offsetLeft}px,${offsetTop + height}px) translateY(-100%)`;
  };
  vista?.addEventListener('resize', colloca);
  vista?.addEventListener('scroll', colloca);
  addEventListener('resize', colloca);
  colloca();
  document.body.classList.add('con-tasti');
  tasti.hidden = false;
}
