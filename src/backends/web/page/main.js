// The page's start: its controls set up, the store and the help files read before the
// program runs.
(function () {
  'use strict';
  function setUpPage() {
    Page.canvas = Page.element('screen');
    document.addEventListener('keydown', Page.onKey, true);
    Page.setUpKeyBar();
    Page.setUpTyping();
    Page.setUpFilesBar();
    Page.setUpScreen();
    Page.setUpCopy();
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
    Page.sayLoading('the help files and the stored files…');
    setUpPage();
    Page.openStore();
    fetchHelp();
  });
  // The page's files are all loaded by now: keeping them for offline use costs the start nothing.
  Module.onRuntimeInitialized = function () {
    Page.sayLoading('starting…');
    Module.tarnexRunning = true;
    Page.keepOffline();
  };
})();
