// What the page's scripts share: the constants of the screen and the store, and `Page`, the
// one object through which they reach each other. Each concern has a file of its own; the
// build joins them, in the order of web.cmake, ahead of the program's script.
const Page = {
  DIR: '/tarnex',
  DATA: '/data',
  HELP_FILES: ['THELP32.qkh', 'Tinfo.qkh'],
  WIDTH: 640,
  FULL_HEIGHT: 480,
  canvas: null,
  element: function (id) { return document.getElementById(id); },
  // Whether the screen takes keys through the typing box (after a tap) or the canvas.
  typingInUse: false,
  // After any of the page's own controls, keys go back to the program.
  refocus: function () {
    if (Page.typingInUse) Page.focusTyping();
    else if (Page.canvas) Page.canvas.focus({ preventScroll: true });
  },
};
