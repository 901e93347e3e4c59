#!/usr/bin/env python3
"""The web page in headless Chromium: keys sent to the page reach the program as PC keys,
and the canvas shows, pixel for pixel, what the headless back end draws for the same keys
(the main menu, the calculator with 3 + j4 and an evaluation, a help window, an X-Y plot
with its cursor moved); Shell To Dos gives its message and returns to the menu; DOS(Quit)
ends the program and the page says so.
    web_test.py WEB_DIR TARNEX_SCRIPT HELP_DIR
Skipped (77) where Chromium, its driver, selenium or the web build is missing."""
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import web_driver  # noqa: E402

# Each case: its keys from the main menu, and the part compared (None: all of it).
BELOW_CLOCK = (0, 32, 640, 368)  # the menu's date and clock are those of the moment
CALCULATOR = 'c{Enter}e5{Enter}3{Enter}4{Enter}Z{Enter}v9=5*5{Enter}'
PLOT = web_driver.PLOT_KEYS
CASES = [
    ('menu', '', BELOW_CLOCK),
    ('calculator', CALCULATOR, None),
    ('help', 'c2', BELOW_CLOCK),
    ('plot', PLOT + '{Right}{Right}{Right}{Right}{Right}', None),
]


def expected_pictures(script_tool, help_dir, out_dir):
    """The headless back end's picture of each case, and of the plot before its cursor moved."""
    for name in ('THELP32.qkh', 'Tinfo.qkh'):
        shutil.copy(os.path.join(help_dir, name), out_dir)
    for name, keys, _ in CASES + [('plot-unmoved', PLOT, None)]:
        script = ('keys %s\n' % keys if keys else '') + 'png %s.png\n' % name
        subprocess.run([script_tool, '-'], input=script.encode(), cwd=out_dir, check=True,
                       stdout=subprocess.DEVNULL)


def test(page, script_tool, help_dir, work, check):
    expected_pictures(script_tool, help_dir, work)
    check(subprocess.run(['cmp', '-s', os.path.join(work, 'plot.png'),
                          os.path.join(work, 'plot-unmoved.png')]).returncode != 0,
          'the plot cursor keys move the cursor on the headless back end')
    for name, keys, part in CASES:
        page.load()
        page.keys(keys)
        differ = page.shows(os.path.join(work, name + '.png'), part)
        if differ != 0:
            page.save_canvas(os.path.join(work, name + '-canvas.png'))
        check(differ == 0, '%s: the canvas shows the headless picture (%s pixels differ)'
              % (name, differ))

    # A larger window: the picture grows by a whole number, stays centred and keeps its pixels.
    page.driver.set_window_size(1500, 1300)
    page.until('return Module.tarnexScale === 2', what='the picture at twice its size')
    left, width, height, room = page.js(
        "const r = document.getElementById('screen').getBoundingClientRect();"
        "return [r.left, r.width, r.height, document.documentElement.clientWidth];")
    check(width == 1280 and height == 960 and abs(2 * left + width - room) <= 1,
          'at twice the size the plot is 1280 x 960 and centred: %s' % [left, width, height, room])
    differ = page.shows(os.path.join(work, 'plot.png'))
    check(differ == 0, 'scaled, the canvas still holds the picture (%s pixels differ)' % differ)
    page.driver.set_window_size(1400, 1100)

    # Shell To Dos: its message in place of the menu, and one key back to the menu.
    page.load()
    menu = os.path.join(work, 'menu.png')
    page.keys('d2')
    check(page.differing_pixels(menu, BELOW_CLOCK) > 1000, 'Shell To Dos leaves the menu')
    page.keys('x')
    differ = page.shows(menu, BELOW_CLOCK)
    check(differ == 0, 'one key after Shell To Dos shows the menu again (%s pixels differ)' % differ)

    # DOS(Quit): the closing screen, then the page says that the program has ended.
    page.load()
    page.keys('d1')
    page.until("return !document.getElementById('ended').hidden", what='the closing notice')
    check(True, 'DOS(Quit) ends the program and the page says so')


if __name__ == '__main__':
    sys.exit(web_driver.run('tarnex-web', test))
