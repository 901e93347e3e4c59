// The screen: the canvas the program's picture is copied to, at a whole-number scale.
(function () {
  'use strict';
  let context = null;
  let height = 400;

  // Whole-number scale that fits the window above the files bar, centred.
  Page.fit = function () {
    const canvas = Page.canvas;
    if (!canvas) return;
    const bar = Page.element('files');
    const room = window.innerHeight - (bar ? bar.offsetHeight : 0);
    const scale = Math.max(1, Math.floor(Math.min(window.innerWidth / Page.WIDTH,
                                                  room / Page.FULL_HEIGHT)));
    canvas.style.width = Page.WIDTH * scale + 'px';
    canvas.style.height = height * scale + 'px';
    Page.element('stage').style.height = Page.FULL_HEIGHT * scale + 'px';
    Module.tarnexScale = scale;
  };

  Module.tarnexSetHeight = function (h) {
    const canvas = Page.canvas = Page.element('screen');
    height = h;
    canvas.width = Page.WIDTH;
    canvas.height = h;
    context = canvas.getContext('2d');
    context.fillStyle = '#000';
    context.fillRect(0, 0, Page.WIDTH, h);
    Page.fit();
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
})();
