// Leaving the page: the browser's own "leave page?" question while the program runs and its
// registers or Global values have changed since the last save or load.
(function () {
  'use strict';
  let unsaved = false;

  Module.tarnexSetUnsaved = function (flag) { unsaved = flag; };

  window.addEventListener('beforeunload', function (event) {
    if (!unsaved || !Module.tarnexRunning) return;
    event.preventDefault();
    event.returnValue = '';  // older browsers ask only when this is set
  });
})();
