// The page's console, and the page's entry: an 80×25 terminal (xterm.js)
// with a pseudo-terminal (xterm-pty) between it and the program, which runs
// as WebAssembly. Each run is a fresh program, as each console window is on
// Windows; when it ends, a key or the button starts the next. The terminal's
// frame declares where the run is, in data-stato: "in-corso", then
// "terminato", "interrotto" (Ctrl-C at a question) or "errore". The rest of
// the page has a module for each of its jobs: the terminal's input
// (ingresso.js), its size (dimensioni.js), what a screen reader is told
// (annunci.js), the page's scrolling (scorrimento.js), the layout of the
// program's long lines on a narrow terminal (impaginazione.js), the
// program's compile (programma.js) and the service worker (lavoratore.js).

import { Terminal } from './xterm.mjs';
import { openpty } from './xterm-pty.mjs';
import avviaProgramma from './christmas_day.js';
import { programmaCompilato } from './programma.js';
import { collegaIngresso, conDito } from './ingresso.js';
import { famiglia, misura, seguiDimensioni } from './dimensioni.js';
import { collegaAnnunci } from './annunci.js';
import { collegaScorrimento } from './scorrimento.js';
import { impaginatore } from './impaginazione.js';
import { registraQuandoCaricata } from './lavoratore.js';

const contenitore = document.getElementById('terminale');
const stato = document.getElementById('stato');
const ricomincia = document.getElementById('ricomincia');

const messaggi = {
  terminato: 'Il programma è terminato. Premete un tasto o il pulsante per eseguirlo di nuovo.',
  interrotto: 'Il programma è stato interrotto con Ctrl+C. Premete un tasto o il pulsante per eseguirlo di nuovo.',
  errore: 'Il programma si è interrotto per un errore. Premete un tasto o il pulsante per riprovare.',
};

// What a screen reader calls the field that takes the keys, in the page's
// language.
Terminal.strings.promptLabel = 'Input del terminale';

const iniziale = misura(contenitore);
const terminale = new Terminal({
  cols: iniziale.larghe,
  rows: iniziale.alte,
  fontSize: iniziale.carattere,
  fontFamily: famiglia,
  cursorBlink: true,
  // A screen reader reads the page's own transcript of the dialogue, and is
  // told what the program writes in the page's own live region
  // (annunci.js): xterm.js's rows for it, re-made each time they are drawn,
  // would read as a list of rows and flood it.
  screenReaderMode: false,
  theme: { background: '#0c0c0c', foreground: '#e6e6e6' },
});
terminale.open(contenitore);
const rimpicciolisci = seguiDimensioni(terminale, contenitore);
const svuotaRiga = collegaIngresso(terminale, contenitore, document.getElementById('tasti'));
const annunci = collegaAnnunci(document.getElementById('annuncio'),
  document.getElementById('dialogo'));
const scorrimento = collegaScorrimento(terminale, contenitore);

// The bell rings before each error message: here the frame flashes.
terminale.onBell(() => {
  contenitore.classList.add('campanello');
  setTimeout(() => contenitore.classList.remove('campanello'), 150);
});

// With text selected, Ctrl-C copies it, as Windows Terminal does; else it is
// the terminal's Ctrl-C.
terminale.attachCustomKeyEventHandler((tasto) => {
  if (tasto.type === 'keydown' && tasto.ctrlKey && !tasto.altKey
      && tasto.key.toLowerCase() === 'c' && terminale.hasSelection()) {
    navigator.clipboard.writeText(terminale.getSelection()).catch(() => {});
    terminale.clearSelection();
    return false;
  }
  return true;
});

let inCorso = false;
let eseguito = false;
// What the visitor typed to start this run, which is its first input too:
// handed to the line discipline when the program first reads, so that it is
// echoed after the first question, as what is typed then is.
let primoInput = '';

async function esegui(primo = '') {
  inCorso = true;
  primoInput = primo;
  contenitore.dataset.stato = 'in-corso';
  ricomincia.hidden = true;
  stato.textContent = '';
  // The screen is new at once (the first run's is). The terminal parses
  // what is written to it after the write, so what the last run was still
  // writing may not be parsed yet: the same reset, written after it, wipes
  // it too.
  if (eseguito) {
    terminale.reset();
    terminale.write('\x1bc');
    rimpicciolisci();
  }
  eseguito = true;
  // The field holds the line being typed: the key that started this run, or
  // nothing.
  if (primo === '') {
    svuotaRiga();
  }
  annunci.ricomincia();
  scorrimento.ricomincia();
  // Where the pointer is a finger the field takes the focus in the
  // visitor's tap: an iPhone opens no keyboard for one given outside a tap,
  // nor maybe then.
  if (!conDito() || navigator.userActivation?.isActive) {
    terminale.focus();
  }
  const { master, slave } = openpty();
  terminale.loadAddon(master);
  // The program's terminal, its lines laid out for the terminal's width
  // (where the cursor is, the line discipline knows: it echoes what is
  // typed).
  const impaginazione = impaginatore(() => terminale.cols, () => slave.ldisc.column);
  const pty = {
    write: (byte) => slave.write(impaginazione.scrivi(byte)),
    read: (quanti) => {
      const letti = slave.read(quanti);
      annunci.letti(letti);
      return letti;
    },
    get readable() { return slave.readable; },
    onReadable: (ascolta) => slave.onReadable(ascolta),
    onSignal: (ascolta) => slave.onSignal(ascolta),
    ioctl: (...richiesta) => slave.ioctl(...richiesta),
  };
  const legge = () => {
    slave.write(impaginazione.svuota());
    annunci.legge();
    if (primoInput !== '') {
      master.ldisc.writeFromLower(primoInput);
      primoInput = '';
    }
  };
  const esito = await programmaCompilato().then((modulo) => new Promise((fine) => {
    avviaProgramma({
      pty,
      // At once, so that the first lines are written before the next
      // frame; in the background where a browser refuses that.
      instantiateWasm: (importazioni, pronta) => {
        let istanza;
        try {
          istanza = new WebAssembly.Instance(modulo, importazioni);
        } catch (errore) {
          if (!(errore instanceof RangeError)) {
            throw errore;
          }
          WebAssembly.instantiate(modulo, importazioni).then(
            (asincrona) => pronta(asincrona, modulo), () => fine('errore'));
          return {};
        }
        pronta(istanza, modulo);
        return {};
      },
      onExit: () => {
        slave.write(impaginazione.svuota());
        fine('terminato');
      },
      onInterrupt: () => fine('interrotto'),
      onAbort: () => fine('errore'),
      onOutput: annunci.scritti,
      onRead: legge,
    }).catch(() => fine('errore'));
  }), () => 'errore');
  master.dispose();
  // The line the field held was the run's.
  svuotaRiga();
  inCorso = false;
  contenitore.dataset.stato = esito;
  stato.textContent = messaggi[esito];
  annunci.termina(messaggi[esito]);
  ricomincia.hidden = false;
  // Where the dialogue filled the screen (a phone), the end of the run is
  // seen: the status and the button, above the page's keys.
  ricomincia.scrollIntoView({ block: 'nearest', inline: 'nearest' });
}

// What the visitor types: once a run is over, any key starts the next, and
// is its first input (a control key, Ctrl-C say, only starts it).
terminale.onData((dati) => {
  annunci.svuota();
  scorrimento.digitati(dati);
  if (!inCorso) {
    esegui(/[\0-\x0c\x0e-\x1f]/.test(dati) ? '' : dati);
  }
});
ricomincia.addEventListener('click', () => {
  if (!inCorso) {
    esegui();
  }
});

esegui();

registraQuandoCaricata();
