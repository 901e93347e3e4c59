#!/usr/bin/env python3
"""The web page's screen as text in headless Chromium: the rows beside the canvas hold the
screen's text as the headless back end has it (the main menu, the calculator with 3 + j4, a
help window, a plot's readout), and the accessibility tree holds them and the canvas's label;
the live region tells a save's message and not the clock's minute; the title names the
program; a drag over a row and Ctrl+C put its text on the clipboard, Copy screen the screen as
F12 saves it, and the next key still reaches the program.
    web_text_test.py WEB_DIR TARNEX_SCRIPT HELP_DIR
Skipped (77) where Chromium, its driver, selenium or the web build is missing."""
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import web_driver  # noqa: E402

REGISTER_5 = 'c{Enter}e5{Enter}3{Enter}4{Enter}Z{Enter}'
PLOT = web_driver.PLOT_KEYS + '{Right}{Right}{Right}'
# Each case: its keys from the main menu, and the first row compared (the menu's date and
# clock are those of the moment).
CASES = [('menu', '', 3), ('calculator', REGISTER_5, 1), ('help', 'c2', 3), ('plot', PLOT, 1)]
REGISTER_ROW = 10

# Date.now() moved on at the test's word, so that the menu's clock turns a minute when it
# next looks.
SHIFT_CLOCK = '''
window.tarnexClockShiftMs = 0;
const realNow = Date.now;
Date.now = function () { return realNow() + window.tarnexClockShiftMs; };
'''

# The page's text rows and live region ([] and null where the page has none).
MIRROR = ("const box = document.getElementById('screen-text');"
          "return box ? Array.from(box.children).map(e => e.textContent) : [];")
NEWS = "const region = document.getElementById('screen-news'); return region && region.textContent;"


def expected_rows(script_tool, help_dir, work):
    """The headless back end's text of each case, row by row, trailing blanks cut."""
    for name in ('THELP32.qkh', 'Tinfo.qkh'):
        shutil.copy(os.path.join(help_dir, name), work)
    rows = {}
    for name, keys, _ in CASES:
        script = ('keys %s\n' % keys if keys else '') + 'screen\n'
        out = subprocess.run([script_tool, '-'], input=script.encode(), cwd=work, check=True,
                             stdout=subprocess.PIPE).stdout.decode()
        rows[name] = [line.rstrip(' ') for line in out.split('\n')[:-1] if line != '(keys ran out)']
    return rows


def mirror(page, rows):
    """The page's text rows once they show `rows` (the mirror follows within a frame)."""
    end = time.time() + 3
    while True:
        got = page.js(MIRROR)
        if got == rows or time.time() > end:
            return got
        time.sleep(0.02)


def accessible_names(page):
    nodes = page.driver.execute_cdp_cmd('Accessibility.getFullAXTree', {})['nodes']
    return [' '.join(str(n.get('name', {}).get('value', '')).split()) for n in nodes]


def drag(page, row, first, last):
    """A mouse drag over the cells of one row, from the middle of one cell to another's."""
    from selenium.webdriver.common.action_chains import ActionChains
    left, top, width, height, rows = page.js(
        "const c = document.getElementById('screen'); const r = c.getBoundingClientRect();"
        "return [r.left, r.top, r.width, r.height, c.height / 16];")
    y = top + (row - 0.5) * height / rows
    chain = ActionChains(page.driver)
    pointer = chain.w3c_actions.pointer_action
    pointer.move_to_location(int(left + (first - 0.5) * width / 80), int(y))
    pointer.pointer_down()
    for column in (first + 1, (first + last) / 2, last):
        pointer.move_to_location(int(left + (column - 0.5) * width / 80), int(y))
    pointer.pointer_up()
    chain.perform()


def clipboard(page):
    return page.driver.execute_async_script(
        "const done = arguments[0];"
        "navigator.clipboard.readText().then(done, e => done('refused: ' + e));")


def test(page, script_tool, help_dir, work, check):
    expected = expected_rows(script_tool, help_dir, work)
    check('53.1301' in expected['calculator'][REGISTER_ROW - 1] and
          len(expected['plot']) == 30, 'the headless back end shows the register and the plot')
    for name, keys, first in CASES:
        page.load()
        page.keys(keys)
        want = expected[name]
        got = mirror(page, want)
        same = len(got) == len(want) and got[first - 1:] == want[first - 1:]
        check(same, '%s: the text rows beside the canvas are the screen\'s rows %d to %d%s'
              % (name, first, len(want), '' if same else ':\n' + '\n'.join(got)))
        if name == 'calculator':
            register = got[REGISTER_ROW - 1] if len(got) >= REGISTER_ROW else ''
            check(' 5 ' in register and '53.1301' in register,
                  'the register row holds its magnitude 5 and angle 53.1301')
        title = page.js('return document.title;')
        want_title = 'TARNEX 3.2 - RAZUZ' if name in ('calculator', 'plot') else 'TARNEX 3.2'
        check(title == want_title, '%s: the page\'s title is %r (%r)' % (name, want_title, title))
        names = accessible_names(page)
        missing = [r for r in want[first - 1:] if r.strip() and ' '.join(r.split()) not in names]
        check(not missing, '%s: the accessibility tree holds every row (missing: %s)'
              % (name, missing))
        check(any(n.startswith('TARNEX screen') for n in names),
              '%s: the accessibility tree holds the canvas\'s label' % name)

    # The save's message in the live region.
    page.load()
    page.keys('c{Enter}gs{F1}')
    told = ''
    end = time.time() + 5
    while ' Saved as file: GLOBAL1' not in told and time.time() < end:
        time.sleep(0.02)
        told = page.js(NEWS) or ''
    check(' Saved as file: GLOBAL1' in told,
          'the live region tells " Saved as file: GLOBAL1" (it holds %r)' % told)

    # The clock's minute changes the text row, not the live region.
    page.before_load(SHIFT_CLOCK)
    page.load()
    page.keys('{Down}')  # news of its own first: the entry the highlight moved to
    clock_row = (page.js(MIRROR) + ['', ''])[1]
    news = page.until(NEWS, what='the highlighted entry in the live region')
    page.js('window.tarnexClockShiftMs = 61000;')
    page.keys('z')  # a key of no entry: the menu looks at the clock and only beeps
    page.until("const box = document.getElementById('screen-text');"
               "return box && box.children[1].textContent !== %r" % clock_row,
               what='the clock to turn')
    time.sleep(0.2)
    turned = page.js(MIRROR)[1]
    check(turned != clock_row and page.js(NEWS) == news and 'Help' in news,
          'the minute turned in the text row (%r to %r) and the live region kept %r (now %r)'
          % (clock_row[-14:], turned[-14:], news, page.js(NEWS)))

    # A drag over the register's row and Ctrl+C: its text on the clipboard.
    page.driver.execute_cdp_cmd('Browser.grantPermissions', {
        'origin': page.url.rsplit('/', 1)[0], 'permissions': ['clipboardReadWrite',
                                                              'clipboardSanitizedWrite']})
    page.load()
    page.keys(REGISTER_5)
    row = expected['calculator'][REGISTER_ROW - 1]
    drag(page, REGISTER_ROW, 1, 80)
    shown = page.js("return document.querySelectorAll('#selection div').length")
    page.press('{Ctrl+c}')
    time.sleep(0.1)
    got = clipboard(page)
    check(shown == 1 and got == row + '\n',
          'a drag over row %d and Ctrl+C copy %r (got %r, %s rows shown selected)'
          % (REGISTER_ROW, row, got, shown))
    magnitude = row.index(' 5 ', 40) + 2
    angle = row.index('53.1301') + 1
    for first, last, want in ((magnitude, magnitude + 3, '5'), (angle + 6, angle, '53.1301')):
        drag(page, REGISTER_ROW, first, last)
        page.press('{Ctrl+c}')
        time.sleep(0.1)
        got = clipboard(page)
        check(got == want, 'a drag over columns %d to %d copies %r (got %r)'
              % (first, last, want, got))

    # Copy screen: the whole screen as F12 saves it.
    page.driver.find_element('id', 'copy-screen-button').click()
    time.sleep(0.1)
    copied = clipboard(page)
    page.keys('{F12}')
    saved = page.until("try { return FS.readFile('/tarnex/SCREEN01.TXT', {encoding: 'utf8'}); }"
                       "catch (e) { return null; }", what='SCREEN01.TXT')
    check(copied == saved and '53.1301' in copied,
          'Copy screen gives the text F12 saves (%d and %d characters)' % (len(copied), len(saved)))

    # The next key goes to the program and ends the selection.
    drag(page, REGISTER_ROW, 1, 10)
    page.keys('e')
    check(page.js("return document.querySelectorAll('#selection div').length") == 0 and
          any('Select register' in r for r in page.js(MIRROR)),
          'a key with a selection shown reaches the program and clears the selection')


if __name__ == '__main__':
    sys.exit(web_driver.run('tarnex-web-text', test))
