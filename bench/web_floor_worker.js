// The floor page's offline twin: a cache-first service worker that keeps the
// floor's files at install and serves them from then on, as the least an
// offline app's worker does. Like the page's, it serves the visits after
// the one that installed it (no claim), and so the same loads are measured.
const name = 'web_floor';
const files = ['web_floor.html?worker', 'web_floor.js', 'xterm.mjs', 'xterm.css', 'style.css'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(name).then((cache) => cache.addAll(files)));
});
self.addEventListener('fetch', (event) => {
  event.respondWith(caches.open(name)
    .then((cache) => cache.match(event.request))
    .then((found) => found ?? fetch(event.request)));
});
