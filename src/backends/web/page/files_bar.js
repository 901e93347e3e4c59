// The files bar under the screen: the stored files with Download and Delete, Upload, and a
// line on the store (kept for good or not, room used and left, full or missing).
(function () {
  'use strict';
  let listed = [];
  // The bounds the program reads its files to (from the program; these until it says).
  const bounds = { small: 64 * 1024, plot: 1024 * 1024 };

  Module.tarnexFileBounds = function (small, plot) {
    bounds.small = small;
    bounds.plot = plot;
  };

  // The program's file names, and how many bytes the program would read of each kind (a
  // SCREENnn it never reads: a plot's picture is far smaller).
  const KINDS = [
    { pattern: /^GLOBAL[1-8]$/, bound: function () { return bounds.small; } },
    { pattern: /^MACROF[1-4]$/, bound: function () { return bounds.small; } },
    { pattern: /^PLT(FUNC|PRAM)[1-8]$/, bound: function () { return bounds.plot; } },
    { pattern: /^SCREEN\d\d\.(TXT|PNG)$/, bound: function () { return bounds.plot; } },
  ];
  const NAMES_TEXT = 'GLOBAL1…8, MACROF1…4, PLTFUNC1…8, PLTPRAM1…8, SCREEN01…99.TXT or .PNG';

  function kindOf(name) {
    return KINDS.find(function (kind) { return kind.pattern.test(name); }) || null;
  }

  // The program's name a downloaded file most likely had: "GLOBAL1 (1).txt" -> GLOBAL1,
  // "screen03 (2).png" -> SCREEN03.PNG. Null when it looks like none of them.
  function likelyName(name) {
    const m = /^([A-Za-z]+\d+)(?:\s*\(\d+\))?(\.[A-Za-z]+)?(?:\s*\(\d+\))?$/.exec(name.trim());
    if (!m) return null;
    const base = m[1].toUpperCase();
    const extension = (m[2] || '').toUpperCase();
    for (const guess of [base + extension, base])
      if (kindOf(guess)) return guess;
    return null;
  }
  Page.likelyProgramName = likelyName;

  function sizeText(bytes) {
    if (bytes < 1024) return bytes + (bytes === 1 ? ' byte' : ' bytes');
    const units = ['KB', 'MB', 'GB', 'TB'];
    let value = bytes / 1024;
    let unit = 0;
    while (value >= 1024 && unit < units.length - 1) {
      value /= 1024;
      ++unit;
    }
    return (value < 10 ? value.toFixed(1) : Math.round(value)) + ' ' + units[unit];
  }

  function say(text, isError) {
    const line = Page.element('files-message');
    line.textContent = text;
    line.className = isError ? 'error' : '';
  }

  function saveBytes(name, bytes) {
    const blob = new Blob([bytes], { type: 'application/octet-stream' });
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 60000);
  }

  // Offers a stored file for download (its bytes given, or read from the store).
  Page.download = function (name, bytes) {
    if (bytes) return saveBytes(name, bytes);
    Page.readStoredFile(name).then(function (stored) {
      if (stored) saveBytes(name, stored);
      else say(name + ' is no longer stored.', true);
    }, function () { say(name + ' could not be read from the store.', true); });
  };

  function showStore() {
    const s = Page.storeState();
    const parts = [];
    if (s.state === 'unavailable') {
      parts.push('This browser gives the page no store (a private window?): files are not ' +
                 'kept, and a save fails with "Disk not ready".');
    } else if (s.state === 'full') {
      parts.push('The store is full: the last save was not stored ("Disk not ready"). ' +
                 'Download and delete files to make room.');
    } else if (s.error === 'silent') {
      parts.push('The store did not answer: the last save was not stored ("Disk not ready").');
    } else if (s.error) {
      parts.push('The store refused the last save ("Disk not ready").');
    }
    if (s.state !== 'unavailable') {
      if (s.persisted === true) parts.push('The browser keeps these files for good.');
      else if (s.persisted === false)
        parts.push('The browser may clear these files when it runs short of room: Download ' +
                   'keeps a copy.');
      if (s.usage !== null && s.quota)
        parts.push(sizeText(s.usage) + ' used, ' + sizeText(Math.max(0, s.quota - s.usage)) +
                   ' left.');
    }
    const line = Page.element('store-status');
    line.textContent = parts.join(' ');
    line.className = s.state === 'full' || s.state === 'unavailable' || s.error ? 'error' : '';
  }

  function showFiles(files) {
    listed = files;
    const list = Page.element('file-list');
    list.textContent = '';
    for (const file of files) {
      const item = document.createElement('li');
      const label = document.createElement('span');
      label.className = 'name';
      label.textContent = file.name;
      label.title = file.name;
      const size = document.createElement('span');
      size.className = 'size';
      size.textContent = file.size + (file.size === 1 ? ' byte' : ' bytes');
      const get = document.createElement('button');
      get.textContent = 'Download';
      get.onclick = function () { Page.download(file.name); Page.refocus(); };
      const remove = document.createElement('button');
      remove.textContent = 'Delete';
      remove.onclick = function () {
        if (window.confirm('Delete ' + file.name + ' from this browser?')) {
          Page.deleteStoredFile(file.name).then(function () { say('Deleted ' + file.name + '.'); },
            function () { say(file.name + ' could not be deleted: the store did not take it.', true); });
        }
        Page.refocus();
      };
      item.append(label, size, get, remove);
      list.appendChild(item);
    }
    Page.element('no-files').hidden = files.length > 0;
    showStore();
  }

  // The name a file from the desktop is stored under, asked for where it is not one of the
  // program's names; null when it is not to be stored.
  function nameFor(given) {
    if (kindOf(given)) return given;
    const answer = window.prompt('"' + given + '" is not one of the program\'s file names (' +
                                 NAMES_TEXT + '). Store it as:', likelyName(given) || '');
    if (answer === null) return null;
    const name = answer.trim().toUpperCase();
    if (kindOf(name)) return name;
    say('"' + given + '" was not stored: "' + answer + '" is not one of the program\'s file ' +
        'names (' + NAMES_TEXT + ').', true);
    return null;
  }

  // One file from the desktop: named, checked against the program's bound, stored after a
  // question where it would replace a stored file. Resolves to a line for the bar, or null.
  function uploadOne(file) {
    const given = String(file.name).split(/[\\/]/).pop();
    const name = nameFor(given);
    if (!name) return Promise.resolve(null);
    const bound = kindOf(name).bound();
    if (file.size > bound) {
      return Promise.reject(new Error('"' + given + '" was not stored: ' + file.size +
        ' bytes, more than the ' + bound + ' (' + sizeText(bound) + ') the program reads of a ' +
        name + ' file.'));
    }
    const stored = listed.some(function (f) { return f.name === name; });
    if (stored && !window.confirm(name + ' is already stored in this browser. Replace it with "' +
                                  given + '"?'))
      return Promise.resolve(name + ' was kept as it was.');
    return file.arrayBuffer().then(function (buffer) {
      return Page.writeStoredFile(name, new Uint8Array(buffer));
    }).then(function () {
      return 'Stored "' + given + '" as ' + name + '.';
    }, function () {
      throw new Error('"' + given + '" was not stored: the browser\'s store did not take it.');
    });
  }

  // Several files one after another, so that each question is asked on its own.
  function upload(files) {
    const lines = [];
    let failed = false;
    let chain = Promise.resolve();
    for (const file of files) {
      chain = chain.then(function () { return uploadOne(file); }).then(function (line) {
        if (line) lines.push(line);
      }, function (error) {
        failed = true;
        lines.push(error.message);
      });
    }
    return chain.then(function () {
      if (lines.length) say(lines.join(' '), failed);
      Page.refocus();
    });
  }

  Page.setUpFilesBar = function () {
    Page.onFilesChanged(showFiles);
    // The keys go back to the screen while the chooser is open, so that they reach the
    // program after it, chosen or cancelled.
    Page.element('upload-button').onclick = function () {
      Page.element('upload').click();
      Page.refocus();
    };
    Page.element('upload').addEventListener('cancel', Page.refocus);
    Page.element('upload').onchange = function (event) {
      const files = Array.from(event.target.files);
      event.target.value = '';
      upload(files);
    };
    Page.setUpSharing();
    Page.setUpOpening();
  };

  // Kept for scripts that write into the directory in memory themselves: shows it again.
  Module.tarnexFilesChanged = function () { Page.notifyFilesChanged(); };
})();
