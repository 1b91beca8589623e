// The page's service worker: it keeps the whole page, as one release, in a
// cache of that release's own, so that once visited the page opens and runs
// with the network gone. A new release is a new worker (the build names the
// release by its version and a digest of its files): it fetches the new
// files whole, and takes over once a page has all it needs. What it
// guarantees:
//   - every page is served, from its document to its last request, by the
//     release that served its document, until it is closed or reloaded,
//     also after a newer release has taken over: which release served each
//     page is kept (in a cache of the folder's own) for every worker to read;
//   - a reload, or a new page, after a newer release has taken over gets
//     the newer release whole;
//   - a release's cache is removed only when no page of it is left (when a
//     release takes over, and when a page of ours has loaded).
// A page whose release kept no record of the pages it served is served by
// the newest release once it has taken over.

const rilascio = '@CACHE_NAME@';
const file = [
@FILES@
];
// Other pages of the same site, under other folders, keep caches of their
// own: only those of this folder are ours.
const cartella = self.registration.scope;
const cacheDelRilascio = `${cartella} ${rilascio}`;
const unRilascio = (nome) => nome.startsWith(`${cartella} @CACHE_PREFIX@`);
// The release that served each page, by the page's id: kept in a cache, for
// a newer worker, or this one started again, to read; and in memory, so that
// a page's requests wait for no lookup once it is known.
const pagine = `${cartella} pagine`;
const chiaveDi = (pagina) => new Request(`${cartella}.pagine/${encodeURIComponent(pagina)}`);
const conosciute = new Map();
// The pages whose documents this worker has served, until they are among the
// open ones: a page still loading is not yet, and its record must stay.
const nascenti = new Set();

function ricorda(pagina, nome) {
  conosciute.set(pagina, nome);
  return caches.open(pagine).then((registro) => registro.put(chiaveDi(pagina), new Response(nome)));
}
async function rilascioDi(pagina) {
  let nome = conosciute.get(pagina);
  if (nome === undefined) {
    const risposta = await (await caches.open(pagine)).match(chiaveDi(pagina));
    nome = risposta ? await risposta.text() : cacheDelRilascio;
    conosciute.set(pagina, nome);
  }
  return nome === cacheDelRilascio || await caches.has(nome) ? nome : cacheDelRilascio;
}

// What no page uses any more: the records of closed pages, and the caches
// of releases that no open page was served by. Not while a newer release is
// installing or waiting: its cache, which no page uses yet, is left to it,
// and it clears up when it takes over.
async function sgombra() {
  if (self.registration.installing || self.registration.waiting) {
    return;
  }
  const aperte = new Set((await self.clients.matchAll({ type: 'window', includeUncontrolled: true }))
    .map((pagina) => pagina.id));
  for (const pagina of nascenti) {
    if (aperte.has(pagina)) {
      nascenti.delete(pagina);
    } else {
      aperte.add(pagina);
    }
  }
  const registro = await caches.open(pagine);
  const usati = new Set([cacheDelRilascio]);
  for (const chiave of await registro.keys()) {
    const pagina = decodeURIComponent(chiave.url.slice(chiave.url.lastIndexOf('/') + 1));
    if (aperte.has(pagina)) {
      usati.add(await (await registro.match(chiave)).text());
    } else {
      conosciute.delete(pagina);
      await registro.delete(chiave);
    }
  }
  for (const nome of await caches.keys()) {
    if (unRilascio(nome) && !usati.has(nome)) {
      await caches.delete(nome);
    }
  }
}

self.addEventListener('install', (evento) => {
  // Fetched past the browser's HTTP cache, which may still hold files of
  // another release; all of them, or the release is not installed.
  evento.waitUntil(caches.open(cacheDelRilascio).then((cache) => cache.addAll(
    file.map((nome) => new Request(nome, { cache: 'reload' })))));
});

self.addEventListener('activate', (evento) => {
  evento.waitUntil(sgombra());
});

// A page asks the release waiting behind the one that serves it to take
// over once it has all of its own files: it goes on with them, and from the
// next visit on the new release serves.
self.addEventListener('message', (evento) => {
  if (evento.data === 'subentra') {
    self.skipWaiting();
  } else if (evento.data === 'sgombra') {
    // A page has loaded: the one it replaced is gone.
    evento.waitUntil(sgombra());
  }
});

self.addEventListener('fetch', (evento) => {
  const richiesta = evento.request;
  if (richiesta.method !== 'GET' || !richiesta.url.startsWith(cartella)) {
    return;
  }
  evento.respondWith((async () => {
    let nome = cacheDelRilascio;
    if (richiesta.mode === 'navigate') {
      // A page: this release serves it, and all it asks for after.
      if (evento.resultingClientId) {
        nascenti.add(evento.resultingClientId);
        evento.waitUntil(ricorda(evento.resultingClientId, cacheDelRilascio));
      }
    } else if (evento.clientId) {
      nome = await rilascioDi(evento.clientId);
    }
    // The release's files are asked for by their own names, and an exact
    // look-up is the quick one; only a page may come with a query (a link's
    // own), and it is still the folder's document.
    const cache = await caches.open(nome);
    const trovata = await cache.match(richiesta)
      ?? (richiesta.mode === 'navigate' ? await cache.match(richiesta, { ignoreSearch: true }) : undefined);
    return trovata ?? fetch(richiesta);
  })());
});
