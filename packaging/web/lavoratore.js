// Offline after the first visit: the service worker keeps the page. It is
// registered once the page has loaded and the browser is idle, so that its
// fetching the whole page does not slow the first question. A newer release,
// found at any moment (before this page listened, while the program
// compiles, or later), is asked to take over once this page has all it
// needs (the program compiled): this page goes on with its own release's
// files, and the next visit gets the new one (service_worker.js).

import { quandoCompilato } from './programma.js';

async function registraLavoratore() {
  const registrazione = await navigator.serviceWorker.register('service_worker.js',
    { updateViaCache: 'none' });
  let pronto = false;
  const subentra = () => {
    if (pronto) {
      registrazione.waiting?.postMessage('subentra');
    }
  };
  const segui = (lavoratore) => lavoratore?.addEventListener('statechange', subentra);
  segui(registrazione.installing);
  registrazione.addEventListener('updatefound', () => segui(registrazione.installing));
  quandoCompilato(() => {
    pronto = true;
    subentra();
  });
  // The page this one replaced is gone: its release may be too. This page
  // says which release it is of, by the tag it was loaded with.
  navigator.serviceWorker.controller?.postMessage({ sgombra: new URL(import.meta.url).search.slice(1) });
  // Each visit looks for a newer release.
  registrazione.update().catch(() => {});
}

export function registraQuandoCaricata() {
  if ('serviceWorker' in navigator) {
    window.addEventListener('load', () => {
      const quandoLibero = window.requestIdleCallback ?? ((fai) => setTimeout(fai, 0));
      quandoLibero(() => registraLavoratore().catch(() => {}));
    });
  }
}
