// Keeps the game's files so a phone can play without a network. Each build has a cache of
// its own, named after its files and filled whole at install: a page never mixes the
// script of one build with the WebAssembly of another. A new build reaches the phone as a
// new service worker, whose install fetches every file afresh; until it takes over, the
// old build plays from its own cache.
const CACHE = 'numberstreet-@NS_BUILD@';
const FILES = ['./', './index.html', './numberstreet.js', './numberstreet.wasm', './manifest.webmanifest', './icon.svg',
               './icon-192.png', './icon-512.png', './icon-maskable-512.png', './apple-touch-icon.png'];
self.addEventListener('install', e => e.waitUntil(caches.open(CACHE)
  .then(c => c.addAll(FILES.map(f => new Request(f, { cache: 'reload' }))))
  .then(() => self.skipWaiting())));
self.addEventListener('activate', e => e.waitUntil(
  caches.keys().then(keys => Promise.all(keys.filter(k => k !== CACHE).map(k => caches.delete(k)))).then(() => self.clients.claim())));
self.addEventListener('fetch', e => {
  if (e.request.method !== 'GET') return;
  // The build's own files come from its cache; anything else (a page with a query, say)
  // from the network, or from the cache when there is no network.
  e.respondWith(caches.open(CACHE).then(c => c.match(e.request, { ignoreSearch: false })
    .then(hit => hit || fetch(e.request).catch(() => c.match(e.request, { ignoreSearch: true })))));
});
