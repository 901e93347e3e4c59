// The page's service worker: every file of the page kept in a cache named after the build,
// answered from there first, so that the program starts with no network after one visit.
// A new build is fetched whole while the old one runs and is used from the next load on:
// a page never mixes files of two builds.
'use strict';
const BUILD = '@TARNEX_BUILD@';
const FILES = [@TARNEX_SITE_FILES@];
const CACHE = 'tarnex-' + BUILD;
const PREFIX = 'tarnex-';

self.addEventListener('install', function (event) {
  // Asked again of the server (304 when unchanged), never taken from the HTTP cache, which
  // may hold files of the build before.
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return cache.addAll(FILES.map(function (name) {
      return new Request(name, { cache: 'no-cache' });
    }));
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.startsWith(PREFIX) && name !== CACHE;
    }).map(function (name) { return caches.delete(name); }));
  }));
});

// The waiting worker of a new build takes over when the page that runs the old one asks.
self.addEventListener('message', function (event) {
  if (event.data === 'tarnex-take-over') self.skipWaiting();
});

const RELOAD = '<!doctype html><meta http-equiv="refresh" content="0">';

// The page's address alone stands for index.html; a query (a problem set's link) changes no file.
function fromCache(request) {
  const url = new URL(request.url);
  url.search = '';
  const scope = new URL(self.registration.scope);
  const key = url.href === scope.href ? new URL('index.html', scope).href : request;
  return caches.open(CACHE).then(function (cache) {
    return cache.match(key, { ignoreSearch: true });
  }).then(function (answer) { return answer || fetch(request); });
}

// A load of the page while a new build waits: when this is the only page of the program, the
// new build takes over and the page loads again, all of it from the new build's cache.
function load(request) {
  const waiting = self.registration.waiting;
  if (!waiting) return fromCache(request);
  return self.clients.matchAll({ type: 'window' }).then(function (pages) {
    if (pages.length > 1) return fromCache(request);
    waiting.postMessage('tarnex-take-over');
    return new Response(RELOAD, { headers: { 'Content-Type': 'text/html' } });
  });
}

self.addEventListener('fetch', function (event) {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(request.mode === 'navigate' ? load(request) : fromCache(request));
});
