// The page's console: an 80×25 terminal (xterm.js) with a pseudo-terminal
// (xterm-pty) between it and the program, which runs as WebAssembly. Each
// run is a fresh program, as each console window is on Windows; when it
// ends, a key or the button starts the next. The terminal's frame declares
// where the run is, in data-stato: "in-corso", then "terminato",
// "interrotto" (Ctrl-C at a question) or "errore"; and how many columns it
// has, in data-colonne.

import { Terminal } from './xterm.mjs';
import { openpty } from './xterm-pty.mjs';
import avviaProgramma from './christmas_day.js';
import { programmaCompilato, quandoCompilato } from './programma.js';
import { collegaIngresso, conDito } from './ingresso.js';

const colonne = 80;
const righe = 25;
const caratterePredefinito = 16;
// Smaller than this, a phone's screen is hard to read: the terminal has
// fewer columns instead, and wraps longer lines as a narrow console window
// does.
const carattereMinimo = 12;

const contenitore = document.getElementById('terminale');
const annuncio = document.getElementById('annuncio');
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

// The terminal as wide as the page leaves it, never wider: its 80 columns,
// the characters smaller on a narrower screen, down to a size still easy to
// read; past that, fewer columns, where the program's longer lines wrap as
// in a console window of that width, and every line is in view without
// panning. With fewer columns it has more rows, up to twice as many, to
// hold what 80 by 25 hold: the whole answer and the banner after it are
// on the screen at the pause, also on a phone zoomed to 200 %. Worked out
// as xterm.js works out its width (a cell is a "W" on a canvas), before
// the terminal is made at that size: nothing is drawn twice.
const famiglia = 'ui-monospace, "DejaVu Sans Mono", Menlo, Consolas, monospace';
const tela = document.createElement('canvas').getContext('2d');
function cella(carattere) {
  tela.font = `${carattere}px ${famiglia}`;
  return tela.measureText('W').width;
}
function misura() {
  const frame = getComputedStyle(contenitore);
  const disponibile = contenitore.parentElement.clientWidth
    - (contenitore.offsetWidth - contenitore.clientWidth)
    - parseFloat(frame.paddingLeft) - parseFloat(frame.paddingRight);
  const entra = (carattere) => Math.round(colonne * cella(carattere)) <= disponibile;
  let carattere = caratterePredefinito;
  while (carattere > carattereMinimo && !entra(carattere)) {
    carattere -= 1;
  }
  if (entra(carattere)) {
    return { carattere, larghe: colonne, alte: righe };
  }
  const larghe = Math.max(1, Math.floor(disponibile / cella(carattere)));
  return { carattere, larghe, alte: Math.min(2 * righe, Math.ceil((righe * colonne) / larghe)) };
}
const iniziale = misura();
contenitore.dataset.colonne = String(iniziale.larghe);

const terminale = new Terminal({
  cols: iniziale.larghe,
  rows: iniziale.alte,
  fontSize: iniziale.carattere,
  fontFamily: famiglia,
  cursorBlink: true,
  // Read aloud as the Windows console is.
  screenReaderMode: true,
  theme: { background: '#0c0c0c', foreground: '#e6e6e6' },
});
terminale.open(contenitore);
function adattaLarghezza() {
  const { carattere, larghe, alte } = misura();
  terminale.options.fontSize = carattere;
  terminale.resize(larghe, alte);
  contenitore.dataset.colonne = String(larghe);
}
window.addEventListener('resize', adattaLarghezza);
const svuotaRiga = collegaIngresso(terminale, contenitore, document.getElementById('tasti'));

// What a screen reader is told as the run goes: the program's own words,
// each line once and whole (complete at its line end, or when the program
// reads), so the answer is one sentence; never the echo of what was typed,
// nor the box's rows of asterisks. The terminal's own announcements
// (xterm.js's live region) would repeat the echo: they are silenced. A
// torrent of output (a long paste answered line by line) is not read line
// by line: the reader is told where to read it instead.
const righeDaLeggere = 20;
const troppoTesto =
  'Troppo testo da leggere ad alta voce: scorrete le righe del terminale per leggerlo';
const regioneDelTerminale = contenitore.querySelector('.live-region');
regioneDelTerminale?.removeAttribute('aria-live');
regioneDelTerminale?.setAttribute('aria-hidden', 'true');
const decodifica = new TextDecoder();
let rigaInCorso = '';
let righeAnnunciate = 0;
function annunciaRiga(riga) {
  const testo = riga.replace(/[\0-\x1f\x7f]/g, (c) => (c === '\t' ? ' ' : ''))
    .replace(/^\s*\*\s+(.*?)\s+\*\s*$/, '$1');
  if (righeAnnunciate > righeDaLeggere || /^[\s*]*$/.test(testo)) {
    return;
  }
  righeAnnunciate += 1;
  annuncio.append(righeAnnunciate > righeDaLeggere ? `${troppoTesto}\n` : `${testo}\n`);
}
function annuncia(scritti) {
  const righe = (rigaInCorso + decodifica.decode(Uint8Array.from(scritti), { stream: true }))
    .split('\n');
  rigaInCorso = righe.pop();
  righe.forEach(annunciaRiga);
}
function completaRiga() {
  annunciaRiga(rigaInCorso);
  rigaInCorso = '';
}
function svuotaAnnuncio() {
  annuncio.textContent = '';
  righeAnnunciate = 0;
}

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


// Once the visitor has typed, the line being written stays in view, as
// the caret of a field does: on a small or zoomed screen the page scrolls
// with the dialogue, down to the pause, once a frame at most however much
// the program writes; where the screen cannot hold both, the first row of
// the answer to the visitor's last line comes before the caret's. (Before,
// the page stays where the visitor put it: at the top, with what the page
// is for.)
let seguiCursore = false;
let inVista = false;
let rigaRisposta = 0;
function segui() {
  if (seguiCursore && !inVista) {
    inVista = true;
    requestAnimationFrame(() => {
      inVista = false;
      const schermata = terminale.buffer.active;
      const righe = contenitore.querySelectorAll('.xterm-rows > div');
      righe[schermata.cursorY]?.scrollIntoView({ block: 'nearest', inline: 'nearest' });
      const prima = righe[rigaRisposta - schermata.viewportY];
      if (prima && prima.getBoundingClientRect().top < (window.visualViewport?.offsetTop ?? 0)) {
        prima.scrollIntoView({ block: 'start', inline: 'nearest' });
      }
    });
  }
}
terminale.onWriteParsed(segui);
// So too when a keyboard opens while the visitor types.
(window.visualViewport ?? window).addEventListener('resize', () => {
  if (document.activeElement === terminale.textarea) segui();
});

const schermo = () => contenitore.querySelector('.xterm-screen');

// A finger drawn over the terminal scrolls its history while there is
// some that way, and then the page, as in a phone's own terminal.
let dito = null;
contenitore.addEventListener('touchstart', (tocco) => {
  dito = tocco.touches.length === 1 ? tocco.touches[0].clientY : null;
}, { passive: true });
contenitore.addEventListener('touchmove', (tocco) => {
  if (dito === null || tocco.touches.length !== 1) {
    return;
  }
  const storia = terminale.buffer.active;
  const spostamento = dito - tocco.touches[0].clientY;
  const possibili = spostamento < 0 ? -storia.viewportY : storia.baseY - storia.viewportY;
  if (spostamento === 0) {
    return;
  }
  if (Math.sign(possibili) !== Math.sign(spostamento)) {
    // Nothing more of the history that way: the page scrolls.
    dito = null;
    return;
  }
  tocco.preventDefault();
  const riga = schermo().offsetHeight / terminale.rows;
  const scorse = Math.trunc(spostamento / riga);
  if (scorse !== 0) {
    const date = spostamento < 0 ? Math.max(scorse, possibili) : Math.min(scorse, possibili);
    terminale.scrollLines(date);
    dito -= date * riga;
  }
}, { passive: false });

let inCorso = false;
let eseguito = false;

async function esegui() {
  inCorso = true;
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
  }
  eseguito = true;
  svuotaRiga();
  decodifica.decode();
  rigaInCorso = '';
  svuotaAnnuncio();
  seguiCursore = false;
  // Where the pointer is a finger the field takes the focus in the
  // visitor's tap: an iPhone opens no keyboard for one given outside a tap,
  // nor maybe then.
  if (!conDito() || navigator.userActivation?.isActive) {
    terminale.focus();
  }
  const { master, slave } = openpty();
  terminale.loadAddon(master);
  const esito = await programmaCompilato().then((modulo) => new Promise((fine) => {
    avviaProgramma({
      pty: slave,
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
      onExit: () => fine('terminato'),
      onInterrupt: () => fine('interrotto'),
      onAbort: () => fine('errore'),
      onOutput: annuncia,
      onRead: completaRiga,
    }).catch(() => fine('errore'));
  }), () => 'errore');
  master.dispose();
  inCorso = false;
  contenitore.dataset.stato = esito;
  stato.textContent = messaggi[esito];
  ricomincia.hidden = false;
}

// What the visitor types: once a run is over, any key starts the next.
terminale.onData((dati) => {
  svuotaAnnuncio();
  seguiCursore = true;
  const schermata = terminale.buffer.active;
  rigaRisposta = schermata.baseY + schermata.cursorY + (dati.endsWith('\r') ? 1 : 0);
  if (!inCorso) {
    esegui();
  }
});
ricomincia.addEventListener('click', () => {
  if (!inCorso) {
    esegui();
  }
});

esegui();

// Offline after the first visit: the service worker keeps the page. It is
// registered once the page has loaded and the browser is idle, so that its
// fetching the whole page does not slow the first question. A newer release,
// found at any moment (before this page listened, while the program
// compiles, or later), is asked to take over once this page has all it
// needs (the program compiled): this page goes on with its own release's
// files, and the next visit gets the new one (service_worker.js).
async function registraLavoratore() {
  const registrazione = await navigator.serviceWorker.register('service_worker.js',
    { updateViaCache: 'none' });
  let pronto = false;
  const subentra = () => {
    if (pronto) {
      registrazione.waiting?.postMessage('subentra');
    }
  };
  const segui = (lavoratore) => lavoratore?.addEventListener('statechange', subentra);
  segui(registrazione.installing);
  registrazione.addEventListener('updatefound', () => segui(registrazione.installing));
  // Once the page has all it needs (the program compiled), a newer release
  // waiting may take over.
  quandoCompilato(() => {
    pronto = true;
    subentra();
  });
  // The page this one replaced is gone: its release may be too. This page
  // says which release it is of, by the tag it was loaded with.
  navigator.serviceWorker.controller?.postMessage({ sgombra: new URL(import.meta.url).search.slice(1) });
  // Each visit looks for a newer release.
  registrazione.update().catch(() => {});
}
if ('serviceWorker' in navigator) {
  window.addEventListener('load', () => {
    const quandoLibero = window.requestIdleCallback ?? ((fai) => setTimeout(fai, 0));
    quandoLibero(() => registraLavoratore().catch(() => {}));
  });
}
