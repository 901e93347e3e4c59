#!/usr/bin/env python3
"""Every way the program waits in the browser, in one run of the page without a reload: keys
typed into fields and menus, a save to the browser's store (synced before it goes on), F12's
beep, which sleeps its quarter second, help opened and closed, a plot with its cursor moved.
Each pauses the program and resumes it where it was; a function left out of the wait's
instrumentation would lose its place, and the screen or the files would then differ from the
headless back end's for the same keys.
    web_waits_test.py WEB_DIR TARNEX_SCRIPT HELP_DIR
Skipped (77) where Chromium, its driver, selenium or the web build is missing."""
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import web_driver  # noqa: E402

# Register 5, saved as GLOBAL1; F12 (a beep and SCREEN01.TXT); help and back; to the main
# menu; an X-Y plot with its cursor moved.
STEPS = [
    ('saved', 'c{Enter}e5{Enter}3{Enter}4{Enter}Z{Enter}gs{F1}x'),
    ('beeped', '{F12}'),
    ('help', 'h'),
    ('menu', '{Esc}{Esc}{Esc}'),
    ('plot', web_driver.PLOT_KEYS + '{Right}{Right}{Right}'),
]
BELOW_CLOCK = (0, 32, 640, 368)
FILES = ['GLOBAL1', 'SCREEN01.TXT']


def test(page, script_tool, help_dir, work, check):
    for name in ('THELP32.qkh', 'Tinfo.qkh'):
        shutil.copy(os.path.join(help_dir, name), work)
    script = ''.join('keys %s\npng %s.png\n' % (keys, name) for name, keys in STEPS)
    out = subprocess.run([script_tool, '-'], input=(script + 'log\n').encode(), cwd=work,
                         check=True, stdout=subprocess.PIPE).stdout.decode()
    check('beep' in out.split(), 'the keys beep on the headless back end')

    page.before_load('window.tarnexSleeps = 0; window.addEventListener("DOMContentLoaded", '
                     'function () { const wait = Module.tarnexWait; Module.tarnexWait = '
                     'function (ms, forKey) { if (!forKey && ms > 0) ++window.tarnexSleeps; '
                     'return wait(ms, forKey); }; });')
    page.load()
    for name, keys in STEPS:
        page.keys(keys)
        part = BELOW_CLOCK if name == 'menu' else None
        differ = page.shows(os.path.join(work, name + '.png'), part)
        if differ != 0:
            page.save_canvas(os.path.join(work, name + '-canvas.png'))
        check(differ == 0, 'after %s the canvas shows the headless picture (%s pixels differ)'
              % (name, differ))
    check(page.js('return window.tarnexSleeps') >= 1, 'the beep slept in the browser')
    for name in FILES:
        data = page.js('try { return Array.from(FS.readFile("/tarnex/" + arguments[0])); }'
                       ' catch (e) { return null; }', name)
        with open(os.path.join(work, name), 'rb') as f:
            want = f.read()
        check(data is not None and bytes(data) == want,
              '%s holds what the headless back end wrote' % name)


if __name__ == '__main__':
    sys.exit(web_driver.run('tarnex-web-waits', test))
