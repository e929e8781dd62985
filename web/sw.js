// Keeps the game's files so a phone can play without a network. Each build has a cache of
// its own, named after its build stamp (a hash of the page, this worker, the script and the
// WebAssembly), which the page, the script and the WebAssembly all carry: a cache never
// holds two builds' files. A new build reaches the phone as a new service worker; until it
// takes over, the old build plays from its own cache.
const BUILD = '@NS_BUILD@';
const CACHE = 'numberstreet-' + BUILD;
// What the game needs to start offline. The large icons are the home screen's, which the
// browser fetches itself when the game is added there; a first visit does not download them.
const FILES = ['./index.html', './numberstreet.js', './numberstreet.wasm', './manifest.webmanifest', './icon.svg',
               './icon-192.png'];

// The files that carry the build stamp.
const STAMPED = ['./index.html', './numberstreet.js', './numberstreet.wasm'];
// Whether a file that carries the build stamp carries this build's: the page names it, the
// script says it on its first line and the WebAssembly ends with it.
async function ofThisBuild(file, response) {
  if (!response.ok) return false;
  if (!STAMPED.includes(file)) return true;
  const bytes = new Uint8Array(await response.clone().arrayBuffer());
  const text = new TextDecoder().decode(file === './numberstreet.wasm' ? bytes.subarray(bytes.length - 64)
                                        : file === './numberstreet.js' ? bytes.subarray(0, 200) : bytes);
  return text.includes(BUILD);
}

// The page as the browser keeps it under the address it was opened at (with a query, say),
// without going to the network; null if it keeps none of this build.
async function pageAsLoaded() {
  const page = new URL('./index.html', self.registration.scope).pathname;
  for (const client of await self.clients.matchAll({ type: 'window', includeUncontrolled: true })) {
    const url = new URL(client.url);
    if (url.pathname !== page && url.pathname !== new URL(self.registration.scope).pathname) continue;
    try {
      const r = await fetch(url.href, { cache: 'only-if-cached', mode: 'same-origin' });
      if (await ofThisBuild('./index.html', r)) return r;
    } catch (e) {}
  }
  return null;
}

// The install takes each file as the browser has it, so a first visit does not download
// again what the page has just loaded (the browser's own cache answers, or the server says
// it has not changed). A file of another build there (an older page or script kept by the
// browser) is fetched afresh; one that is still not of this build (a server half way
// through an update) fails the install, which the browser tries again at the next visit.
// The page is kept under both its addresses, ./ and ./index.html, fetched once. A file
// without a stamp (the manifest, the icons) cannot say which build it is of: the browser's
// copy is asked after at the server, which answers "not modified" for an unchanged one, so
// that a changed icon is not kept from the browser's older copy under the new build.
self.addEventListener('install', e => e.waitUntil(caches.open(CACHE).then(c => Promise.all(FILES.map(async f => {
  let r = f === './index.html' ? await pageAsLoaded() : null;
  if (!r) r = await fetch(f, STAMPED.includes(f) ? {} : { cache: 'no-cache' });
  if (!await ofThisBuild(f, r)) r = await fetch(f, { cache: 'reload' });
  if (!await ofThisBuild(f, r)) throw new Error(`${f} is not of build ${BUILD}`);
  if (f === './index.html') await c.put('./', r.clone());
  await c.put(f, r);
}))).then(() => self.skipWaiting())));
self.addEventListener('activate', e => e.waitUntil(
  caches.keys().then(keys => Promise.all(keys.filter(k => k !== CACHE).map(k => caches.delete(k)))).then(() => self.clients.claim())));
self.addEventListener('fetch', e => {
  if (e.request.method !== 'GET') return;
  // The build's own files come from its cache; the page whatever its query (?fbclid=...),
  // so that it always comes with this build's script and WebAssembly. Anything else from
  // the network, or from the cache when there is no network.
  const page = e.request.mode === 'navigate';
  e.respondWith(caches.open(CACHE).then(c => c.match(e.request, { ignoreSearch: page })
    .then(hit => hit || fetch(e.request).catch(() => c.match(e.request, { ignoreSearch: true })))));
});
