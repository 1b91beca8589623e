// The page's console: an 80×25 terminal (xterm.js) with a pseudo-terminal
// (xterm-pty) between it and the program, which runs as WebAssembly. Each
// run is a fresh program, as each console window is on Windows; when it
// ends, a key or the button starts the next.

import { Terminal } from './xterm.mjs';
import { openpty } from './xterm-pty.mjs';
import avviaProgramma from './christmas_day.js';

const colonne = 80;
const righe = 25;
const caratterePredefinito = 16;

const contenitore = document.getElementById('terminale');
const stato = document.getElementById('stato');
const ricomincia = document.getElementById('ricomincia');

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

// The 80 columns stay 80 on a narrow screen: the characters get smaller.
function adattaLarghezza() {
  const disponibile = document.body.clientWidth - 16;
  terminale.options.fontSize = caratterePredefinito;
  const larghezza = contenitore.querySelector('.xterm-screen').offsetWidth;
  if (larghezza > disponibile) {
    terminale.options.fontSize = Math.max(
      6, Math.floor((caratterePredefinito * disponibile) / larghezza));
  }
}
adattaLarghezza();
window.addEventListener('resize', adattaLarghezza);

let inCorso = false;

async function esegui() {
  inCorso = true;
  ricomincia.hidden = true;
  stato.textContent = '';
  terminale.reset();
  terminale.focus();
  const { master, slave } = openpty();
  terminale.loadAddon(master);
  const esito = await new Promise((fine) => {
    avviaProgramma({
      pty: slave,
      onExit: (codice) => fine(codice),
      onAbort: () => fine(null),
    }).catch(() => fine(null));
  });
  master.dispose();
  inCorso = false;
  stato.textContent = esito === null
    ? 'Il programma si è interrotto per un errore. Premete un tasto o il pulsante per riprovare.'
    : 'Il programma è terminato. Premete un tasto o il pulsante per eseguirlo di nuovo.';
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
