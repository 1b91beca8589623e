// The floor page's script: the page's terminal, as the page makes it, and
// one line written to it; as an offline app, its worker registered.
import { Terminal } from './xterm.mjs';

const terminal = new Terminal({ cols: 80, rows: 25, fontSize: 16, screenReaderMode: true });
terminal.open(document.getElementById('terminale'));
// (The program's first question, filled in by bench/web.sh.)
terminal.write(@FIRST_QUESTION@);

// Opened as web_floor.html?worker, an offline app too, with a cache-first
// worker (web_floor_worker.js), registered as the page registers its own:
// once loaded, the browser idle.
if (new URLSearchParams(location.search).has('worker')) {
  window.addEventListener('load', () => requestIdleCallback(() => navigator.serviceWorker.register('web_floor_worker.js')));
}
