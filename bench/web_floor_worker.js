// The floor page's offline twin: a cache-first service worker that keeps the
// floor's files at install and serves them from then on, as the least an
// offline app's worker does. Like the page's, it serves the visits after
// the one that installed it (no claim), and so the same loads are measured.
const nome = 'web_floor';
const file = ['web_floor.html?worker', 'web_floor.js', 'xterm.mjs', 'xterm.css', 'style.css'];

self.addEventListener('install', (evento) => {
  evento.waitUntil(caches.open(nome).then((cache) => cache.addAll(file)));
});
self.addEventListener('fetch', (evento) => {
  evento.respondWith(caches.open(nome)
    .then((cache) => cache.match(evento.request))
    .then((trovata) => trovata ?? fetch(evento.request)));
});
