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

const cancella = '\x7f';
const invio = '\r';
// Keys that would move the field's caret: a line being typed is edited at
// its end, as a terminal's is.
const spostamenti = new Set(['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown',
  'Home', 'End', 'Delete']);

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

// Takes over the input of `terminale` (opened in `cornice`); gives the
// function that empties the line, for a new run.
export function collegaIngresso(terminale, cornice) {
  const campo = terminale.textarea;
  // A phone shows its keypad of digits, with Enter as the key that sends.
  campo.setAttribute('inputmode', 'numeric');
  campo.setAttribute('enterkeyhint', 'send');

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
      dati += modifica(consegnato, riga) + invio;
      consegnato = '';
    }
    dati += modifica(consegnato, scrivendo);
    consegnato = scrivendo;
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
      consegnato = campo.value;
      return;
    }
    consegnato = '';
    campo.value = '';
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
      allinea();
      consegna(invio);
      svuota();
    } else if (evento.key === 'Backspace' && semplice(evento)) {
      evento.stopPropagation();
      // With nothing in the field to erase (a key of xterm.js's own emptied
      // it, say), the erase goes to the terminal itself.
      if (campo.selectionEnd === 0) {
        evento.preventDefault();
        consegna(cancella);
      }
    } else if (spostamenti.has(evento.key) && semplice(evento)) {
      evento.preventDefault();
      evento.stopPropagation();
    } else if (evento.key?.length === 1 && (semplice(evento) || evento.getModifierState('AltGraph'))) {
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
  ascolta('input', (evento) => {
    evento.stopPropagation();
    allinea();
  });
  // A paste is typing too, at the end of the line: the browser puts it in
  // the field, and the field's input follows. A paste that a script makes
  // has no such effect of its own: the page hands it on as if it were in
  // the field (which keeps only its last line, not the whole paste to lay
  // out).
  ascolta('paste', (evento) => {
    evento.stopPropagation();
    if (!evento.isTrusted) {
      allinea(campo.value + (evento.clipboardData?.getData('text/plain') ?? ''));
    }
  });

  return svuota;
}
