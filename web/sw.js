// The page's service worker: every file of one build kept in a cache named after that build,
// so a visit starts from the cache (with no network too) and a new build, a new worker, brings
// its own cache and drops the old one. web/pack.js writes self.QUIVVLE_BUILD ({version, files})
// in front of this file.
'use strict';
const cacheName = `quivvle-${self.QUIVVLE_BUILD.version}`;

self.addEventListener('install', (event) => {
  // The page registers the worker once it has loaded, so these requests are mostly answered
  // by the browser's own cache revalidating (304s), not by the files again.
  event.waitUntil(caches.open(cacheName)
    .then((cache) => cache.addAll(self.QUIVVLE_BUILD.files))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('quivvle-') && n !== cacheName).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The page under any query (?seed=N) is the one page.
  const key = request.mode === 'navigate' ? new URL('./', self.registration.scope).href : request;
  event.respondWith(caches.open(cacheName)
    .then((cache) => cache.match(key, { ignoreSearch: request.mode === 'navigate' }))
    .then((hit) => hit || fetch(request)));
});
