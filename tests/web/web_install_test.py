#!/usr/bin/env python3
"""The web page as an app, in headless Chromium: the manifest the page links parses, names the
program, opens it standalone in the program's colours and lists icons that exist at the sizes
it gives (192, 512 and a maskable 512 whose picture keeps inside the mask's safe circle); the
favicon is there; Chromium finds no reason that the page could not be installed.
    web_install_test.py WEB_DIR TARNEX_SCRIPT HELP_DIR
Skipped (77) where Chromium, its driver, selenium or the web build is missing."""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import web_driver  # noqa: E402

# An icon's size, and for a maskable one how many of its pixels outside the middle circle
# (radius 40 %, which every mask leaves) differ from the background.
ICON = '''
const [src, background, done] = arguments;
const image = new Image();
image.src = src;
image.decode().then(function () {
  const canvas = document.createElement('canvas');
  canvas.width = image.naturalWidth;
  canvas.height = image.naturalHeight;
  const context = canvas.getContext('2d');
  context.drawImage(image, 0, 0);
  const data = context.getImageData(0, 0, canvas.width, canvas.height).data;
  const c = canvas.width / 2, radius = 0.4 * canvas.width;
  let outside = 0, differ = 0;
  for (let y = 0; y < canvas.height; ++y)
    for (let x = 0; x < canvas.width; ++x) {
      if (Math.hypot(x + 0.5 - c, y + 0.5 - c) <= radius) continue;
      ++outside;
      const i = 4 * (y * canvas.width + x);
      if (data[i] !== background[0] || data[i + 1] !== background[1] ||
          data[i + 2] !== background[2] || data[i + 3] !== 255) ++differ;
    }
  done([image.naturalWidth, image.naturalHeight, outside, differ]);
}, function (e) { done(String(e)); });'''


def rgb(colour):
    return [int(colour[i:i + 2], 16) for i in (1, 3, 5)]


def test(page, script_tool, help_dir, work, check):
    page.load()
    href = page.js("const l = document.querySelector('link[rel=manifest]'); return l && l.href;")
    check(bool(href), 'the page links a manifest: %s' % href)
    if not href:
        return
    text = page.driver.execute_async_script(
        'const done = arguments[0]; fetch(%s).then(r => r.text()).then(done, e => done(null));'
        % json.dumps(href))
    try:
        manifest = json.loads(text)
    except (TypeError, ValueError) as e:
        check(False, 'the manifest parses: %s' % e)
        return
    start = page.js('return new URL(arguments[0], arguments[1]).href', manifest.get('start_url'), href)
    check(manifest.get('name') == 'TARNEX 3.2' and manifest.get('short_name') == 'TARNEX' and
          manifest.get('description') and start == page.url and
          manifest.get('display') == 'standalone',
          'the manifest names the program, opens its page standalone: %s, %s' % (
              manifest.get('name'), start))
    theme, background = manifest.get('theme_color'), manifest.get('background_color')
    meta = page.js("return document.querySelector('meta[name=theme-color]').content")
    check(theme == '#0000aa' and background == '#000000' and meta == theme,
          'the colours are the program\'s blue and black: %s, %s, %s' % (theme, background, meta))

    icons = {}
    for icon in manifest.get('icons', []):
        src = page.js('return new URL(arguments[0], arguments[1]).href', icon['src'], href)
        measured = page.driver.execute_async_script(ICON, src, rgb(theme))
        width, height = (int(n) for n in icon['sizes'].split('x'))
        ok = isinstance(measured, list) and measured[:2] == [width, height]
        check(ok and icon.get('type') == 'image/png',
              'icon %s (%s) is a PNG of its size: %s' % (icon['src'], icon.get('purpose'), measured))
        if icon.get('purpose') == 'maskable' and ok:
            check(measured[3] == 0 and measured[2] > 0,
                  'the maskable icon has only its background outside the safe circle '
                  '(%d of %d pixels differ)' % (measured[3], measured[2]))
        for purpose in icon.get('purpose', 'any').split():
            icons.setdefault(purpose, set()).add(icon['sizes'])
    check({'192x192', '512x512'} <= icons.get('any', set()) and '512x512' in icons.get('maskable', ()),
          'icons at 192 and 512 and a maskable one: %s' % icons)

    favicon = page.js("const l = document.querySelector('link[rel=icon]'); return l && l.href;")
    measured = favicon and page.driver.execute_async_script(ICON, favicon, [0, 0, 0])
    check(isinstance(measured, list) and measured[:2] == [32, 32],
          'the favicon is a 32 x 32 picture: %s' % measured)

    page.driver.execute_async_script(
        'const done = arguments[0]; navigator.serviceWorker.ready.then(() => done(true));')
    errors = page.driver.execute_cdp_cmd('Page.getInstallabilityErrors', {})
    check(errors.get('installabilityErrors') == [],
          'Chromium finds the page installable: %s' % errors)


if __name__ == '__main__':
    sys.exit(web_driver.run('tarnex-web-install', test))
