// The screen: the canvas the program's picture is copied to, fitted to the window.
(function () {
  'use strict';
  let context = null;
  let height = 400;

  // A length in CSS pixels near `devicePixels` (stepping by `step`) that is a whole number of
  // device pixels and that the browser's layout holds exactly (it counts in 1/64 CSS pixels).
  // A whole CSS pixel less than one CSS pixel away comes first: Chrome paints a scaled box at
  // a half CSS pixel a device pixel off its layout box, where selection and taps take it to be.
  function onDevicePixel(devicePixels, ratio, step) {
    const near = function (unit, tries) {
      for (let n = devicePixels; n >= 0 && tries > 0; n += step, --tries) {
        const css = Math.round(n / ratio / unit) * unit;
        if (Math.abs(css * ratio - n) < 1e-6) return css;
      }
      return null;
    };
    const css = near(1, Math.floor(ratio)) ?? near(1 / 64, 64);
    return css === null ? devicePixels / ratio : css;
  }

  // The largest size that fits the window beside the bars at which each of the picture's
  // pixels covers a whole number of the device's pixels (so at ratio 1.25 a 640-pixel screen
  // is 512 or 1024 CSS pixels wide): crisp at any density. Only a window too small for one
  // device pixel a pixel gets a fraction, to be seen whole.
  Page.fit = function () {
    const canvas = Page.canvas;
    if (!canvas) return;
    const ratio = window.devicePixelRatio || 1;
    const FRAME = 3;  // CSS pixels each side for the focus frame
    // A phone's keyboard up (the view far lower than the device's screen) while it types
    // into the program: the tools give way, so that the screen keeps its size.
    const typing = document.activeElement === Page.element('typing');
    document.body.classList.toggle('keyboard-up',
                                   typing && window.innerHeight < 0.75 * window.screen.height);
    let room = window.innerHeight - 2 * FRAME - 1;  // a device pixel, at most, to align
    for (const id of ['progress', 'key-bar', 'tools']) {
      const bar = Page.element(id);
      if (bar && !bar.hidden) room -= bar.offsetHeight;
    }
    const wide = document.documentElement.clientWidth || window.innerWidth;
    const across = wide - 2 * FRAME;
    const pixels = Math.floor(Math.min(across * ratio / Page.WIDTH, room * ratio / height));
    const scale = pixels >= 1 ? pixels / ratio : Math.min(across / Page.WIDTH, room / height);
    // Scaled by a transform, not by its size: layout holds a size only in 1/64 CSS pixels,
    // and 640 pixels at ratio 3 (213.33 or 426.67 CSS pixels) would be drawn unevenly.
    const style = canvas.style;
    style.position = 'absolute';
    style.maxWidth = 'none';
    style.width = Page.WIDTH + 'px';
    style.height = height + 'px';
    style.transformOrigin = '0 0';
    style.transform = 'scale(' + scale + ')';
    style.outlineWidth = 2 / scale + 'px';  // the focus frame as thin at every scale
    style.outlineOffset = 1 / scale + 'px';
    // Its corner on a whole device pixel, so that no pixel of the picture straddles two:
    // centred across, and below the frame's room down.
    const spare = Math.max(0, wide * ratio - Page.WIDTH * scale * ratio);
    style.left = onDevicePixel(Math.floor(spare / 2), ratio, -1) + 'px';
    const stage = Page.element('stage');
    const top = stage.getBoundingClientRect().top + window.scrollY;
    const pad = Math.max(0, onDevicePixel(Math.ceil((top + FRAME) * ratio), ratio, 1) - top);
    style.top = pad + 'px';
    stage.style.height = pad + height * scale + FRAME + 'px';
    Module.tarnexScale = scale;
    Module.tarnexDevicePixels = pixels >= 1 ? pixels : 0;
    Page.drawSelection();
  };

  // Zoom and a move to a screen of another density change the ratio.
  function followRatio() {
    const query = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
    query.addEventListener('change', function () { Page.fit(); followRatio(); }, { once: true });
  }

  Page.setUpScreen = function () {
    window.addEventListener('resize', Page.fit);
    if (window.visualViewport) window.visualViewport.addEventListener('resize', Page.fit);
    followRatio();
    const button = Page.element('fullscreen-button');
    if (!document.fullscreenEnabled) button.hidden = true;
    button.onclick = function () {
      const done = function () { Page.refocus(); };
      if (document.fullscreenElement) document.exitFullscreen().then(done, done);
      else document.documentElement.requestFullscreen().then(done, done);
    };
    document.addEventListener('fullscreenchange', function () {
      button.textContent = document.fullscreenElement ? 'Leave full screen' : 'Full screen';
      Page.fit();
    });
    Page.fit();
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
