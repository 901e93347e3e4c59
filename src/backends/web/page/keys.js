// Keys: the browser's key events queued for the program, and the program's waits.
(function () {
  'use strict';
  // Keys that only modify others, or that name no key.
  const NOT_KEYS = new Set(['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'OS', 'CapsLock',
    'NumLock', 'ScrollLock', 'Fn', 'Dead', 'Unidentified', 'Process', 'Compose']);
  const keys = [];
  let wake = null;
  let waiting = false;

  // One key for the program, as the browser names it (KeyboardEvent.key), with the modifier
  // bits shift 1, alt 2, ctrl 4, and those armed on the key bar. Every key takes this path.
  Page.pushKey = function (key, bits, timeStamp) {
    keys.push([key, bits | Page.takeArmedBits()]);
    Page.clearSelection();  // a key from the bar or the typing box ends it as a real key does
    Module.tarnexLastKeyMs = timeStamp;
    Page.startAudio();
    if (wake) wake();
  };

  Page.onKey = function (event) {
    // The page's own controls keep their keys (Enter and Space press a button).
    if (event.target && event.target.closest && event.target.closest('.controls')) return;
    if (NOT_KEYS.has(event.key) || !Module.tarnexRunning) return;
    // The program takes no Tab: it moves between the screen and the page's buttons.
    if (event.key === 'Tab' && !event.ctrlKey && !event.altKey) return;
    if (event.isComposing) return;  // the typing input takes the composed character
    const altGr = event.getModifierState && event.getModifierState('AltGraph');
    let bits = 0;
    if (event.shiftKey) bits |= 1;
    if (event.altKey && !altGr) bits |= 2;
    if (event.ctrlKey && !altGr) bits |= 4;
    event.preventDefault();  // F1, F5, F12, Backspace and the rest are the program's
    Page.pushKey(event.key, bits, event.timeStamp);
  };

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
        Page.started();
        setTimeout(Page.makeAudio, 0);
      }
      timer = setTimeout(done, forKey && keys.length ? 0 : ms);
    });
  };

  // Whether the program waits for a key with none queued (for tests and benchmarks).
  Module.tarnexIdle = function () { return waiting && keys.length === 0; };
})();
