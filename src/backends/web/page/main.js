// The page's start: its controls set up, the store and the help files read before the
// program runs.
(function () {
  'use strict';
  function setUpPage() {
    const canvas = Page.canvas = Page.element('screen');
    document.addEventListener('keydown', Page.onKey, true);
    window.addEventListener('resize', Page.fit);
    Page.setUpFilesBar();
    canvas.addEventListener('mousedown', function () { Page.startAudio(); Page.refocus(); });
    Page.fit();
    Page.refocus();
  }

  function fetchHelp() {
    FS.mkdir(Page.DATA);
    for (const name of Page.HELP_FILES) {
      addRunDependency('tarnex-help-' + name);
      fetch(name).then(function (response) {
        return response.ok ? response.arrayBuffer() : null;
      }).then(function (buffer) {
        if (buffer) FS.writeFile(Page.DATA + '/' + name, new Uint8Array(buffer));
      }).catch(function () {}).finally(function () {
        removeRunDependency('tarnex-help-' + name);
      });
    }
  }

  Module.preRun = (Module.preRun || []).concat(function () {
    setUpPage();
    Page.openStore();
    fetchHelp();
  });
  Module.onRuntimeInitialized = function () { Module.tarnexRunning = true; };
})();
