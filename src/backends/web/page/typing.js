// Typing from the device's own keyboard: a tap on the screen focuses an unseen text box, which
// brings up a phone's or tablet's keyboard; what it types goes to the program as keys and is
// never kept in the box. A drag over the screen is not a tap.
(function () {
  'use strict';
  const TAP_SLOP = 10;  // CSS pixels a finger may move and still tap
  let typing = null;
  let down = null;
  let sent = '';  // what of the box's text has gone to the program as keys

  function push(key) {
    if (Module.tarnexRunning) Page.pushKey(key, 0, performance.now());
  }

  // The program's line follows the box: what changed since the last look goes as Backspaces
  // and characters. Phones' keyboards hold a word in composition and may correct it; each
  // letter still reaches the program at once, and a correction mends what it got.
  function follow(text) {
    const before = [...sent], now = [...text];
    let same = 0;
    while (same < before.length && same < now.length && before[same] === now[same]) ++same;
    for (let n = before.length - same; n > 0; --n) push('Backspace');
    for (const ch of now.slice(same)) push(ch === '\n' || ch === '\r' ? 'Enter' : ch);
    sent = text;
  }

  function settle() {
    follow(typing.value);
    typing.value = '';
    sent = '';
  }

  function onInput(event) {
    if (event.isComposing) follow(typing.value);
    else settle();
  }

  // Deleting from the empty box changes nothing, so no input comes: the wish is taken here.
  function onBeforeInput(event) {
    if (typing.value === '' && !event.isComposing &&
        (event.inputType === 'deleteContentBackward' || event.inputType === 'insertLineBreak')) {
      event.preventDefault();
      push(event.inputType === 'insertLineBreak' ? 'Enter' : 'Backspace');
    }
  }

  Page.focusTyping = function () {
    Page.typingInUse = true;
    Page.element('stage').classList.add('typing');
    typing.focus({ preventScroll: true });
    Page.fit();
  };

  Page.setUpTyping = function () {
    typing = Page.element('typing');
    typing.addEventListener('input', onInput);
    typing.addEventListener('beforeinput', onBeforeInput);
    typing.addEventListener('compositionend', settle);
    typing.addEventListener('blur', function () {
      Page.element('stage').classList.remove('typing');
      Page.fit();
    });
    const canvas = Page.canvas;
    let moved = false;
    canvas.addEventListener('pointerdown', function (event) {
      Page.startAudio();
      down = { x: event.clientX, y: event.clientY, touch: event.pointerType !== 'mouse' };
      moved = false;
    });
    canvas.addEventListener('pointermove', function (event) {
      if (down && Math.hypot(event.clientX - down.x, event.clientY - down.y) > TAP_SLOP)
        moved = true;
    });
    // After the browser's own focus of the tapped canvas, so that the box keeps the focus.
    canvas.addEventListener('click', function () {
      const tap = down && !moved;
      const touch = down && down.touch;
      down = null;
      if (!tap) return;
      Page.typingInUse = touch;
      Page.refocus();
    });
  };
})();
