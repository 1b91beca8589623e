// The terminal's size: as wide as the page leaves it, never wider: its 80
// columns, the characters smaller on a narrower screen, down to a size still
// easy to read; past that, fewer columns, where the program's longer lines
// are laid out for that width (impaginazione.js) and every line is in view
// without panning. With 80 columns it has a console's 25 rows; with fewer,
// it is as tall as the dialogue so far needs, growing with it, up to what
// the window holds above the page's keys, so that a phone's screen is not
// mostly an empty terminal and the answer and the banner after it are in
// view at the pause. Worked out as xterm.js works out its width (a cell is a
// "W" on a canvas), before the terminal is made at that size: nothing is
// drawn twice.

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
// (The page's width is its body's: the page's text is as wide as the
// terminal, style.css, so the body is what it is fitted into.)
export function misura(contenitore) {
  const frame = getComputedStyle(contenitore);
  const pagina = getComputedStyle(document.body);
  const cornice = (contenitore.offsetWidth - contenitore.clientWidth)
    + parseFloat(frame.paddingLeft) + parseFloat(frame.paddingRight);
  const disponibile = document.body.clientWidth
    - parseFloat(pagina.paddingLeft) - parseFloat(pagina.paddingRight) - cornice;
  const entra = (carattere) => Math.round(colonne * cella(carattere)) <= disponibile;
  let carattere = caratterePredefinito;
  while (carattere > carattereMinimo && !entra(carattere)) {
    carattere -= 1;
  }
  let dimensioni = { carattere, larghe: colonne, alte: righe };
  if (!entra(carattere)) {
    const larghe = Math.max(1, Math.floor(disponibile / cella(carattere)));
    dimensioni = { carattere, larghe, alte: 1 };
  }
  contenitore.dataset.colonne = String(dimensioni.larghe);
  // The page's text as wide as the frame will be, set before it is drawn.
  document.body.style.setProperty('--colonna',
    `${Math.round(dimensioni.larghe * cella(carattere)) + cornice}px`);
  return dimensioni;
}

// The most rows a terminal in `contenitore` may have: those the window holds
// above the page's keys (if it has them), in its frame.
function righeMassime(terminale, contenitore) {
  const schermo = contenitore.querySelector('.xterm-screen');
  const riga = schermo.offsetHeight / terminale.rows;
  const frame = getComputedStyle(contenitore);
  const cornice = contenitore.offsetHeight - contenitore.clientHeight
    + parseFloat(frame.paddingTop) + parseFloat(frame.paddingBottom);
  const tasti = document.getElementById('tasti');
  const sotto = tasti && !tasti.hidden ? tasti.offsetHeight : 0;
  return Math.max(1, Math.floor((window.innerHeight - sotto - cornice) / riga));
}

// Keeps `terminale`, opened in `contenitore`, to the page's width (also when
// a scroll bar takes some of it), and, with fewer than 80 columns, as tall
// as what it shows: grown as rows scroll off its top, up to what the window
// holds. The page's text is kept as wide as the terminal (--colonna, on the
// body). Gives the function that makes it small again, for a new screen.
export function seguiDimensioni(terminale, contenitore) {
  const stretto = () => terminale.cols < colonne;
  const cresci = () => {
    const schermata = terminale.buffer.active;
    const servono = schermata.baseY + schermata.cursorY + 1;
    if (stretto() && servono > terminale.rows) {
      const alte = Math.min(servono, righeMassime(terminale, contenitore));
      if (alte > terminale.rows) terminale.resize(terminale.cols, alte);
    }
  };
  terminale.onWriteParsed(cresci);
  const adatta = () => {
    const { carattere, larghe, alte } = misura(contenitore);
    terminale.options.fontSize = carattere;
    terminale.resize(larghe, larghe < colonne
      ? Math.min(Math.max(terminale.rows, alte), righeMassime(terminale, contenitore)) : alte);
    cresci();
  };
  window.addEventListener('resize', adatta);
  let larghezza = document.body.clientWidth;
  new ResizeObserver(() => {
    if (document.body.clientWidth !== larghezza) {
      larghezza = document.body.clientWidth;
      adatta();
    }
  }).observe(document.body);
  // A browser may draw a cell a little wider than the canvas measured it:
  // then a column fewer, rather than a frame that pans, and the page's text
  // as wide as the frame is.
  new ResizeObserver(() => {
    if (contenitore.scrollWidth > contenitore.clientWidth && terminale.cols > 1) {
      terminale.resize(terminale.cols - 1, terminale.rows);
      contenitore.dataset.colonne = String(terminale.cols);
    }
    const colonna = `${contenitore.offsetWidth}px`;
    if (document.body.style.getPropertyValue('--colonna') !== colonna) {
      document.body.style.setProperty('--colonna', colonna);
    }
  }).observe(contenitore);
  return () => {
    if (stretto()) terminale.resize(terminale.cols, 1);
  };
}
