// The terminal's size: as wide as the page leaves it, never wider: its 80
// columns, the characters smaller on a narrower screen, down to a size still
// easy to read; past that, fewer columns, where the program's longer lines
// wrap as in a console window of that width, and every line is in view
// without panning. With fewer columns it has more rows, up to twice as many,
// to hold what 80 by 25 hold: the whole answer and the banner after it are
// on the screen at the pause, also on a phone zoomed to 200 %. Worked out as
// xterm.js works out its width (a cell is a "W" on a canvas), before the
// terminal is made at that size: nothing is drawn twice.

const colonne = 80;
const righe = 25;
const caratterePredefinito = 16;
// Smaller than this, a phone's screen is hard to read: the terminal has
// fewer columns instead, and wraps longer lines as a narrow console window
// does.
const carattereMinimo = 12;

export const famiglia = 'ui-monospace, "DejaVu Sans Mono", Menlo, Consolas, monospace';
const tela = document.createElement('canvas').getContext('2d');
function cella(carattere) {
  tela.font = `${carattere}px ${famiglia}`;
  return tela.measureText('W').width;
}

// The size of a terminal in `contenitore`: its characters' size, its columns
// and its rows. The frame says how many columns it has, in data-colonne.
export function misura(contenitore) {
  const frame = getComputedStyle(contenitore);
  const disponibile = contenitore.parentElement.clientWidth
    - (contenitore.offsetWidth - contenitore.clientWidth)
    - parseFloat(frame.paddingLeft) - parseFloat(frame.paddingRight);
  const entra = (carattere) => Math.round(colonne * cella(carattere)) <= disponibile;
  let carattere = caratterePredefinito;
  while (carattere > carattereMinimo && !entra(carattere)) {
    carattere -= 1;
  }
  let dimensioni = { carattere, larghe: colonne, alte: righe };
  if (!entra(carattere)) {
    const larghe = Math.max(1, Math.floor(disponibile / cella(carattere)));
    dimensioni = { carattere, larghe, alte: Math.min(2 * righe, Math.ceil((righe * colonne) / larghe)) };
  }
  contenitore.dataset.colonne = String(dimensioni.larghe);
  return dimensioni;
}

// Keeps `terminale`, opened in `contenitore`, to the page's width.
export function seguiLarghezza(terminale, contenitore) {
  window.addEventListener('resize', () => {
    const { carattere, larghe, alte } = misura(contenitore);
    terminale.options.fontSize = carattere;
    terminale.resize(larghe, alte);
  });
}
