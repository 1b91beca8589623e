// The page's console: an 80×25 terminal (xterm.js) with a pseudo-terminal
// (xterm-pty) between it and the program, which runs as WebAssembly. Each
// run is a fresh program, as each console window is on Windows; when it
// ends, a key or the button starts the next. The terminal's frame declares
// where the run is, in data-stato: "in-corso", then "terminato",
// "interrotto" (Ctrl-C at a question) or "errore".

import { Terminal } from './xterm.mjs';
import { openpty } from './xterm-pty.mjs';
import avviaProgramma from './christmas_day.js';

const colonne = 80;
const righe = 25;
const caratterePredefinito = 16;
// Smaller than this, a phone's screen is hard to read: the frame pans
// sideways instead, and the program's lines stay whole.
const carattereMinimo = 12;

const contenitore = document.getElementById('terminale');
const stato = document.getElementById('stato');
const ricomincia = document.getElementById('ricomincia');

const messaggi = {
  terminato: 'Il programma è terminato. Premete un tasto o il pulsante per eseguirlo di nuovo.',
  interrotto: 'Il programma è stato interrotto con Ctrl+C. Premete un tasto o il pulsante per eseguirlo di nuovo.',
  errore: 'Il programma si è interrotto per un errore. Premete un tasto o il pulsante per riprovare.',
};

// The program, fetched and compiled once for the page: every run starts
// from it, also with the network gone.
const programma = WebAssembly.compileStreaming(fetch('christmas_day.wasm'));

const terminale = new Terminal({
  cols: colonne,
  rows: righe,
  fontSize: caratterePredefinito,
  fontFamily: 'ui-monospace, "DejaVu Sans Mono", Menlo, Consolas, monospace',
  cursorBlink: true,
  // Read aloud as the Windows console is.
  screenReaderMode: true,
  theme: { background: '#0c0c0c', foreground: '#e6e6e6' },
});
terminale.open(contenitore);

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

// The 80 columns stay 80 on a narrow screen: the characters get smaller, down
// to a size still easy to read, and past that the frame pans.
function adattaLarghezza() {
  const disponibile = document.body.clientWidth - 16;
  terminale.options.fontSize = caratterePredefinito;
  const larghezza = contenitore.querySelector('.xterm-screen').offsetWidth;
  if (larghezza > disponibile) {
    terminale.options.fontSize = Math.max(carattereMinimo,
      Math.floor((caratterePredefinito * disponibile) / larghezza));
  }
}
adattaLarghezza();
window.addEventListener('resize', adattaLarghezza);

// Where the frame pans, it follows the cursor, so that what is typed shows.
terminale.onCursorMove(() => {
  const cella = contenitore.querySelector('.xterm-screen').offsetWidth / colonne;
  const x = terminale.buffer.active.cursorX * cella;
  if (x < contenitore.scrollLeft || x + cella > contenitore.scrollLeft + contenitore.clientWidth) {
    contenitore.scrollLeft = Math.max(0, x + cella - contenitore.clientWidth / 2);
  }
});

let inCorso = false;

async function esegui() {
  inCorso = true;
  contenitore.dataset.stato = 'in-corso';
  ricomincia.hidden = true;
  stato.textContent = '';
  terminale.reset();
  terminale.focus();
  const { master, slave } = openpty();
  terminale.loadAddon(master);
  const esito = await programma.then((modulo) => new Promise((fine) => {
    avviaProgramma({
      pty: slave,
      instantiateWasm: (importazioni, pronta) => {
        WebAssembly.instantiate(modulo, importazioni).then(
          (istanza) => pronta(istanza, modulo), () => fine('errore'));
        return {};
      },
      onExit: () => fine('terminato'),
      onInterrupt: () => fine('interrotto'),
      onAbort: () => fine('errore'),
    }).catch(() => fine('errore'));
  }), () => 'errore');
  master.dispose();
  inCorso = false;
  contenitore.dataset.stato = esito;
  stato.textContent = messaggi[esito];
  ricomincia.hidden = false;
}

// Once a run is over, any key starts the next.
terminale.onData(() => {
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
// fetching the whole page does not slow the first question. A newer release
// it has fetched takes over once this page has all of its files (the
// program compiled), and serves from the next visit on.
async function registraLavoratore() {
  const registrazione = await navigator.serviceWorker.register('service_worker.js',
    { updateViaCache: 'none' });
  // Each visit looks for a newer release.
  registrazione.update().catch(() => {});
  await programma;
  const subentra = () => registrazione.waiting?.postMessage('subentra');
  subentra();
  registrazione.addEventListener('updatefound', () => {
    registrazione.installing?.addEventListener('statechange', subentra);
  });
}
if ('serviceWorker' in navigator) {
  window.addEventListener('load', () => {
    const quandoLibero = window.requestIdleCallback ?? ((fai) => setTimeout(fai, 0));
    quandoLibero(() => registraLavoratore().catch(() => {}));
  });
}
