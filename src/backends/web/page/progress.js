// The start, shown: a progress line from the first moment (the page's own text until this
// script runs) until the program waits for its first key, then, on a first visit, a line on
// how to begin.
(function () {
  'use strict';
  const VISITED = 'tarnex-visited';
  // The program's code lies beside this script (read while it runs).
  const HERE = document.currentScript ? new URL('.', document.currentScript.src).href : '';

  function say(text) {
    const line = Page.element('progress');
    if (line) line.textContent = 'Loading TARNEX 3.2: ' + text;
  }

  function kilobytes(n) { return Math.round(n / 1024); }

  // The program's code, counted as it arrives (and compiled while it does).
  function counted(response) {
    if (!response.ok) throw new Error('HTTP ' + response.status);
    // A compressed transfer's length is not that of what arrives.
    const packed = response.headers.get('Content-Encoding');
    const total = packed ? 0 : Number(response.headers.get('Content-Length')) || 0;
    if (!response.body || !window.ReadableStream) return response;
    const reader = response.body.getReader();
    let got = 0;
    const stream = new ReadableStream({
      pull: function (controller) {
        return reader.read().then(function (part) {
          if (part.done) {
            say('compiling the program…');
            controller.close();
            return;
          }
          got += part.value.length;
          say('the program, ' + kilobytes(got) + (total ? ' of ' + kilobytes(total) : '') + ' KB');
          controller.enqueue(part.value);
        });
      },
    });
    return new Response(stream, { headers: { 'Content-Type': 'application/wasm' } });
  }

  Module.instantiateWasm = function (imports, receive) {
    say('the program…');
    const compile = function (response) {
      if (WebAssembly.instantiateStreaming)
        return WebAssembly.instantiateStreaming(response, imports);
      return response.arrayBuffer().then(function (bytes) {
        return WebAssembly.instantiate(bytes, imports);
      });
    };
    fetch(HERE + 'tarnex.wasm').then(counted).then(compile).then(function (result) {
      receive(result.instance, result.module);
    }).catch(function (error) {
      Page.element('progress').textContent =
        'TARNEX 3.2 could not be loaded (' + error.message + '). Reload the page to try again.';
    });
    return {};
  };

  Page.sayLoading = say;

  // The program waits for its first key: the menu is up.
  Page.started = function () {
    Page.element('progress').hidden = true;
    let visited = true;
    try {
      visited = window.localStorage.getItem(VISITED) !== null;
      window.localStorage.setItem(VISITED, '1');
    } catch (error) {
      visited = false;  // no storage: every visit is a first one
    }
    Page.element('first-visit').hidden = visited;
    Page.fit();
  };
})();
