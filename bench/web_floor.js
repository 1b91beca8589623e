// The floor page's script: the page's terminal, as the page makes it, and
// one line written to it; as an offline app, its worker registered.
import { Terminal } from './xterm.mjs';

const terminale = new Terminal({ cols: 80, rows: 25, fontSize: 16, screenReaderMode: true });
terminale.open(document.getElementById('terminale'));
terminale.write("le prime due cifre dell'anno da voi considerato: ");

const worker = document.documentElement.dataset.worker;
if (worker) {
  navigator.serviceWorker.register(worker);
}
