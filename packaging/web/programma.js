// The program, fetched and compiled once for the page: every run starts
// from it (terminale.js), also with the network gone. Loaded on its own, as
// soon as the page names it, so that the program compiles while the
// terminal's scripts still load and start, not after them.
//
// Compiled from the stream, as it arrives, where the host says it is
// WebAssembly; many hosts send a file whose ending they do not know as
// application/octet-stream, which compileStreaming refuses before it reads
// a byte, and then it is compiled from its bytes. A start that failed (the
// host refused it, or the network was gone on a first visit) is tried
// afresh by the next run.

let programma = null;
// With this module's query, its release's tag.
const indirizzo = new URL(`christmas_day.wasm${new URL(import.meta.url).search}`, import.meta.url);
function compila() {
  const risposta = fetch(indirizzo).then((arrivata) => {
    if (!arrivata.ok) {
      throw new Error(`christmas_day.wasm: ${arrivata.status}`);
    }
    return arrivata;
  });
  return WebAssembly.compileStreaming(risposta).catch(async (errore) => {
    const arrivata = await risposta;
    if (/^application\/wasm\b/i.test(arrivata.headers.get('Content-Type') ?? '')) {
      throw errore;
    }
    return WebAssembly.compile(await arrivata.arrayBuffer());
  });
}

// Told each time the program has compiled: the page then has all it needs.
let quandoPronto = () => {};

// The compiled program, compiling it if it is not (or failed).
export function programmaCompilato() {
  programma ??= compila().then((modulo) => {
    quandoPronto();
    return modulo;
  }, (errore) => {
    programma = null;
    throw errore;
  });
  return programma;
}

// fai() is called once the program has compiled, at once if it has, and
// again whenever a failed start is tried afresh and compiles.
export function quandoCompilato(fai) {
  quandoPronto = fai;
  programma?.then(fai, () => {});
}

programmaCompilato().catch(() => {});
