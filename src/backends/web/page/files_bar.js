// The files bar under the screen: the stored files with Download and Delete, and Upload.
(function () {
  'use strict';
  let signature = null;
  let listed = [];

  // Offers a stored file for download (its bytes given, or read from the store).
  Page.download = function (name, bytes) {
    const blob = new Blob([bytes || FS.readFile(Page.DIR + '/' + name)],
                          { type: 'application/octet-stream' });
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 60000);
  };

  function showFiles(files) {
    const list = Page.element('file-list');
    list.textContent = '';
    for (const file of files) {
      const item = document.createElement('li');
      const label = document.createElement('span');
      label.className = 'name';
      label.textContent = file.name;
      const size = document.createElement('span');
      size.className = 'size';
      size.textContent = file.size + ' bytes';
      const get = document.createElement('button');
      get.textContent = 'Download';
      get.onclick = function () { Page.download(file.name); Page.refocus(); };
      const remove = document.createElement('button');
      remove.textContent = 'Delete';
      remove.onclick = function () {
        if (window.confirm('Delete ' + file.name + ' from this browser?')) {
          FS.unlink(Page.DIR + '/' + file.name);
          Module.tarnexFilesChanged();
        }
        Page.refocus();
      };
      item.append(label, size, get, remove);
      list.appendChild(item);
    }
    Page.element('no-files').hidden = files.length > 0;
  }

  // Called when the program waits for a key, and after a change from the bar: stores what
  // changed, shows the list again, and offers a new F12 snapshot for download at once.
  Module.tarnexFilesChanged = function () {
    const files = Page.storedFiles();
    const now = JSON.stringify(files);
    if (now === signature) return;
    const before = new Set(listed.map(function (f) { return f.name; }));
    const first = signature === null;
    signature = now;
    listed = files;
    showFiles(files);
    if (!first) {
      Page.persist();
      for (const file of files)
        if (!before.has(file.name) && /^SCREEN\d\d\.(TXT|PNG)$/.test(file.name))
          Page.download(file.name);
    }
  };

  // Only a plain name of this directory: a path never reaches the file system.
  function safeName(name) {
    const base = String(name).split(/[\\/]/).pop();
    return base && base !== '.' && base !== '..' && !base.startsWith('.') ? base : null;
  }

  function upload(fileList) {
    const reads = [];
    for (const file of fileList) {
      const name = safeName(file.name);
      if (!name) continue;
      reads.push(file.arrayBuffer().then(function (buffer) {
        FS.writeFile(Page.DIR + '/' + name, new Uint8Array(buffer));
      }));
    }
    Promise.all(reads).then(function () {
      Module.tarnexFilesChanged();
      Page.refocus();
    });
  }

  Page.setUpFilesBar = function () {
    // The keys go back to the screen while the chooser is open, so that they reach the
    // program after it, chosen or cancelled.
    Page.element('upload-button').onclick = function () {
      Page.element('upload').click();
      Page.refocus();
    };
    Page.element('upload').addEventListener('cancel', Page.refocus);
    Page.element('upload').onchange = function (event) {
      upload(event.target.files);
      event.target.value = '';
    };
    Page.setUpSharing();
    Page.setUpOpening();
  };
})();
