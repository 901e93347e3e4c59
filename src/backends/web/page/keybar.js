// The key bar: the keys a touch screen or a keyboard without F-keys lacks, pressed through the
// one key path. Alt and Ctrl are sticky: armed by one press, they go with the next key.
(function () {
  'use strict';
  // [label, the browser's name of the key]; Alt and Ctrl carry their modifier bit instead.
  const KEYS = [['Esc', 'Escape'], ['Enter', 'Enter'], ['⌫', 'Backspace'],
    ['←', 'ArrowLeft'], ['↑', 'ArrowUp'], ['↓', 'ArrowDown'], ['→', 'ArrowRight'],
    ['PgUp', 'PageUp'], ['PgDn', 'PageDown'], ['Home', 'Home'], ['End', 'End'],
    ['Ins', 'Insert'], ['Del', 'Delete'], ['Alt', 2], ['Ctrl', 4]];
  for (let n = 1; n <= 12; ++n) KEYS.push(['F' + n, 'F' + n]);
  const armed = new Map();  // modifier bit -> its button

  function disarm() {
    for (const button of armed.values()) button.setAttribute('aria-pressed', 'false');
    armed.clear();
  }

  function press(key) {
    if (Module.tarnexRunning) Page.pushKey(key, 0, performance.now());
  }

  function toggle(bit, button) {
    if (armed.has(bit)) {
      armed.delete(bit);
      button.setAttribute('aria-pressed', 'false');
    } else {
      armed.set(bit, button);
      button.setAttribute('aria-pressed', 'true');
    }
  }

  // The armed modifiers, for the key being pushed; they go with that one key only.
  Page.takeArmedBits = function () {
    let bits = 0;
    for (const bit of armed.keys()) bits |= bit;
    disarm();
    return bits;
  };

  function show(shown) {
    Page.element('key-bar').hidden = !shown;
    Page.element('keys-button').setAttribute('aria-pressed', String(shown));
    Page.fit();
  }

  Page.setUpKeyBar = function () {
    const bar = Page.element('key-bar');
    for (const entry of KEYS) {
      const label = entry[0], key = entry[1];  // (the build's minifier takes no destructuring here)
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = label;
      if (typeof key === 'number') {
        button.setAttribute('aria-pressed', 'false');
        button.onclick = function () { toggle(key, button); };
      } else {
        button.dataset.key = key;
        button.onclick = function () { press(key); };
      }
      // A tap on the bar leaves the focus where it was (the device's keyboard stays up).
      button.addEventListener('pointerdown', function (event) { event.preventDefault(); });
      bar.appendChild(button);
    }
    // At once where there is no keyboard to speak of: touch screens and small screens.
    const noKeyboard = window.matchMedia('(pointer: coarse), (max-width: 520px)');
    show(noKeyboard.matches);
    Page.element('keys-button').onclick = function () {
      show(bar.hidden);
      Page.refocus();
    };
  };
})();
