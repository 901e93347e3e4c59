// The files store: each of the program's files a record of its own in the browser's
// IndexedDB, so that a save, an upload or a delete changes that one file and nothing else.
// The program's directory in memory mirrors the store; the page's other tabs hear of every
// change (BroadcastChannel) and read that file again.
//
// For the page's other scripts:
//   Page.writeStoredFile(name, bytes)  resolves once the store holds the file; rejects when
//                                      the store is full, missing or silent past its time
//   Page.readStoredFile(name)          resolves to the bytes (Uint8Array), or null
//   Page.deleteStoredFile(name)        resolves once it is gone
//   Page.storedFiles()                 resolves to [{name, size, mtime}] sorted by name
//   Page.onFilesChanged(listener)      listener(files) after every change, here or in a tab
//   Page.storeState()                  {state: 'opening'|'ready'|'full'|'unavailable', ...}
(function () {
  'use strict';
  const DB_NAME = 'tarnex-files';
  const STORE = 'files';
  const OLD_DB = '/tarnex';  // earlier pages kept the whole directory there
  // A write the browser has not confirmed by then counts as failed: the program must go on.
  const WRITE_LIMIT_MS = 1500;
  const OPEN_LIMIT_MS = 5000;
  const listeners = [];
  const status = { state: 'opening', persisted: null, usage: null, quota: null, error: '' };
  let db = null;
  let opened = null;  // resolves once the store is open (or known to be missing)
  const storeOpen = new Promise(function (resolve) { opened = resolve; });
  let channel = null;
  let askedToPersist = false;
  let notifying = null;

  function isStorableName(name) {
    return typeof name === 'string' && name !== '' && !name.startsWith('.') &&
           !/[\/\\\0]/.test(name);
  }
  Page.isStorableName = isStorableName;

  function memoryPath(name) { return Page.DIR + '/' + name; }

  function inMemory(name) {
    try { return FS.readFile(memoryPath(name)); } catch (e) { return null; }
  }

  // The most a file system's name holds (255 bytes of UTF-8); a longer name stays in the
  // store and the bar, but no program could open it.
  function fitsDirectory(name) { return new TextEncoder().encode(name).length <= 255; }

  // The mirror in memory takes the store's version of one file (null: none).
  function mirror(name, bytes) {
    if (!fitsDirectory(name)) return;
    if (bytes) {
      const old = inMemory(name);
      if (!old || old.length !== bytes.length || old.some(function (b, i) { return b !== bytes[i]; }))
        FS.writeFile(memoryPath(name), bytes);
    } else if (inMemory(name)) {
      FS.unlink(memoryPath(name));
    }
  }

  function memoryFiles() {
    const files = [];
    for (const name of FS.readdir(Page.DIR)) {
      if (name.startsWith('.')) continue;  // the program's own files in the making
      const stat = FS.stat(memoryPath(name));
      if (FS.isFile(stat.mode)) files.push({ name: name, size: stat.size, mtime: +stat.mtime });
    }
    return files;
  }

  function byName(a, b) { return a.name < b.name ? -1 : a.name > b.name ? 1 : 0; }

  // One transaction on the store; resolves with what `work` returns once it is committed.
  // A script that asks before the store is open waits for it.
  function transact(mode, work, limitMs) {
    return storeOpen.then(function () { return transactNow(mode, work, limitMs); });
  }

  function transactNow(mode, work, limitMs) {
    if (!db) return Promise.reject(new Error('unavailable'));
    return new Promise(function (resolve, reject) {
      let result;
      let timer = null;
      let tx;
      const fail = function (error) {
        clearTimeout(timer);
        reject(error || new Error('failed'));
      };
      try {
        tx = db.transaction(STORE, mode);
        result = work(tx.objectStore(STORE));
      } catch (error) {
        return fail(error);
      }
      tx.oncomplete = function () {
        clearTimeout(timer);
        resolve(typeof result === 'function' ? result() : result);
      };
      tx.onabort = function () { fail(tx.error); };
      tx.onerror = function (event) { event.preventDefault(); };  // onabort reports it
      if (limitMs) {
        timer = setTimeout(function () {
          try { tx.abort(); } catch (e) { /* already over */ }
          reject(new Error('timeout'));
        }, limitMs);
      }
    });
  }

  function noteFailure(error) {
    const name = error && error.name;
    status.state = !db ? 'unavailable' : name === 'QuotaExceededError' ? 'full' : status.state;
    status.error = name === 'QuotaExceededError' ? 'full'
                 : error && error.message === 'timeout' ? 'silent' : 'failed';
    notify();
  }

  function noteSuccess() {
    if (status.state === 'full' || status.error) {
      status.state = 'ready';
      status.error = '';
    }
    if (!askedToPersist && navigator.storage && navigator.storage.persist) {
      askedToPersist = true;  // asked once, at the first save
      navigator.storage.persist().then(function (granted) {
        status.persisted = granted;
        notify();
      }, function () {});
    }
  }

  function tell(name) {
    if (channel) channel.postMessage({ name: name });
  }

  // Stores `bytes` as `name`. With `replace` false a stored file of that name (for a
  // SCREENnn, of either kind: a number is free only when neither is there) stays, and the
  // promise resolves to false. Resolves to true once stored.
  function put(name, bytes, replace) {
    if (!isStorableName(name)) return Promise.reject(new Error('name'));
    const record = { name: name, bytes: bytes, mtime: Date.now() };
    const screen = /^(SCREEN\d\d)\.(TXT|PNG)$/.exec(name);
    return transact('readwrite', function (store) {
      if (replace) {
        store.put(record);
        return true;
      }
      let stored = false;
      const names = screen ? [screen[1] + '.TXT', screen[1] + '.PNG'] : [name];
      const counts = names.map(function (n) { return store.count(n); });
      counts[counts.length - 1].onsuccess = function () {
        if (counts.every(function (c) { return c.result === 0; })) {
          store.add(record);
          stored = true;
        }
      };
      return function () { return stored; };
    }, WRITE_LIMIT_MS).then(function (stored) {
      noteSuccess();
      if (stored) tell(name);
      return stored;
    }, function (error) {
      noteFailure(error);
      // A write that answers after its time still counts: the mirror follows the store.
      setTimeout(function () { refresh(name); }, WRITE_LIMIT_MS);
      throw error;
    });
  }

  Page.writeStoredFile = function (name, bytes) {
    return put(name, new Uint8Array(bytes), true).then(function () {
      mirror(name, new Uint8Array(bytes));
      notify();
    });
  };

  Page.readStoredFile = function (name) {
    let request;
    return transact('readonly', function (store) {
      request = store.get(name);
      return function () { return request.result ? request.result.bytes : null; };
    });
  };

  Page.deleteStoredFile = function (name) {
    return transact('readwrite', function (store) { store.delete(name); }, WRITE_LIMIT_MS)
      .then(function () {
        noteSuccess();
        mirror(name, null);
        tell(name);
        notify();
      }, function (error) {
        noteFailure(error);
        throw error;
      });
  };

  Page.storedFiles = function () {
    let request;
    return storeOpen.then(function () {
      if (!db) return memoryFiles().sort(byName);  // nothing is kept: what this tab has
      return transactNow('readonly', function (store) {
        request = store.getAll();
        return function () {
          return request.result.map(function (r) {
            return { name: r.name, size: r.bytes.length, mtime: r.mtime };
          }).sort(byName);
        };
      });
    });
  };

  Page.onFilesChanged = function (listener) { listeners.push(listener); };

  Page.storeState = function () { return Object.assign({}, status); };

  // Listeners hear once for a burst of changes.
  function notify() {
    if (notifying) return;
    notifying = setTimeout(function () {
      notifying = null;
      const estimate = navigator.storage && navigator.storage.estimate
        ? navigator.storage.estimate().catch(function () { return null; }) : Promise.resolve(null);
      Promise.all([Page.storedFiles().catch(function () { return memoryFiles().sort(byName); }),
                   estimate]).then(function (both) {
        if (both[1]) {
          status.usage = both[1].usage;
          status.quota = both[1].quota;
        }
        for (const listener of listeners) listener(both[0]);
      });
    }, 0);
  }
  Page.notifyFilesChanged = notify;

  // One file read again from the store into the mirror (another tab changed it).
  function refresh(name) {
    return Page.readStoredFile(name).then(function (bytes) {
      mirror(name, bytes);
      notify();
    }, function () {});
  }

  // The whole mirror made equal to the store (at the start, and when the page comes back
  // into view, in case a message from another tab was missed).
  function refreshAll() {
    if (!db) return Promise.resolve();
    let request;
    return transactNow('readonly', function (store) {
      request = store.getAll();
      return function () { return request.result; };
    }).then(function (records) {
      const names = new Set();
      for (const record of records) {
        if (!isStorableName(record.name)) continue;
        names.add(record.name);
        mirror(record.name, record.bytes);
      }
      for (const file of memoryFiles())
        if (!names.has(file.name)) mirror(file.name, null);
      notify();
    }, function () {});
  }

  // The program's side: a finished file at `path` to be stored as `name` before it takes
  // that name. 0 stored, 1 the name is taken, 2 failed. Never throws (the program waits).
  Module.tarnexStoreFile = function (path, name, replace) {
    let bytes;
    try {
      bytes = FS.readFile(path);
    } catch (e) {
      return Promise.resolve(2);
    }
    return put(name, bytes, replace).then(function (stored) {
      if (!stored) return 1;
      // After the program has given the file its name here.
      setTimeout(function () {
        refresh(name);
        if (/^SCREEN\d\d\.(TXT|PNG)$/.test(name)) Page.download(name, bytes);
      }, 0);
      return 0;
    }, function () { return 2; });
  };

  // A promise that settles with `value` after `ms` unless it has settled before: the page
  // must start even where the browser never answers (a full store may hold an open back).
  function atMost(ms, value, promise) {
    return Promise.race([promise, new Promise(function (resolve) {
      setTimeout(function () { resolve(value); }, ms);
    })]);
  }

  // Earlier pages' files, each copied unless the store already has that name; the old
  // database is removed once they all are.
  function takeOldFiles() {
    return atMost(OPEN_LIMIT_MS, null, new Promise(function (resolve) {
      let request;
      try {
        request = indexedDB.open(OLD_DB);
      } catch (e) {
        return resolve();
      }
      request.onupgradeneeded = function () { request.transaction.abort(); };  // none there
      request.onerror = function () { resolve(); };
      request.onsuccess = function () {
        const old = request.result;
        if (!old.objectStoreNames.contains('FILE_DATA')) {
          old.close();
          indexedDB.deleteDatabase(OLD_DB);
          return resolve();
        }
        const read = old.transaction('FILE_DATA', 'readonly').objectStore('FILE_DATA');
        const keys = read.getAllKeys();
        const values = read.getAll();
        values.onsuccess = function () {
          old.close();
          const prefix = OLD_DB + '/';
          const records = [];
          keys.result.forEach(function (key, i) {
            const name = String(key).slice(prefix.length);
            const value = values.result[i];
            if (String(key).startsWith(prefix) && isStorableName(name) && value && value.contents)
              records.push({ name: name, bytes: new Uint8Array(value.contents),
                             mtime: +value.timestamp || Date.now() });
          });
          transactNow('readwrite', function (store) {
            for (const record of records) {
              const count = store.count(record.name);
              count.onsuccess = function () { if (count.result === 0) store.add(record); };
            }
          }).then(function () { indexedDB.deleteDatabase(OLD_DB); }, function () {})
            .finally(resolve);
        };
        values.onerror = function () { old.close(); resolve(); };
      };
    }));
  }

  function openDatabase() {
    return atMost(OPEN_LIMIT_MS, null, new Promise(function (resolve) {
      let request;
      try {
        request = indexedDB.open(DB_NAME, 1);
      } catch (e) {
        return resolve(null);  // no IndexedDB here (some private windows)
      }
      request.onupgradeneeded = function () {
        request.result.createObjectStore(STORE, { keyPath: 'name' });
      };
      request.onsuccess = function () { resolve(request.result); };
      request.onerror = function (event) {
        event.preventDefault();
        resolve(null);
      };
      request.onblocked = function () { resolve(null); };
    }));
  }

  // Opens the store and fills the mirror before the program starts.
  Page.openStore = function () {
    FS.mkdir(Page.DIR);
    addRunDependency('tarnex-files');
    openDatabase().then(function (database) {
      db = database;
      status.state = db ? 'ready' : 'unavailable';
      opened();
      if (!db) return null;
      db.onversionchange = function () { db.close(); };
      if ('BroadcastChannel' in window) {
        channel = new BroadcastChannel(DB_NAME);
        channel.onmessage = function (event) {
          if (event.data && isStorableName(event.data.name)) refresh(event.data.name);
        };
      }
      document.addEventListener('visibilitychange', function () {
        if (document.visibilityState === 'visible') refreshAll();
      });
      window.addEventListener('focus', refreshAll);
      if (navigator.storage && navigator.storage.persisted)
        navigator.storage.persisted().then(function (p) { status.persisted = p; notify(); },
                                           function () {});
      return takeOldFiles().then(refreshAll);
    }).catch(function (error) {
      console.error('TARNEX: the stored files could not be read', error);
    }).finally(function () {
      opened();
      notify();
      removeRunDependency('tarnex-files');
    });
  };
})();
