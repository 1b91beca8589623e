// The program's lines laid out for a terminal narrower than a console's 80
// columns, as a reader wants them: a line longer than the terminal breaks
// at a blank, never inside a word (a word longer than a whole row is the
// only exception, and wraps), and the closing box stays a box: its border
// rows cut to the width, fewer blanks inside its middle row, a narrower tab
// before it. The program's bytes are the program's: what changes is only
// what the terminal is handed to show, and at 80 columns or more it is
// handed them as they are, as a console window shows them.
//
// A line is laid out as it comes, a word at a time: a word is handed on
// once its end is seen (a blank, a line's end), with the blanks before it,
// or on a row of its own if it does not fit beside them; a box once its
// rows are all seen, so that they are laid out alike. What is held back is
// handed on whenever the program reads, so every question is on the screen
// before its answer is typed.

const console80 = 80;
const tabulazione = 8;
// The box's rows, as the program writes them: a tab, then a row of
// asterisks, or asterisks around blanks and a text.
const bordo = /^\t?(\*+)$/;
const rigaConTesto = /^\t?\*( *)(\S(?:.*\S)?)( *)\*$/;

// The width of a box that fits `larghe` columns with its tab before it, and
// that tab: the tab kept as long as a box around `testo` with a blank on
// each side fits beside it, and the box no wider than the program's.
function misureRiquadro(larghe, larghezzaOriginale, testo) {
  const minima = testo + 4;
  const riquadro = Math.min(larghezzaOriginale, Math.max(minima, larghe - tabulazione), larghe);
  return { rientro: Math.max(0, Math.min(tabulazione, larghe - riquadro)), riquadro };
}

// A box's rows laid out for `larghe` columns, all alike: as they are where
// they fit.
function impaginaRiquadro(righe, larghe) {
  const larghezzaOriginale = Math.max(...righe.map((riga) => riga.length - (riga.startsWith('\t') ? 1 : 0)));
  const rientroOriginale = righe.some((riga) => riga.startsWith('\t')) ? tabulazione : 0;
  if (rientroOriginale + larghezzaOriginale <= larghe) {
    return righe;
  }
  const conTesto = (riga) => !bordo.test(riga) && riga.match(rigaConTesto);
  const testo = Math.max(0, ...righe.map(conTesto).filter(Boolean).map(([, , parole]) => parole.length));
  const { rientro, riquadro } = misureRiquadro(larghe, larghezzaOriginale, testo);
  const margine = ' '.repeat(rientro);
  return righe.map((riga) => {
    const visto = conTesto(riga);
    if (!visto) {
      return margine + '*'.repeat(riquadro);
    }
    const [, prima, parole] = visto;
    const spazio = riquadro - 2 - parole.length;
    if (spazio < 0) {
      // No box holds its text: the text alone, whole, between the borders.
      return parole;
    }
    const sinistra = Math.min(prima.length, Math.floor(spazio / 2));
    return `${margine}*${' '.repeat(sinistra)}${parole}${' '.repeat(spazio - sinistra)}*`;
  });
}

// Lays out what the program writes for a terminal `colonne()` columns wide,
// whose cursor is at the column `cursore()` after what it has been handed
// (the echo of what the visitor typed included).
// scrivi(byte): what to hand the terminal now of the bytes `byte`;
// svuota(): what is held back, handed on before the program reads.
export function impaginatore(colonne, cursore) {
  // Where the cursor will be after what is being handed on.
  let colonna = 0;
  // Held back: the blanks (and tabs) after what was handed on and the word
  // being written; or a box: its rows seen, each ended by a line end, and
  // the row being written (null before a row begins).
  let spazi = '';
  let parola = '';
  let riquadro = [];
  let riga = null;
  let uscita = '';

  const larghezzaDi = (testo, da) => {
    let a = da;
    for (const carattere of testo) {
      if (carattere === '\t') a += tabulazione - (a % tabulazione);
      else if (carattere >= ' ' && carattere !== '\x7f') a += 1;
    }
    return a - da;
  };
  const consegna = (testo) => {
    uscita += testo;
    for (const carattere of testo) {
      if (carattere === '\n' || carattere === '\r') colonna = 0;
      else colonna += larghezzaDi(carattere, colonna);
    }
  };
  // The cursor's column in its row, as the terminal has it: past the last
  // column, a full row, which goes on in the next.
  const dalTerminale = () => {
    const larghe = colonne();
    const a = cursore();
    colonna = a > 0 && a % larghe === 0 ? larghe : a % larghe;
  };
  const consegnato = () => {
    const fatto = uscita;
    uscita = '';
    return Array.from(fatto, (c) => c.charCodeAt(0));
  };

  // The word held back goes on this row after its blanks, or on the next.
  function collocaParola() {
    const larghe = colonne();
    const dopoSpazi = colonna + larghezzaDi(spazi, colonna);
    if (parola === '' ? dopoSpazi > larghe
      : colonna > 0 && dopoSpazi + larghezzaDi(parola, dopoSpazi) > larghe) {
      consegna(`\n${parola}`);
    } else {
      consegna(spazi + parola);
    }
    spazi = '';
    parola = '';
  }
  // The box is whole: its rows laid out alike, with their line ends.
  function chiudiRiquadro() {
    if (riquadro.length > 0) {
      consegna(`${impaginaRiquadro(riquadro, colonne()).join('\n')}\n`);
      riquadro = [];
    }
  }
  // A row that began as a box's ends: held with the box, or else, after the
  // box, laid out as text.
  function chiudiRiga(fine) {
    const finita = riga;
    riga = null;
    if (bordo.test(finita) || rigaConTesto.test(finita)) {
      riquadro.push(finita);
      if (!fine) {
        // (What follows goes on on that row.)
        consegna(impaginaRiquadro(riquadro, colonne()).join('\n'));
        riquadro = [];
      }
    } else {
      chiudiRiquadro();
      for (const carattere of finita + fine) scrivi(carattere, true);
    }
  }

  // A character written; `testo`: one of a line known to be no box's.
  function scrivi(carattere, testo = false) {
    if (riga !== null) {
      if (carattere === '\n') chiudiRiga('\n');
      else riga += carattere;
      return;
    }
    const aCapo = riquadro.length > 0 || colonna === 0;
    if (!testo && carattere === '*' && aCapo && parola === '' && /^\t?$/.test(spazi)) {
      riga = spazi + carattere;
      spazi = '';
      return;
    }
    if (riquadro.length > 0 && !(carattere === '\t' && spazi === '')) {
      // Not a box's row: the box is whole.
      const prima = spazi;
      spazi = '';
      chiudiRiquadro();
      spazi = prima;
    }
    if (carattere === ' ' || carattere === '\t') {
      if (parola !== '') collocaParola();
      spazi += carattere;
    } else if (carattere === '\n') {
      // (Blanks at a line's end are not seen, and are not handed on.)
      if (parola !== '') collocaParola();
      spazi = '';
      consegna('\n');
    } else {
      parola += carattere;
    }
  }

  return {
    scrivi(byte) {
      dalTerminale();
      let testo = '';
      for (const b of byte) testo += String.fromCharCode(b);
      if (colonne() >= console80) {
        // As a console shows it: what was held back too, as it came.
        if (riga !== null) riquadro.push(riga);
        consegna(riquadro.map((fatta, i) => (i < riquadro.length - 1 || riga === null ? `${fatta}\n` : fatta)).join('')
          + spazi + parola + testo);
        riquadro = [];
        riga = null;
        spazi = '';
        parola = '';
      } else {
        for (const carattere of testo) scrivi(carattere);
      }
      return consegnato();
    },
    svuota() {
      dalTerminale();
      if (riga !== null) chiudiRiga('');
      chiudiRiquadro();
      if (parola !== '' || spazi !== '') collocaParola();
      return consegnato();
    },
  };
}
