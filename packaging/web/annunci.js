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

// Announces, in the live region `annuncio`, what the program writes to the
// terminal opened in `contenitore`.
export function collegaAnnunci(contenitore, annuncio) {
  const regioneDelTerminale = contenitore.querySelector('.live-region');
  regioneDelTerminale?.removeAttribute('aria-live');
  regioneDelTerminale?.setAttribute('aria-hidden', 'true');
  let decodifica = new TextDecoder();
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
  const svuota = () => {
    annuncio.textContent = '';
    righeAnnunciate = 0;
  };
  return {
    // What the program wrote: its bytes.
    scritti(byte) {
      const righe = (rigaInCorso + decodifica.decode(Uint8Array.from(byte), { stream: true }))
        .split('\n');
      rigaInCorso = righe.pop();
      righe.forEach(annunciaRiga);
    },
    // The program reads: its line so far is whole.
    legge() {
      annunciaRiga(rigaInCorso);
      rigaInCorso = '';
    },
    // The visitor typed: what was read out is done with.
    svuota,
    // A new run: nothing of the last one is left to read.
    ricomincia() {
      decodifica = new TextDecoder();
      rigaInCorso = '';
      svuota();
    },
  };
}
