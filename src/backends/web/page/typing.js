// Typing from the device's own keyboard: a tap on the screen focuses an unseen text box, which
// brings up a phone's or tablet's keyboard; what it types goes to the program as keys and is
// never kept in the box. A drag over the screen is not a tap.
(function () {
  'use strict';
  const TAP_SLOP = 10;  // CSS pixels a finger may move and still tap
  let typing = null;
  let down = null;

  function sendText(text) {
    for (const ch of text) {
      if (ch === '\n' || ch === '\r') Page.pushKey('Enter', 0, performance.now());
      else Page.pushKey(ch, 0, performance.now());
    }
  }

  // What a keyboard without key events (most on-screen keyboards) typed.
  function onInput(event) {
    if (event.isComposing) return;
    const text = typing.value;
    typing.value = '';
    if (!Module.tarnexRunning) return;
    if (event.inputType === 'deleteContentBackward') Page.pushKey('Backspace', 0, performance.now());
    else if (event.inputType === 'insertLineBreak') Page.pushKey('Enter', 0, performance.now());
    else sendText(text);
  }

  // Deleting from the empty box changes nothing, so no input comes: the wish is taken here.
  function onBeforeInput(event) {
    if (typing.value === '' && (event.inputType === 'deleteContentBackward' ||
                                event.inputType === 'insertLineBreak')) {
      event.preventDefault();
      if (Module.tarnexRunning)
        Page.pushKey(event.inputType === 'insertLineBreak' ? 'Enter' : 'Backspace', 0,
                     performance.now());
    }
  }

  Page.focusTyping = function () {
    Page.typingInUse = true;
    Page.element('stage').classList.add('typing');
    typing.focus({ preventScroll: true });
  };

  Page.setUpTyping = function () {
    typing = Page.element('typing');
    typing.addEventListener('input', onInput);
    typing.addEventListener('beforeinput', onBeforeInput);
    typing.addEventListener('compositionend', function () {
      const text = typing.value;
      typing.value = '';
      if (Module.tarnexRunning) sendText(text);
    });
    typing.addEventListener('blur', function () {
      Page.element('stage').classList.remove('typing');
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
