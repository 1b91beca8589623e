// What a screen reader is told of the run, and what it reads of it. Told, as
// the run goes, in the page's own live region: the program's words, each
// line once and whole (complete at its line end, or when the program
// reads), so the answer is one sentence; never the echo of what was typed,
// nor the box's rows of asterisks; and when the run ends, that it has. A
// torrent of output (a long paste answered line by line) is not read line
// by line: the reader is told where to read it instead. Nothing is told
// while the page is still loading, where a reader says that it is loading
// in its stead: the first lines wait for the page. Read, in browse mode:
// the dialogue as its lines, in a transcript of the page's own, one piece of
// text for each line the program wrote with what the visitor typed after it,
// no blank lines, no borders, whatever the terminal's width. The
// terminal's own rows are no screen reader's: xterm.js makes none
// (terminale.js), so nothing it draws floods a reader.

const righeDaLeggere = 20;
// What was told stays in the live region this long after the last of it,
// then goes: a reader browsing the page reads the transcript, and the
// status, not what was told again.
const restaMs = 5000;
const troppoTesto =
  'Troppo testo da leggere ad alta voce: scorrete le righe del terminale per leggerlo';
// As many lines as the terminal keeps of its history, and of a typed line
// as many characters as the terminal's line discipline keeps.
const righeTrascritte = 1000;
const caratteriDigitati = 4095;

// Announces, in the live region `annuncio`, what the program writes, and
// keeps its lines in `trascrizione`.
export function collegaAnnunci(annuncio, trascrizione) {
  let decodifica = new TextDecoder();
  let decodificaLetti = new TextDecoder();
  let rigaInCorso = '';
  let righeAnnunciate = 0;
  // The last line transcribed, which what is typed next goes after, while
  // the program reads it.
  let ultima = null;
  // What waits for the page to have loaded.
  let inAttesa = document.readyState === 'complete' ? null : [];
  if (inAttesa) {
    window.addEventListener('load', () => {
      const attese = inAttesa;
      inAttesa = null;
      attese.forEach(annuncia);
    }, { once: true });
  }
  let togli = 0;
  const annuncia = (testo) => {
    if (inAttesa) {
      inAttesa.push(testo);
      return;
    }
    annuncio.append(testo);
    clearTimeout(togli);
    togli = setTimeout(() => { annuncio.textContent = ''; }, restaMs);
  };
  function trascrivi(testo) {
    ultima = document.createElement('p');
    ultima.textContent = testo;
    trascrizione.append(ultima);
    while (trascrizione.childElementCount > righeTrascritte) trascrizione.firstElementChild.remove();
  }
  function annunciaRiga(riga) {
    const testo = riga.replace(/[\0-\x1f\x7f]/g, (c) => (c === '\t' ? ' ' : ''))
      .replace(/^\s*\*\s+(.*?)\s+\*\s*$/, '$1');
    if (/^[\s*]*$/.test(testo)) {
      ultima = null;
      return;
    }
    trascrivi(testo.trim());
    if (righeAnnunciate > righeDaLeggere) {
      return;
    }
    righeAnnunciate += 1;
    annuncia(righeAnnunciate > righeDaLeggere ? `${troppoTesto}\n` : `${testo}\n`);
  }
  const svuota = () => {
    annuncio.textContent = '';
    righeAnnunciate = 0;
    if (inAttesa) inAttesa.length = 0;
  };
  return {
    // What the program wrote: its bytes.
    scritti(byte) {
      const righe = (rigaInCorso + decodifica.decode(Uint8Array.from(byte), { stream: true }))
        .split('\n');
      rigaInCorso = righe.pop();
      righe.forEach(annunciaRiga);
      if (righe.length > 0) ultima = null;
    },
    // The program reads: its line so far is whole.
    legge() {
      if (rigaInCorso !== '') {
        annunciaRiga(rigaInCorso);
        rigaInCorso = '';
      }
    },
    // What the program read: a typed line goes after the question it
    // answers, as the terminal echoes it (a key at the pause, with no line
    // end, is not echoed).
    letti(byte) {
      const testo = decodificaLetti.decode(Uint8Array.from(byte), { stream: true });
      const fine = testo.indexOf('\n');
      if (ultima && fine > 0) {
        ultima.textContent = `${ultima.textContent} ${testo.slice(0, Math.min(fine, caratteriDigitati))}`;
      }
      if (fine >= 0) ultima = null;
    },
    // The run has ended: said as it is.
    termina(messaggio) {
      annuncia(`${messaggio}\n`);
    },
    // The visitor typed: what was read out is done with.
    svuota,
    // A new run: nothing of the last one is left to read.
    ricomincia() {
      decodifica = new TextDecoder();
      decodificaLetti = new TextDecoder();
      rigaInCorso = '';
      ultima = null;
      trascrizione.replaceChildren();
      svuota();
    },
  };
}
