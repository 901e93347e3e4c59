// The page's side of the web back end (web.cpp): the canvas, the key queue and the waits,
// Web Audio tones, the print view, and the files kept in the browser's storage (IndexedDB)
// with the files bar under the canvas.
(function () {
  'use strict';
  const DIR = '/tarnex';
  const DATA = '/data';
  const HELP_FILES = ['THELP32.qkh', 'Tinfo.qkh'];
  const WIDTH = 640;
  const FULL_HEIGHT = 480;
  // Keys that only modify others, or that name no key.
  const NOT_KEYS = new Set(['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'OS', 'CapsLock',
    'NumLock', 'ScrollLock', 'Fn', 'Dead', 'Unidentified', 'Process', 'Compose']);

  let canvas = null;
  let context = null;
  let height = 400;
  const keys = [];
  let wake = null;
  let waiting = false;
  let audio = null;

  function element(id) { return document.getElementById(id); }

  // Whole-number scale that fits the window above the files bar, centred.
  function fit() {
    if (!canvas) return;
    const bar = element('files');
    const room = window.innerHeight - (bar ? bar.offsetHeight : 0);
    const scale = Math.max(1, Math.floor(Math.min(window.innerWidth / WIDTH, room / FULL_HEIGHT)));
    canvas.style.width = WIDTH * scale + 'px';
    canvas.style.height = height * scale + 'px';
    const stage = element('stage');
    stage.style.height = FULL_HEIGHT * scale + 'px';
    Module.tarnexScale = scale;
  }

  Module.tarnexSetHeight = function (h) {
    canvas = element('screen');
    height = h;
    canvas.width = WIDTH;
    canvas.height = h;
    context = canvas.getContext('2d');
    context.fillStyle = '#000';
    context.fillRect(0, 0, WIDTH, h);
    fit();
  };

  // A rectangle of the picture (0xRRGGBB pixels, `stride` a row) to the canvas.
  Module.tarnexBlit = function (pointer, stride, x, y, w, h) {
    const image = context.createImageData(w, h);
    const out = image.data;
    const pixels = HEAPU32;
    let o = 0;
    for (let r = 0; r < h; ++r) {
      let s = (pointer >> 2) + (y + r) * stride + x;
      for (let c = 0; c < w; ++c, ++s) {
        const v = pixels[s];
        out[o++] = (v >> 16) & 255;
        out[o++] = (v >> 8) & 255;
        out[o++] = v & 255;
        out[o++] = 255;
      }
    }
    context.putImageData(image, x, y);
    // For the benchmark: how much was drawn, and when.
    Module.tarnexPaints = (Module.tarnexPaints || 0) + 1;
    Module.tarnexLastPaintMs = performance.now();
  };

  // Browsers let a page sound only after a gesture: the audio is made ready (it takes a
  // while) once the menu is up, and the first key lets it sound.
  function makeAudio() {
    if (audio) return;
    const Context = window.AudioContext || window.webkitAudioContext;
    if (Context) audio = new Context();
  }

  function startAudio() {
    makeAudio();
    if (audio && audio.state === 'suspended') audio.resume();
  }

  Module.tarnexTone = function (freq, ms) {
    if (!audio || freq <= 0 || ms <= 0) return;
    const oscillator = audio.createOscillator();
    const gain = audio.createGain();
    oscillator.type = 'square';
    oscillator.frequency.value = freq;
    gain.gain.value = 0.08;
    oscillator.connect(gain);
    gain.connect(audio.destination);
    const start = audio.currentTime;
    oscillator.start(start);
    oscillator.stop(start + ms / 1000);
  };

  function onKey(event) {
    if (event.target && event.target.closest && event.target.closest('#files')) return;
    if (NOT_KEYS.has(event.key) || !Module.tarnexRunning) return;
    const altGr = event.getModifierState && event.getModifierState('AltGraph');
    let bits = 0;
    if (event.shiftKey) bits |= 1;
    if (event.altKey && !altGr) bits |= 2;
    if (event.ctrlKey && !altGr) bits |= 4;
    keys.push([event.key, bits]);
    Module.tarnexLastKeyMs = event.timeStamp;
    event.preventDefault();  // F1, F5, F12, Backspace and the rest are the program's
    startAudio();
    if (wake) wake();
  }

  Module.tarnexTakeKey = function (buffer, size) {
    if (!keys.length) return -1;
    const [key, bits] = keys.shift();
    stringToUTF8(key, buffer, size);
    return bits;
  };

  // Resolves after `ms`; a wait for a key also at once when one comes. The program's sleeps
  // (the length of a tone, a pause) take their whole time.
  Module.tarnexWait = function (ms, forKey) {
    return new Promise(function (resolve) {
      let timer = null;
      const done = function () {
        clearTimeout(timer);
        wake = null;
        waiting = false;
        resolve();
      };
      if (forKey) wake = done;
      waiting = forKey && ms > 0;
      if (waiting && Module.tarnexFirstWaitMs === undefined) {
        Module.tarnexFirstWaitMs = performance.now();
        setTimeout(makeAudio, 0);
      }
      timer = setTimeout(done, forKey && keys.length ? 0 : ms);
    });
  };

  // Whether the program waits for a key with none queued (for tests and benchmarks).
  Module.tarnexIdle = function () { return waiting && keys.length === 0; };

  Module.tarnexPrint = function (text) {
    element('print-view').textContent = text;
    setTimeout(function () { window.print(); }, 0);
  };

  Module.tarnexEnded = function () {
    Module.tarnexRunning = false;
    element('ended').hidden = false;
  };

  // ---- Files -------------------------------------------------------------------------------

  let signature = null;
  let listed = [];
  let syncing = false;
  let syncAgain = false;

  function storedFiles() {
    const files = [];
    for (const name of FS.readdir(DIR)) {
      if (name.startsWith('.')) continue;  // the program's own files in the making
      const stat = FS.stat(DIR + '/' + name);
      if (FS.isFile(stat.mode)) files.push({ name: name, size: stat.size, mtime: +stat.mtime });
    }
    files.sort(function (a, b) { return a.name < b.name ? -1 : a.name > b.name ? 1 : 0; });
    return files;
  }

  function persist() {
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
        persist();
      }
    });
  }

  function download(name) {
    const blob = new Blob([FS.readFile(DIR + '/' + name)], { type: 'application/octet-stream' });
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 60000);
  }

  function refocus() { if (canvas) canvas.focus(); }

  function showFiles(files) {
    const list = element('file-list');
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
      get.onclick = function () { download(file.name); refocus(); };
      const remove = document.createElement('button');
      remove.textContent = 'Delete';
      remove.onclick = function () {
        if (window.confirm('Delete ' + file.name + ' from this browser?')) {
          FS.unlink(DIR + '/' + file.name);
          Module.tarnexFilesChanged();
        }
        refocus();
      };
      item.append(label, size, get, remove);
      list.appendChild(item);
    }
    element('no-files').hidden = files.length > 0;
  }

  // Called when the program waits for a key, and after a change from the bar: stores what
  // changed, shows the list again, and offers a new F12 snapshot for download at once.
  Module.tarnexFilesChanged = function () {
    const files = storedFiles();
    const now = JSON.stringify(files);
    if (now === signature) return;
    const before = new Set(listed.map(function (f) { return f.name; }));
    const first = signature === null;
    signature = now;
    listed = files;
    showFiles(files);
    if (!first) {
      persist();
      for (const file of files)
        if (!before.has(file.name) && /^SCREEN\d\d\.(TXT|PNG)$/.test(file.name)) download(file.name);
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
        FS.writeFile(DIR + '/' + name, new Uint8Array(buffer));
      }));
    }
    Promise.all(reads).then(function () {
      Module.tarnexFilesChanged();
      refocus();
    });
  }

  function setUpPage() {
    canvas = element('screen');
    document.addEventListener('keydown', onKey, true);
    window.addEventListener('resize', fit);
    element('upload-button').onclick = function () { element('upload').click(); };
    element('upload').onchange = function (event) {
      upload(event.target.files);
      event.target.value = '';
    };
    canvas.addEventListener('mousedown', function () { startAudio(); refocus(); });
    fit();
    refocus();
  }

  Module.preRun = (Module.preRun || []).concat(function () {
    setUpPage();
    FS.mkdir(DIR);
    FS.mount(IDBFS, {}, DIR);
    addRunDependency('tarnex-files');
    FS.syncfs(true, function (error) {
      if (error) console.error('TARNEX: the stored files could not be read', error);
      Module.tarnexFilesChanged();
      removeRunDependency('tarnex-files');
    });
    FS.mkdir(DATA);
    for (const name of HELP_FILES) {
      addRunDependency('tarnex-help-' + name);
      fetch(name).then(function (response) {
        return response.ok ? response.arrayBuffer() : null;
      }).then(function (buffer) {
        if (buffer) FS.writeFile(DATA + '/' + name, new Uint8Array(buffer));
      }).catch(function () {}).finally(function () {
        removeRunDependency('tarnex-help-' + name);
      });
    }
  });
  Module.onRuntimeInitialized = function () { Module.tarnexRunning = true; };
})();
