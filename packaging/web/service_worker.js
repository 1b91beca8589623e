// The page's service worker: it keeps the whole page, as one release, in a
// cache of that release's own, so that once visited the page opens and runs
// with the network gone. A new release is a new worker (the build names the
// release by its version and a digest of its files): it fetches the new
// files whole, and takes over once a page has all it needs. What it
// guarantees:
//   - every page is served, from its document to its last request, by the
//     release that served its document, until it is closed or reloaded,
//     also after a newer release has taken over: the page asks for each
//     file with its release's tag, and a tagged file is served from the
//     cache of that release;
//   - a reload, or a new page, after a newer release has taken over gets
//     the newer release whole;
//   - a release's cache is removed only when no page of it is left (when a
//     release takes over, and when a page of ours has loaded).
// Where the browser routes requests itself (Chromium), the release's files
// go straight to its cache, with no wait for this worker to start or to
// answer; elsewhere the fetch handler below serves them from the same cache.

const rilascio = '@CACHE_NAME@';
const etichetta = '@RELEASE_TAG@';
const file = [
@FILES@
];
// Other pages of the same site, under other folders, keep caches of their
// own: only those of this folder are ours.
const cartella = self.registration.scope;
const cacheDelRilascio = `${cartella} ${rilascio}`;
const unRilascio = (nome) => nome.startsWith(`${cartella} @CACHE_PREFIX@`);
// A release's tag, the query of its files' addresses, ends its cache's name.
const conEtichetta = /^\?[0-9a-f]{16}$/;
const cacheDi = async (tag) => (await caches.keys()).find((nome) => unRilascio(nome) && nome.endsWith(` ${tag}`));

// Which release each open page is of, where it is not the release that
// serves the folder (the active one): kept in a cache, for a newer worker,
// or this one started again, to read; and in memory. A page is recorded
// when a newer release takes over while it is open, and when a page of an
// older release says it has loaded: in the common case, one release, there
// is nothing to write. The record of the active release names it, for the
// release that takes over from it to record the pages it leaves open.
const pagine = `${cartella} pagine`;
const chiaveDi = (pagina) => new Request(`${cartella}.pagine/${encodeURIComponent(pagina)}`);
const chiaveAttivo = new Request(`${cartella}.attivo`);
const conosciute = new Map();

function ricorda(pagina, nome) {
  conosciute.set(pagina, nome);
  return caches.open(pagine).then((registro) => registro.put(chiaveDi(pagina), new Response(nome)));
}
// The release a page is recorded as of, or null.
async function registrata(pagina) {
  if (!conosciute.has(pagina)) {
    const risposta = await (await caches.open(pagine)).match(chiaveDi(pagina));
    if (!risposta) {
      return null;
    }
    conosciute.set(pagina, await risposta.text());
  }
  return conosciute.get(pagina);
}
// The release a page's files come from when it asks for them with no tag
// (a page of a release from before the tags).
async function rilascioDi(pagina) {
  const nome = await registrata(pagina);
  return nome && await caches.has(nome) ? nome : cacheDelRilascio;
}

// What no page uses any more: the records of closed pages, and the caches
// of releases that no open page is of. Not while a newer release is
// installing or waiting: its cache, which no page uses yet, is left to it,
// and it clears up when it takes over.
async function sgombra() {
  if (self.registration.installing || self.registration.waiting) {
    return;
  }
  const aperte = new Set((await self.clients.matchAll({ type: 'window', includeUncontrolled: true }))
    .map((pagina) => pagina.id));
  const registro = await caches.open(pagine);
  const usati = new Set([cacheDelRilascio, pagine]);
  for (const chiave of await registro.keys()) {
    if (!chiave.url.startsWith(`${cartella}.pagine/`)) {
      continue;
    }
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
  // Where the browser can, it serves the release's files from its cache
  // itself: the page (asked for with no query; a link's query goes to the
  // handler, which looks past it) and every file asked for with this
  // release's tag. A file missing from the cache is fetched.
  if (evento.addRoutes) {
    const percorso = new URL(cartella).pathname.replace(/[:*?+(){}\\]/g, '\\$&');
    const daCache = { cacheName: cacheDelRilascio };
    evento.waitUntil(evento.addRoutes([
      { condition: { requestMode: 'navigate', urlPattern: { pathname: `${percorso}{index.html}?`, search: '' } },
        source: daCache },
      { condition: { urlPattern: { pathname: `${percorso}*`, search: etichetta } }, source: daCache },
    ]).catch(() => {}));
  }
  // Fetched past the browser's HTTP cache, which may still hold files of
  // another release; all of them, or the release is not installed.
  evento.waitUntil(caches.open(cacheDelRilascio).then((cache) => cache.addAll(
    file.map((nome) => new Request(nome, { cache: 'reload' })))));
});

self.addEventListener('activate', (evento) => {
  evento.waitUntil(caches.open(pagine)
    .then((registro) => registro.put(chiaveAttivo, new Response(cacheDelRilascio)))
    .then(sgombra));
});

// Before this release takes over, the pages open now, all of the release
// that serves them today unless recorded otherwise, are recorded as of it.
async function subentra() {
  const registro = await caches.open(pagine);
  const attivo = await (await registro.match(chiaveAttivo))?.text();
  if (attivo !== undefined && attivo !== cacheDelRilascio) {
    for (const pagina of await self.clients.matchAll({ type: 'window', includeUncontrolled: true })) {
      if (await registrata(pagina.id) === null) {
        await ricorda(pagina.id, attivo);
      }
    }
  }
  await self.skipWaiting();
}

// A page asks the release waiting behind the one that serves it to take
// over once it has all of its own files: it goes on with them, and from the
// next visit on the new release serves. A page that has loaded says which
// release it is of, by its tag.
self.addEventListener('message', (evento) => {
  const { data, source } = evento;
  if (data === 'subentra') {
    evento.waitUntil(subentra());
  } else if (data === 'sgombra' || typeof data?.sgombra === 'string') {
    // The page it replaced is gone: its release may be too.
    evento.waitUntil((async () => {
      if (conEtichetta.test(`?${data.sgombra}`) && data.sgombra !== etichetta && source
        && await registrata(source.id) === null) {
        const nome = await cacheDi(data.sgombra);
        if (nome) {
          await ricorda(source.id, nome);
        }
      }
      await sgombra();
    })());
  }
});

self.addEventListener('fetch', (evento) => {
  const richiesta = evento.request;
  if (richiesta.method !== 'GET' || !richiesta.url.startsWith(cartella)) {
    return;
  }
  evento.respondWith((async () => {
    const { search } = new URL(richiesta.url);
    let trovata;
    if (richiesta.mode === 'navigate' || search === `?${etichetta}`) {
      // A page, and this release's files: this release serves them. Only a
      // page may come with a query of its own (a link's), and it is still
      // the folder's document.
      const cache = await caches.open(cacheDelRilascio);
      trovata = await cache.match(richiesta)
        ?? (richiesta.mode === 'navigate' ? await cache.match(richiesta, { ignoreSearch: true }) : undefined);
    } else if (conEtichetta.test(search)) {
      // Another release's file, for a page of it: its address is in that
      // release's cache alone.
      trovata = await caches.match(richiesta);
    } else {
      trovata = await (await caches.open(evento.clientId ? await rilascioDi(evento.clientId) : cacheDelRilascio))
        .match(richiesta);
    }
    return trovata ?? fetch(richiesta);
  })());
});
