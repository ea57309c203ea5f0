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

// The page registers this once it has started, so that the files it loaded are in the
// browser's cache: each is asked for as the server has it now (no-cache), which a server
// answers for an unchanged file with "not modified" and no second download; only the files
// the page has not needed yet (the hints' worker, the other language) come down in full.
// The page itself is asked for under the address it was opened with (its query and all),
// which is how the browser's cache holds it.
async function keepSite(cache) {
  const start = new URL(self.registration.scope).pathname;
  const opened = (await self.clients.matchAll({ type: 'window', includeUncontrolled: true }))
    .map((client) => new URL(client.url)).find((url) => url.pathname === start || url.pathname === `${start}index.html`);
  if (opened) opened.hash = '';
  await cache.addAll(FILES.filter((file) => file !== 'index.html').map((file) => new Request(file, { cache: 'no-cache' })));
  const page = await fetch(new Request(opened ? opened.href : 'index.html', { cache: 'no-cache' }));
  if (!page.ok) throw new Error(`index.html: ${page.status}`);
  await cache.put(new URL('index.html', self.registration.scope).href, page);
}

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then(keepSite).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((name) => name.startsWith('kova-') && name !== CACHE).map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

// Where a response is kept: the page itself under index.html whatever its query (?arg=...),
// any other file under its path.
function keptAs(request) {
  const url = new URL(request.url);
  if (request.mode === 'navigate' || url.pathname.endsWith('/')) return new URL('index.html', self.registration.scope).href;
  url.search = '';
  return url.href;
}

async function kept(request) {
  const found = await (await caches.open(CACHE)).match(keptAs(request));
  if (!found) throw new Error(`not kept: ${request.url}`);
  return found;
}

async function fromNetwork(request) {
  const response = await fetch(request, { cache: 'no-cache' });
  if (response.ok && response.type === 'basic') {
    const copy = response.clone();
    caches.open(CACHE).then((cache) => cache.put(keptAs(request), copy)).catch(() => {});
  }
  return response;
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fromNetwork(request).catch(() => kept(request)));
});
