#!/usr/bin/env python3
"""The web page on the devices students have, emulated in headless Chromium by the DevTools
protocol: phones and a tablet with touch, a laptop, pixel ratios 1 to 3. The whole screen is
in the viewport; the key bar is there on touch screens and its keys, sticky Alt and Ctrl
included, reach the program; a tap on the screen lets the device's keyboard type; the screen
is drawn at a whole number of device pixels a pixel, the headless picture scaled; F10 opens a
register field's help; Tab moves between the screen and the buttons, and keys reach the
program again after the file chooser.
    web_devices_test.py WEB_DIR TARNEX_SCRIPT HELP_DIR"""
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import web_driver  # noqa: E402

BELOW_CLOCK = (0, 32, 640, 368)  # the menu's date and clock are those of the moment
EXPRESSION = 'c{Enter}v'
# The headless pictures: name -> keys from the main menu.
PICTURES = {
    'menu': '',
    'expression': EXPRESSION,
    'expression-help': EXPRESSION + '{F10}',
    'typed': EXPRESSION + '1+2*3',
    'composed': EXPRESSION + '1+2*3/4',
    'macro': EXPRESSION + '1*1{Alt+F1}{Ctrl+Backspace}{F1}',
    'field-help': 'c1e2{Enter}{F10}',
    'field': 'c1e2{Enter}',
    'plot': web_driver.PLOT_KEYS,
}
# Viewport, pixel ratio, whether a phone's browser.
TOUCH_DEVICES = [
    ('phone portrait', 375, 667, 2, True),
    ('phone landscape', 667, 375, 2, True),
    ('tablet', 768, 1024, 2, True),
    ('touch laptop', 1366, 768, 1, False),
]
# Pixel ratio, viewport, whether the graphics screen too; the small views give sizes of a
# fractional number of CSS pixels (426.67 at 1.5).
RATIOS = [(1, 1400, 1000, False), (1.25, 1400, 1000, True), (1.5, 1400, 1000, False),
          (2, 1400, 1000, False), (3, 1400, 1000, True), (1.5, 900, 520, True),
          (1.25, 1100, 600, False)]

# The screen's pixels as drawn (a screenshot of the viewport) against the canvas's own, each
# canvas pixel a square of `k` device pixels; the number of device pixels that differ, or -1
# when the canvas changed since the screenshot (a blink).
COMPARE_DRAWN = '''
const [shot, k, part, paints] = arguments;
const done = arguments[arguments.length - 1];
// Exactly at its box's corner (where a selection and a tap take it to be), or rounded either way.
const exact = arguments.length > 5 && arguments[4];
const canvas = document.getElementById('screen');
const [px, py, pw, ph] = part;
const want = canvas.getContext('2d').getImageData(px, py, pw, ph).data;
if (Module.tarnexPaints !== paints) return done(-1);
const rect = canvas.getBoundingClientRect();
const ratio = window.devicePixelRatio;
const image = new Image();
image.src = 'data:image/png;base64,' + shot;
image.decode().then(function () {
  const scratch = document.createElement('canvas');
  scratch.width = image.width;
  scratch.height = image.height;
  const context = scratch.getContext('2d');
  context.drawImage(image, 0, 0);
  const at = v => exact ? [v * ratio] : [Math.floor(v * ratio), Math.ceil(v * ratio)];
  let fewest = Infinity;
  for (const left of new Set(at(rect.left)))
    for (const top of new Set(at(rect.top))) {
      const drawn = context.getImageData(left + px * k, top + py * k, pw * k, ph * k).data;
      let differ = 0;
      for (let y = 0; y < ph * k && differ < fewest; ++y)
        for (let x = 0; x < pw * k; ++x) {
          const d = (y * pw * k + x) * 4, w = (Math.floor(y / k) * pw + Math.floor(x / k)) * 4;
          if (drawn[d] !== want[w] || drawn[d + 1] !== want[w + 1] || drawn[d + 2] !== want[w + 2])
            ++differ;
        }
      fewest = Math.min(fewest, differ);
    }
  done(fewest);
});'''

# The canvas's laid-out size in device pixels.
DEVICE_SIZE = '''
const r = document.getElementById('screen').getBoundingClientRect();
return [r.width * window.devicePixelRatio, r.height * window.devicePixelRatio, r.width];'''


def expected_pictures(script_tool, help_dir, out_dir):
    for name in ('THELP32.qkh', 'Tinfo.qkh'):
        shutil.copy(os.path.join(help_dir, name), out_dir)
    for name, keys in PICTURES.items():
        script = ('keys %s\n' % keys if keys else '') + 'png %s.png\n' % name
        subprocess.run([script_tool, '-'], input=script.encode(), cwd=out_dir, check=True,
                       stdout=subprocess.DEVNULL)


def inside_viewport(page):
    """The canvas's box and the viewport, and whether the one lies wholly in the other."""
    box = page.js("const r = document.getElementById('screen').getBoundingClientRect();"
                  "return [r.left, r.top, r.right, r.bottom, window.innerWidth, "
                  "window.innerHeight, window.scrollX, window.scrollY];")
    left, top, right, bottom, width, height, sx, sy = box
    ok = left >= 0 and top >= 0 and right <= width + 0.01 and bottom <= height + 0.01 and \
        sx == 0 and sy == 0
    return ok, [round(v, 2) for v in box]


def bar(page, key):
    """A tap on the key bar's key (its browser name, or Alt, Ctrl), then the program's wait."""
    selector = '#key-bar button[data-key="%s"]' % key if key not in ('Alt', 'Ctrl') else None
    if selector is None:
        index = page.js("return [...document.querySelectorAll('#key-bar button')]"
                        ".findIndex(b => b.textContent === arguments[0]) + 1;", key)
        selector = '#key-bar button:nth-child(%d)' % index
    page.tap_element(selector)
    page.wait_idle(what='the program to take ' + key + ' from the bar')


def type_on_device(page, text):
    """Text from the device's own keyboard into what has the focus (an input method's commit)."""
    page.driver.execute_cdp_cmd('Input.insertText', {'text': text})
    page.wait_idle(what='the program to take the typed text')


def picture(work, name):
    return os.path.join(work, name + '.png')


def shows(page, work, name, check, what, part=None):
    differ = page.shows(picture(work, name), part)
    if differ != 0:
        page.save_canvas(os.path.join(work, '%s-canvas-%d.png' % (name, int(time.time() * 1000))))
    check(differ == 0, '%s (%s pixels differ from the headless picture)' % (what, differ))


def touch_devices(page, work, check):
    for label, width, height, ratio, mobile in TOUCH_DEVICES:
        page.emulate(width, height, ratio, touch=True, mobile=mobile)
        page.load()
        ok, box = inside_viewport(page)
        check(ok, '%s: the whole screen is in the viewport %s' % (label, box))
        shown = page.js("return !document.getElementById('key-bar').hidden")
        check(shown, '%s: the key bar is shown at once' % label)
        bar_box = page.js("const r = document.getElementById('key-bar').getBoundingClientRect();"
                          "return [r.top, r.bottom, window.innerHeight];")
        check(bar_box[1] <= bar_box[2] + 0.5,
              '%s: the key bar is in the viewport too %s' % (label, bar_box))

        # The device's keyboard: a tap on the screen, then typing.
        page.tap_element('#screen')
        active = page.js('return document.activeElement.id')
        check(active == 'typing', '%s: a tap on the screen takes the typing (%s)' % (label, active))
        for text in ('c', '\n', 'v'):
            type_on_device(page, text)
        shows(page, work, 'expression', check, '%s: c, Enter, v typed reach the program' % label)
        if label != 'phone portrait':
            continue
        type_on_device(page, '1+2*3')
        shows(page, work, 'typed', check, 'typed 1+2*3 shows in the expression line')
        echo, scrolled = page.js("return [document.getElementById('typing').value, "
                                 "window.scrollX + window.scrollY]")
        check(echo == '' and scrolled == 0,
              'nothing typed is kept in the box, the page did not scroll (%r, %s)'
              % (echo, scrolled))
        # A phone's keyboard holds a word in composition, shows it and may correct it.
        for text in ('/', '/5', '/4'):
            page.driver.execute_cdp_cmd('Input.imeSetComposition', {
                'text': text, 'selectionStart': len(text), 'selectionEnd': len(text)})
            page.wait_idle(what='the program to take the composition ' + text)
        shows(page, work, 'composed', check, 'each letter of a composition reaches the program '
              'at once, and its correction mends the line')
        type_on_device(page, '/4')
        shows(page, work, 'composed', check, 'the composition committed is not typed twice')
        for key in ('Ctrl', 'Backspace'):
            bar(page, key)
        shows(page, work, 'expression', check, 'Ctrl then Backspace on the bar clears the line')
        bar(page, 'F10')
        shows(page, work, 'expression-help', check, 'F10 on the bar opens help')
        bar(page, 'Escape')
        shows(page, work, 'expression', check, 'Esc on the bar closes it')
        type_on_device(page, '1*1')
        for key in ('Alt', 'F1'):
            bar(page, key)
        armed = page.js("return document.querySelectorAll('#key-bar [aria-pressed=\"true\"]')"
                        ".length")
        check(armed == 0, 'Alt is spent on the next key (%d still armed)' % armed)
        for key in ('Ctrl', 'Backspace', 'F1'):
            bar(page, key)
        shows(page, work, 'macro', check, 'Alt then F1 on the bar stores the line as a macro, '
              'which F1 brings back after Ctrl then Backspace cleared it')
        bar(page, 'F12')
        page.until("return Array.from(document.querySelectorAll('#file-list .name'))"
                   ".some(e => e.textContent === 'SCREEN01.TXT')",  # the bar lists the store
                   what='SCREEN01.TXT after F12 on the bar')
        check(True, 'F12 on the bar saves SCREEN01.TXT')
    page.emulate(1400, 1100)
    page.load()
    check(page.js("return document.getElementById('key-bar').hidden"),
          'without touch on a large screen the key bar waits behind its button')
    page.driver.find_element('id', 'keys-button').click()
    check(page.js("return !document.getElementById('key-bar').hidden && "
                  "document.activeElement.id === 'screen'"),
          'one click on Keys shows the bar, and the keys go back to the screen')


def ratios(page, work, check):
    for ratio, view_width, view_height, graphics in RATIOS:
        for name, keys, height, part in (('menu', '', 400, BELOW_CLOCK),
                                         ('plot', web_driver.PLOT_KEYS, 480, None)):
            if name == 'plot' and not graphics:
                continue
            page.emulate(view_width, view_height, ratio)
            page.load()
            page.keys(keys)
            shows(page, work, name, check, 'ratio %s, %s: the canvas holds the picture'
                  % (ratio, name), part)
            k = page.js('return Module.tarnexDevicePixels')
            wide, high, css = page.js(DEVICE_SIZE)
            near = ratio / 64 + 1e-6  # layout counts in 1/64 CSS pixels
            check(k >= 1 and abs(wide - 640 * k) < near and abs(high - height * k) < near,
                  'ratio %s, %s in %d x %d: %.2f x %.2f device pixels, %s a pixel (%.2f CSS '
                  'pixels wide)' % (ratio, name, view_width, view_height, wide, high, k, css))
            differ = -1
            for _ in range(20):  # until no blink falls between the two looks
                paints = page.js('return Module.tarnexPaints')
                differ = page.driver.execute_async_script(
                    COMPARE_DRAWN, page.screenshot(), k, list(part or (0, 0, 640, height)),
                    paints)
                if differ >= 0:
                    break
            check(differ == 0, 'ratio %s, %s: drawn, each pixel is %s x %s device pixels of its '
                  'colour (%s differ)' % (ratio, name, k, k, differ))
    # Following a change: a smaller window, a larger ratio; and the graphics screen.
    page.load()
    page.emulate(800, 600, 1)
    page.until('return Module.tarnexDevicePixels === 1', what='the fit to a smaller window')
    page.emulate(810, 600, 2)  # as a zoom does: a new ratio, and the view in CSS pixels
    page.until('return Module.tarnexDevicePixels === 2', what='the fit to a denser screen')
    page.emulate(800, 500, 2)
    page.keys(web_driver.PLOT_KEYS)
    page.until('return Module.tarnexDevicePixels === 1', what='the graphics screen fitted')
    ok, box = inside_viewport(page)
    check(ok, 'the fit follows the window, the pixel ratio and the taller graphics screen %s'
          % box)


def field_help(page, work, check):
    page.emulate(1400, 1100)
    page.load()
    page.keys(PICTURES['field-help'])
    shows(page, work, 'field-help', check, "F10 in a register field opens that field's help")
    page.keys('{Esc}')
    shows(page, work, 'field', check, 'Esc closes it, back in the field')


def focus(page, work, check):
    page.emulate(1400, 1100)
    page.load()
    page.keys('c')
    order = [page.js('return document.activeElement.id')]
    for _ in range(3):
        page.press('{Tab}')
        order.append(page.js('return document.activeElement.id || '
                             'document.activeElement.textContent'))
    check(order[0] == 'screen' and 'keys-button' in order and 'screen' not in order[1:],
          'Tab goes from the screen to the buttons: %s' % order)
    outline = page.js("return getComputedStyle(document.activeElement).outlineStyle")
    check(outline not in ('none', ''), 'the focused button shows it (%s)' % outline)
    for _ in range(3):
        page.press('{Shift+Tab}')
    back = page.js('return document.activeElement.id')
    outline = page.js("return getComputedStyle(document.activeElement).outlineStyle")
    check(back == 'screen' and outline not in ('none', ''),
          'Shift+Tab comes back to the screen, shown (%s, %s)' % (back, outline))
    page.wait_idle()
    page.keys('1v')
    shows(page, work, 'expression', check, 'keys reach the program after the Tabs')

    # Upload's chooser, cancelled: the next key reaches the program.
    page.load()
    page.driver.execute_cdp_cmd('Page.setInterceptFileChooserDialog', {'enabled': True})
    page.driver.find_element('id', 'upload-button').click()
    page.driver.execute_cdp_cmd('Page.setInterceptFileChooserDialog', {'enabled': False})
    page.keys('c{Enter}v')
    shows(page, work, 'expression', check, 'after a cancelled upload keys reach the program')


def test(page, script_tool, help_dir, work, check):
    expected_pictures(script_tool, help_dir, work)
    field_help(page, work, check)
    focus(page, work, check)
    touch_devices(page, work, check)
    ratios(page, work, check)


if __name__ == '__main__':
    sys.exit(web_driver.run('tarnex-web-devices', test))
