// The page's service worker: it keeps the whole page, as one release, in a
// cache of that release's own, so that once visited the page opens and runs
// with the network gone. A new release is a new worker (the build names the
// release by its version and a digest of its files): it fetches the new
// files whole, takes over once a page of the old one has all it needs, and
// removes the old release's cache, so a visitor never gets the files of two
// releases mixed.

const rilascio = '@CACHE_NAME@';
const file = [
@FILES@
];
// Other pages of the same site, under other folders, keep caches of their
// own: only those of this folder's releases are ours to remove.
const nostro = (nome) => nome.startsWith(`${self.registration.scope} `);
const cacheDelRilascio = `${self.registration.scope} ${rilascio}`;

self.addEventListener('install', (evento) => {
  // Fetched past the browser's HTTP cache, which may still hold files of
  // another release; all of them, or the release is not installed.
  evento.waitUntil(caches.open(cacheDelRilascio).then((cache) => cache.addAll(
    file.map((nome) => new Request(nome, { cache: 'reload' })))));
});

self.addEventListener('activate', (evento) => {
  evento.waitUntil(caches.keys().then((nomi) => Promise.all(nomi
    .filter((nome) => nostro(nome) && nome !== cacheDelRilascio)
    .map((nome) => caches.delete(nome)))));
});

// A page asks the release waiting behind the one that serves it to take
// over once it has all of its own files: it goes on with them, and from the
// next visit on the new release serves.
self.addEventListener('message', (evento) => {
  if (evento.data === 'subentra') {
    self.skipWaiting();
  }
});

self.addEventListener('fetch', (evento) => {
  const richiesta = evento.request;
  if (richiesta.method !== 'GET' || !richiesta.url.startsWith(self.registration.scope)) {
    return;
  }
  evento.respondWith(caches.open(cacheDelRilascio)
    .then((cache) => cache.match(richiesta, { ignoreSearch: true }))
    .then((risposta) => risposta ?? fetch(richiesta)));
});
