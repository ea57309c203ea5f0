// Kova's service worker: keeps every file of the site, so that the page loads and plays
// with no network after the first visit. The build fills in the file list and the version
// (a digest of the files); a new version is a new sw.js, which the browser installs on the
// next visit, dropping the old files.
//
// Network first: with a network each visit gets the site as it is now, every file from the
// same version; without one, the kept files.
'use strict';

const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = `kova-${VERSION}`;

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches.open(CACHE)
      .then((cache) => cache.addAll(FILES.map((file) => new Request(file, { cache: 'reload' }))))
      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((name) => name.startsWith('kova-') && name !== CACHE).map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

// The kept copy of `request`: the page itself whatever its query (?arg=...).
async function kept(request) {
  const cache = await caches.open(CACHE);
  const url = new URL(request.url);
  const found = request.mode === 'navigate' || url.pathname.endsWith('/')
    ? await cache.match(new URL('index.html', self.registration.scope).href)
    : await cache.match(request, { ignoreSearch: true });
  if (!found) throw new Error(`not kept: ${url.pathname}`);
  return found;
}

async function fromNetwork(request) {
  const response = await fetch(request, { cache: 'no-cache' });
  if (response.ok && response.type === 'basic' && !new URL(request.url).search) {
    const copy = response.clone();
    caches.open(CACHE).then((cache) => cache.put(request, copy)).catch(() => {});
  }
  return response;
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fromNetwork(request).catch(() => kept(request)));
});
