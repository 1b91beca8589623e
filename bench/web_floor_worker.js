// The floor page's offline twin: a cache-first service worker that keeps the
// floor's files at install and serves them from then on, as the least an
// offline app's worker does.
const nome = 'web_floor';
const file = ['web_floor.html?worker', 'web_floor.js', 'xterm.mjs', 'xterm.css', 'style.css'];

self.addEventListener('install', (evento) => {
  evento.waitUntil(caches.open(nome).then((cache) => cache.addAll(file)));
});
self.addEventListener('activate', (evento) => {
  evento.waitUntil(self.clients.claim());
});
self.addEventListener('fetch', (evento) => {
  evento.respondWith(caches.open(nome)
    .then((cache) => cache.match(evento.request))
    .then((trovata) => trovata ?? fetch(evento.request)));
});
