// The page offline: its service worker keeps the files of the build (service_worker.js).
// A new build, once fetched, waits for the next load; the page says so in one line. Where
// there are no service workers (a file:// page, some private windows) the page runs as it is.
(function () {
  'use strict';
  function sayNewVersion() {
    const line = Page.element('new-version');
    if (line) line.hidden = false;
  }

  function watch(registration) {
    // Only a worker that replaces one is news: the first one simply keeps the page.
    if (registration.waiting && navigator.serviceWorker.controller) sayNewVersion();
    registration.addEventListener('updatefound', function () {
      const worker = registration.installing;
      if (!worker) return;
      worker.addEventListener('statechange', function () {
        if (worker.state === 'installed' && navigator.serviceWorker.controller) sayNewVersion();
      });
    });
    registration.update().catch(function () {});  // offline: the cached build runs on
  }

  Page.keepOffline = function () {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('service_worker.js').then(watch).catch(function () {});
  };
})();
