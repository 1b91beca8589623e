// How the page scrolls with the terminal. Once the visitor has typed, the
// line being written stays in view, as the caret of a field does: on a small
// or zoomed screen the page scrolls with the dialogue, down to the pause,
// once a frame at most however much the program writes; where the screen
// cannot hold both, the first row of the answer to the visitor's last line
// comes before the caret's. (Before, the page stays where the visitor put
// it: at the top, with what the page is for.) And a finger drawn over the
// terminal scrolls its history while there is some that way, and then the
// page, as in a phone's own terminal. A finger put on the terminal takes
// the scrolling over: the page no longer follows the dialogue, not even by
// a step already asked for, until the visitor types again.

// Scrolls the page with `terminale`, opened in `contenitore`. Gives what
// the run tells it: the visitor typed `dati`, or a new run began.
export function collegaScorrimento(terminale, contenitore) {
  let seguiCursore = false;
  let inVista = false;
  let rigaRisposta = 0;
  function segui() {
    if (seguiCursore && !inVista) {
      inVista = true;
      requestAnimationFrame(() => {
        inVista = false;
        if (!seguiCursore) {
          return;
        }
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

  let dito = null;
  contenitore.addEventListener('touchstart', (tocco) => {
    dito = tocco.touches.length === 1 ? tocco.touches[0].clientY : null;
    seguiCursore = false;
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
    const riga = contenitore.querySelector('.xterm-screen').offsetHeight / terminale.rows;
    const scorse = Math.trunc(spostamento / riga);
    if (scorse !== 0) {
      const date = spostamento < 0 ? Math.max(scorse, possibili) : Math.min(scorse, possibili);
      terminale.scrollLines(date);
      dito -= date * riga;
    }
  }, { passive: false });

  return {
    digitati(dati) {
      seguiCursore = true;
      const schermata = terminale.buffer.active;
      rigaRisposta = schermata.baseY + schermata.cursorY + (dati.endsWith('\r') ? 1 : 0);
    },
    ricomincia() {
      seguiCursore = false;
    },
  };
}
