// The web game's offline copy: on its first load the page, its script, the wasm, the data, the
// manifest and the icons are kept in a cache named by the build, and from then on they come from
// there, so a reload without a network starts the game. A new build's worker fills a cache of its
// own and drops the old one. Nothing else (the services' answers above all) is ever kept.
'use strict';

const kCache = 'cooravel-@COORAVEL_BUILD@';
const kFiles = ['cooravel.html', 'cooravel.js', 'cooravel.wasm', 'cooravel.data', 'manifest.webmanifest',
  'icons/icon-192.png', 'icons/icon-512.png'];
const kScope = new URL('./', self.location).href;

self.addEventListener('install', (event) => {
  // Each file is fetched as the server has it now (revalidated, not an older copy).
  event.waitUntil(caches.open(kCache)
      .then((cache) => cache.addAll(kFiles.map((name) => new Request(name, {cache: 'no-cache'}))))
      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith('cooravel-') && n !== kCache)
          .map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (!url.href.startsWith(kScope)) return;
  let name = url.pathname.slice(new URL(kScope).pathname.length);
  if (name === '') name = 'cooravel.html';
  if (!kFiles.includes(name)) return;  // the settings file and every service go to the network
  // The page's address carries its arguments (?arg=...): the kept page is the same for all.
  event.respondWith(caches.open(kCache)
      .then((cache) => cache.match(name))
      .then((kept) => kept || fetch(request)));
});
