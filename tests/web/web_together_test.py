#!/usr/bin/env python3
"""The web page's features used together in headless Chromium: a selection shown on the
screen ends with a key from the key bar or from a phone's own keyboard, as with a real key, and
the key still reaches the program; a selection stays on its cells when the screen is fitted
again (the key bar shown); on a phone the files bar and the problem-set panel fit the view,
nothing of them cut off, and the screen still fits; on a low phone on its side the key bar
and the tools leave room for the screen at twice its size.
    web_together_test.py WEB_DIR TARNEX_SCRIPT HELP_DIR
Skipped (77) where Chromium, its driver, selenium or the web build is missing."""
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import web_driver  # noqa: E402
from web_devices_test import COMPARE_DRAWN  # noqa: E402

# The menu below its date and clock (those of the moment).
MENU_BELOW_CLOCK = (0, 32, 640, 368)
SELECTED = "return document.querySelectorAll('#selection div').length;"
# The shown selection's boxes and the cells they should cover, in CSS pixels of the page.
BOXES = '''
const c = document.getElementById('screen').getBoundingClientRect();
const w = c.width / 80, h = c.height / (document.getElementById('screen').height / 16);
return Array.from(document.querySelectorAll('#selection div')).map(d => {
  const b = d.getBoundingClientRect();
  return [(b.left - c.left) / w, (b.top - c.top) / h, b.width / w, b.height / h];
});'''


def headless_picture(script_tool, help_dir, work, name, keys):
    for help_file in ('THELP32.qkh', 'Tinfo.qkh'):
        shutil.copy(os.path.join(help_dir, help_file), work)
    subprocess.run([script_tool, '-'], input=('keys %s\npng %s.png\n' % (keys, name)).encode(),
                   cwd=work, check=True, stdout=subprocess.DEVNULL)
    return os.path.join(work, name + '.png')


def cell_point(page, row, column):
    """The middle of a cell of the screen, in CSS pixels of the viewport."""
    left, top, width, height, rows = page.js(
        "const c = document.getElementById('screen'); const r = c.getBoundingClientRect();"
        "return [r.left, r.top, r.width, r.height, c.height / 16];")
    return left + (column - 0.5) * width / 80, top + (row - 0.5) * height / rows


def mouse_drag(page, row, first, last):
    from selenium.webdriver.common.action_chains import ActionChains
    chain = ActionChains(page.driver)
    pointer = chain.w3c_actions.pointer_action
    x, y = cell_point(page, row, first)
    pointer.move_to_location(int(x), int(y))
    pointer.pointer_down()
    for column in (first + 1, (first + last) / 2, last):
        x, y = cell_point(page, row, column)
        pointer.move_to_location(int(x), int(y))
    pointer.pointer_up()
    chain.perform()


def finger_drag(page, row, first, last):
    points = [cell_point(page, row, c) for c in (first, first + 1, (first + last) / 2, last)]
    touch = lambda kind, x, y: page.driver.execute_cdp_cmd(  # noqa: E731
        'Input.dispatchTouchEvent',
        {'type': kind, 'touchPoints': [] if kind == 'touchEnd' else [{'x': x, 'y': y}]})
    touch('touchStart', *points[0])
    for x, y in points[1:]:
        touch('touchMove', x, y)
    touch('touchEnd', 0, 0)


def press_bar_key(page, key):
    page.driver.find_element('css selector', '#key-bar button[data-key="%s"]' % key).click()
    page.wait_idle(what='the program to take %s from the key bar' % key)


def selection_and_keys(page, down, check):
    """A key from the bar or the phone's keyboard ends a selection as a real key does."""
    page.load()
    if page.js("return document.getElementById('key-bar').hidden;"):
        page.driver.find_element('id', 'keys-button').click()
    mouse_drag(page, 3, 2, 10)
    shown = page.js(SELECTED)
    press_bar_key(page, 'ArrowDown')
    check(shown == 1 and page.js(SELECTED) == 0 and page.js('return Page.selectedText();') == '',
          'a key from the key bar clears the selection (%s rows shown before, %s after)'
          % (shown, page.js(SELECTED)))
    differ = page.shows(down, MENU_BELOW_CLOCK)
    check(differ == 0, 'and the key reached the program (%s pixels differ)' % differ)

    page.emulate(375, 667, 2, touch=True, mobile=True)
    page.load()
    x, y = cell_point(page, 20, 40)
    page.tap(x, y)
    page.until("return document.activeElement.id === 'typing'", what='the typing box')
    finger_drag(page, 3, 2, 10)
    shown = page.js(SELECTED)
    page.driver.execute_cdp_cmd('Input.insertText', {'text': 'c'})
    page.wait_idle(what='the program to take the typed c')
    check(shown == 1 and page.js(SELECTED) == 0,
          'a letter from the phone\'s keyboard clears a finger\'s selection (%s rows shown '
          'before, %s after)' % (shown, page.js(SELECTED)))
    page.emulate(1400, 1100)


def selection_and_fit(page, check):
    """The key bar shown in a low window makes the screen smaller: the selection follows."""
    page.emulate(1400, 460)
    page.load()
    before = page.js("return document.getElementById('screen').getBoundingClientRect().width;")
    mouse_drag(page, 3, 2, 10)
    text = page.js('return Page.selectedText();')
    page.driver.find_element('id', 'keys-button').click()
    time.sleep(0.2)
    after = page.js("return document.getElementById('screen').getBoundingClientRect().width;")
    boxes = page.js(BOXES)
    want = [1, 2, 9, 1]  # columns 2 to 10 of row 3, from 0
    on_cells = len(boxes) == 1 and all(abs(a - b) < 0.05 for a, b in zip(boxes[0], want))
    check(after < before and on_cells and page.js('return Page.selectedText();') == text,
          'the screen fitted again (%.2f to %.2f px wide) keeps its selection on the cells '
          'it covered (in cells: %s)' % (before, after, [[round(v, 2) for v in b] for b in boxes]))
    page.emulate(1400, 1100)


def sharing_on_phones(page, check):
    """Share…'s panel lies inside the view of phones, its fields and buttons whole, the
    link made too."""
    page.load()
    page.keys('c{Enter}gs{F1}gs{F2}')  # GLOBAL1 to share, and a second file in the bar
    page.until("return document.getElementById('file-list').textContent.includes('GLOBAL2')",
               what='GLOBAL1 and GLOBAL2 in the files bar')
    for width, height in ((375, 667), (320, 568), (667, 375)):
        page.emulate(width, height, 2, touch=True, mobile=True)
        page.load()
        wide = page.js("const e = document.documentElement; return [innerWidth, e.scrollWidth,"
                       "[...document.querySelectorAll('#files li *')].map(b => "
                       "b.getBoundingClientRect().right).filter(r => r > e.clientWidth)];")
        screen = page.js("const r = document.getElementById('screen').getBoundingClientRect();"
                         "return [r.left, r.right, r.bottom, innerHeight];")
        check(wide[0] == width and wide[1] <= width and not wide[2] and screen[0] >= 0 and
              screen[1] <= width and screen[2] <= screen[3],
              'at %dx%d with stored files the page is no wider than the view (%s) and the '
              'screen lies in it (%s)' % (width, height, wide, [round(v, 2) for v in screen]))
        # A row's buttons, wrapped under its name, go with it rather than with the next one.
        gaps = page.js('''
            const rows = [...document.querySelectorAll('#file-list li')];
            return rows.slice(0, -1).map((row, i) => {
              const name = row.querySelector('.name').getBoundingClientRect();
              const last = row.lastElementChild.getBoundingClientRect();
              const next = rows[i + 1].querySelector('.name').getBoundingClientRect();
              return [last.top - name.bottom, next.top - last.bottom];
            });''')
        check(gaps and all(own < apart for own, apart in gaps),
              'at %dx%d each file\'s buttons lie nearer its name than the next file\'s '
              '(gaps: %s)' % (width, height, [[round(v, 1) for v in g] for g in gaps]))
        page.tap_element('#share-button')
        page.until("return document.querySelector('#share-files input')", what='Share…')
        page.js("document.querySelector('#share-files input').checked = true;"
                "document.getElementById('share-title').value = 'Bridge';")
        page.tap_element('#share-make')
        page.until("return document.getElementById('share-link').value", what='the link')
        box = page.js('''
            const panel = document.getElementById('share-panel');
            const p = panel.getBoundingClientRect();
            const out = [...panel.querySelectorAll('input, button')].filter(e => {
              const r = e.getBoundingClientRect();
              return r.width > 0 && (r.left < p.left || r.right > p.right);
            }).map(e => e.id);
            return [p.left, p.right, innerWidth, panel.scrollWidth - panel.clientWidth, out];''')
        left, right, view, overflow, out = box
        check(left >= 0 and right <= view and overflow <= 0 and not out,
              'at %dx%d Share… lies in the view (%.2f to %.2f of %d), nothing wider than the '
              'panel (%d px over; cut off: %s)' % (width, height, left, right, view, overflow, out))
        page.tap_element('#share-close')
    page.emulate(1400, 1100)


def drawn_exactly(page, at_box=False):
    """Device pixels of the screen drawn otherwise than as k x k squares of the canvas's
    pixels (a screenshot against the canvas), and k; with `at_box`, exactly at the corner of
    its box rather than rounded either way."""
    k, height = page.js("return [Module.tarnexDevicePixels, document.getElementById('screen')"
                        ".height];")
    differ = -1
    for _ in range(20):  # until no blink falls between the two looks
        paints = page.js('return Module.tarnexPaints')
        differ = page.driver.execute_async_script(COMPARE_DRAWN, page.screenshot(), k,
                                                  [0, 0, 640, height], paints, at_box)
        if differ >= 0:
            break
    return differ, k


def phones_on_their_side(page, check):
    """A 360-pixel-high phone at ratio 3 on its side (many phones): the screen at 2 device
    pixels a pixel above the key bar and the tools, all of them in view; and upright, and at
    ratio 2.625: each of the screen's pixels k x k device pixels of its colour, though the
    screen is then a fraction of a CSS pixel wide (213.33, 426.67, 243.81)."""
    for width, height, ratio in ((360, 640, 3), (412, 915, 2.625)):
        page.emulate(width, height, ratio, touch=True, mobile=True)
        page.load()
        differ, k = drawn_exactly(page)
        check(differ == 0, 'at %dx%d, ratio %s, the screen is drawn %s x %s device pixels a '
              'pixel (%s differ)' % (width, height, ratio, k, k, differ))
    for width, height in ((640, 360), (740, 360)):
        page.emulate(width, height, 3, touch=True, mobile=True)
        page.load()
        differ, k = drawn_exactly(page)
        check(differ == 0, 'at %dx%d, ratio 3, the screen is drawn %s x %s device pixels a '
              'pixel (%s differ)' % (width, height, k, k, differ))
        k, bottoms = page.js(
            "const b = id => document.getElementById(id).getBoundingClientRect().bottom;"
            "return [Module.tarnexDevicePixels, [b('screen'), b('key-bar'), b('tools')]];")
        check(k == 2 and all(b <= height for b in bottoms),
              'at %dx%d, ratio 3, the screen has %s device pixels a pixel (2) and it, the key '
              'bar and the tools end in the view (at %s of %d)'
              % (width, height, k, [round(b, 2) for b in bottoms], height))
    page.emulate(1400, 1100)


def drawn_at_its_box(page, check):
    """Phones whose centring margin is a fraction of a CSS pixel (27.5 at 375 wide): the
    screen is painted where its box is, so that a selection and a tap fall on the cells seen."""
    for width, height, ratio in ((375, 667, 2), (360, 640, 3), (414, 896, 2)):
        page.emulate(width, height, ratio, touch=True, mobile=True)
        page.load()
        differ, k = drawn_exactly(page, at_box=True)
        left, top = page.js("const r = document.getElementById('screen')"
                            ".getBoundingClientRect(); return [r.left, r.top];")
        check(differ == 0, 'at %dx%d, ratio %s, the screen is painted at its box\'s corner '
              '(%.3f, %.3f), %s device pixels a pixel (%s differ)'
              % (width, height, ratio, left, top, k, differ))
    page.emulate(1400, 1100)


def keyboard_up(page, check):
    """A phone upright with its keyboard up (the view 340 of its 667 pixels high): while the
    screen takes the typing, the tools give way and the screen is larger, in view above the key
    bar; they come back when the typing ends. A phone with its keyboard down keeps them."""
    looks = ("const t = document.getElementById('tools'), r = document.getElementById('screen')"
             ".getBoundingClientRect(); return [t.offsetHeight, Module.tarnexScale, r.bottom,"
             " document.getElementById('key-bar').getBoundingClientRect().bottom];")
    page.emulate(375, 667, 2, touch=True, mobile=True)
    page.load()
    page.tap(*cell_point(page, 20, 40))
    page.until("return document.activeElement.id === 'typing'", what='the typing box')
    tools = page.js(looks)[0]
    check(tools > 0, 'with the keyboard down the tools stay while typing (%s px high)' % tools)
    page.emulate(375, 340, 2, touch=True, mobile=True, screen=(375, 667))
    page.load()
    before = page.js(looks)
    page.tap(*cell_point(page, 20, 40))
    page.until("return document.activeElement.id === 'typing'", what='the typing box')
    during = page.js(looks)
    check(before[0] > 0 and during[0] == 0 and during[1] > before[1] and
          during[2] <= 340 and during[3] <= 340,
          'with the keyboard up the tools give way while typing and the screen grows, in view '
          '(tools, scale, screen and key bar bottoms: %s to %s)'
          % ([round(v, 3) for v in before], [round(v, 3) for v in during]))
    page.js("document.getElementById('typing').blur();")
    after = page.js(looks)
    check(after[0] == before[0] and after[1] == before[1],
          'the typing ended, the tools come back and the screen is as before (%s)'
          % [round(v, 3) for v in after])
    page.emulate(1400, 1100)


def test(page, script_tool, help_dir, work, check):
    down = headless_picture(script_tool, help_dir, work, 'down', '{Down}')
    selection_and_keys(page, down, check)
    selection_and_fit(page, check)
    sharing_on_phones(page, check)
    phones_on_their_side(page, check)
    drawn_at_its_box(page, check)
    keyboard_up(page, check)


if __name__ == '__main__':
    sys.exit(web_driver.run('tarnex-web-together', test))
