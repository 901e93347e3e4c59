// The files store: the program's directory kept in the browser's storage (IndexedDB).
(function () {
  'use strict';
  let syncing = false;
  let syncAgain = false;

  // The program's files as they are now, by name.
  Page.storedFiles = function () {
    const files = [];
    for (const name of FS.readdir(Page.DIR)) {
      if (name.startsWith('.')) continue;  // the program's own files in the making
      const stat = FS.stat(Page.DIR + '/' + name);
      if (FS.isFile(stat.mode)) files.push({ name: name, size: stat.size, mtime: +stat.mtime });
    }
    files.sort(function (a, b) { return a.name < b.name ? -1 : a.name > b.name ? 1 : 0; });
    return files;
  };

  // Writes what changed in the directory to the store.
  Page.persist = function () {
    if (syncing) {
      syncAgain = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) console.error('TARNEX: the files could not be stored', error);
      Module.tarnexSyncs = (Module.tarnexSyncs || 0) + 1;
      if (syncAgain) {
        syncAgain = false;
        Page.persist();
      }
    });
  };

  // Mounts the store and reads it before the program starts.
  Page.openStore = function () {
    FS.mkdir(Page.DIR);
    FS.mount(IDBFS, {}, Page.DIR);
    addRunDependency('tarnex-files');
    FS.syncfs(true, function (error) {
      if (error) console.error('TARNEX: the stored files could not be read', error);
      Module.tarnexFilesChanged();
      removeRunDependency('tarnex-files');
    });
  };
})();
