#!/usr/bin/env python3
"""The web page in headless Chromium: keys sent to the page reach the program as PC keys,
and the canvas shows, pixel for pixel, what the headless back end draws for the same keys
(the main menu, the calculator with 3 + j4 and an evaluation, a help window, an X-Y plot
with its cursor moved); Shell To Dos gives its message and returns to the menu.
    web_test.py WEB_DIR TARNEX_SCRIPT HELP_DIR
Skipped (77) where Chromium, its driver, selenium or the web build is missing."""
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import web_driver  # noqa: E402

# Each case: its keys from the main menu, and the part compared (None: all of it).
BELOW_CLOCK = (0, 32, 640, 368)  # the menu's date and clock are those of the moment
CALCULATOR = 'c{Enter}e5{Enter}3{Enter}4{Enter}Z{Enter}v9=5*5{Enter}'
PLOT = ('c{Enter}v1*1{Alt+F1}{Esc}v{Ctrl+Backspace}#4*1{Alt+F2}{Esc}pfnn{Ctrl+Backspace}2{Enter}'
        '{Enter}{Ctrl+Backspace}-5{Enter}{Ctrl+Backspace}5{Enter}{Ctrl+Backspace}x{Enter}'
        '{Ctrl+Backspace}y{Enter}{Enter}yyn')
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


def main():
    web_dir, script_tool, help_dir = sys.argv[1:4]
    why = web_driver.missing_tools(web_dir)
    if why:
        print(why + ': skipped')
        return web_driver.SKIP
    work = tempfile.mkdtemp(prefix='tarnex-web-')
    failures = []
    server = web_driver.Server(web_dir)
    page = web_driver.Page(server.url + 'index.html')
    try:
        expected_pictures(script_tool, help_dir, work)
        if subprocess.run(['cmp', '-s', os.path.join(work, 'plot.png'),
                           os.path.join(work, 'plot-unmoved.png')]).returncode == 0:
            failures.append('the plot cursor keys change nothing on the headless back end')
        for name, keys, part in CASES:
            page.load()
            page.keys(keys)
            differ = page.shows(os.path.join(work, name + '.png'), part)
            if differ != 0:
                page.save_canvas(os.path.join(work, name + '-canvas.png'))
                failures.append('%s: %s pixels differ from the headless picture' % (name, differ))
            else:
                print('%s: the canvas shows the headless picture exactly' % name)
        # Shell To Dos: its message in place of the menu, and one key back to the menu.
        page.load()
        menu = os.path.join(work, 'menu.png')
        page.keys('d2')
        if page.differing_pixels(menu, BELOW_CLOCK) < 1000:
            failures.append('Shell To Dos left the menu showing')
        page.keys('x')
        differ = page.shows(menu, BELOW_CLOCK)
        if differ != 0:
            failures.append('after Shell To Dos and a key: %s pixels differ from the menu' % differ)
        else:
            print('Shell To Dos: a message, and one key back to the menu')
    finally:
        page.close()
        server.close()
    if failures:
        keep = os.path.join(tempfile.gettempdir(), 'tarnex-web-failed')
        shutil.rmtree(keep, ignore_errors=True)
        shutil.copytree(work, keep)
        for failure in failures:
            print('FAIL: ' + failure)
        print('pictures kept in ' + keep)
    shutil.rmtree(work, ignore_errors=True)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
