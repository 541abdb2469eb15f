const kSite = {version: 'unbuilt', files: []};  // scripts/web writes the site's own here
// The service worker: keeps every file of the site in a cache named after its version, and
// answers from there, so that the game plays with no network after the first visit. A new
// build brings a new version and so a new cache, which replaces the old one.
'use strict';

const kCache = `glix-${kSite.version}`;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(kCache);
    // Each file as the server has it now, not what the browser's own cache kept of another
    // version; a file the page has just fetched comes as "not modified", not again whole.
    // The page itself comes once, for "./", and is kept under its own name as well.
    const files = kSite.files.filter((file) => file !== 'index.html');
    await cache.addAll(files.map((file) => new Request(file, {cache: 'no-cache'})));
    if (files.length < kSite.files.length) await cache.put('index.html', await cache.match('./'));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('glix-') && name !== kCache) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith((async () => {
    const cache = await caches.open(kCache);
    // The page itself, whatever its query (?wait-count-us=) says.
    const kept = await cache.match(event.request,
                                   {ignoreSearch: event.request.mode === 'navigate'});
    return kept || fetch(event.request);
  })());
});
