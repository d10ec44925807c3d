// The page's offline cache: the page itself and every content file it fetched are kept in the
// browser's cache storage, so a second visit and play without a network need nothing from the
// server. Content and the module are served from the cache first (they change only with a new build,
// which brings a new cache name); the page and its index go to the network first and fall back to the
// cache. The start-up exchange, its pictures and pages are never cached: the app asks the server.
'use strict';

const BUILD = '@BUILD@';
const CACHE = 'playroom-' + BUILD;
const SHELL = ['./', 'index.html', 'start.js', 'playroom.js', 'playroom.wasm', 'manifest.webmanifest', 'icon.png',
  'goodbye.svg', 'content/index.json', 'content/packs/start.bin'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(SHELL)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('playroom-') && name !== CACHE)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

function scopePath(url) {
  const scope = new URL(self.registration.scope);
  return url.origin === scope.origin && url.pathname.startsWith(scope.pathname) ? url.pathname.slice(scope.pathname.length) : null;
}

async function cacheFirst(request) {
  const cache = await caches.open(CACHE);
  const kept = await cache.match(request);
  if (kept) return kept;
  const reply = await fetch(request);
  if (reply.ok) cache.put(request, reply.clone());
  return reply;
}

async function networkFirst(request) {
  const cache = await caches.open(CACHE);
  try {
    const reply = await fetch(request);
    if (reply.ok) cache.put(request, reply.clone());
    return reply;
  } catch (offline) {
    const kept = await cache.match(request, {ignoreSearch: true});
    if (kept) return kept;
    throw offline;
  }
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const path = scopePath(new URL(request.url));
  if (path === null) return;
  const shell = path === '' || SHELL.includes(path);
  const content = path.startsWith('content/packs/');
  if (content || path === 'playroom.wasm' || path === 'playroom.js') event.respondWith(cacheFirst(request));
  else if (shell) event.respondWith(networkFirst(request));
});
