// Print: the program's printer output as a print view of the page; and the program's end.
(function () {
  'use strict';
  Module.tarnexPrint = function (text) {
    Page.element('print-view').textContent = text;
    setTimeout(function () { window.print(); }, 0);
  };

  Module.tarnexEnded = function () {
    Module.tarnexRunning = false;
    Page.element('ended').hidden = false;
  };
})();
