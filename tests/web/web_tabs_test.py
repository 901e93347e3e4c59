#!/usr/bin/env python3
"""Two windows of the page in one browser share one set of files: a save in one is seen by the
other (its files bar and the program's directory) within a second and neither puts back or
removes a file the other saved or deleted; two saves of one name end with the later one whole;
after a reload both show the same files with the right bytes.
    web_tabs_test.py WEB_DIR TARNEX_SCRIPT HELP_DIR
Skipped (77) where Chromium, its driver, selenium or the web build is missing."""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import web_driver  # noqa: E402

START = 'c{Enter}'  # from the main menu to the calculator


def save(value, key):
    """Register 5 set to `value` (symbol A), saved as GLOBALn with Fn, back to the calculator."""
    return 'e5{Enter}%d{Enter}{Enter}A{Enter}gs{F%d}x{Esc}' % (value, key)


def headless_file(script_tool, work, keys, name):
    """The bytes of `name` as the headless back end saves it after the same keys."""
    directory = os.path.join(work, 'headless-%d' % len(os.listdir(work)))
    os.makedirs(directory)
    subprocess.run([script_tool, '-'], input=('keys %s\n' % keys).encode(), cwd=directory,
                   check=True, stdout=subprocess.DEVNULL)
    with open(os.path.join(directory, name), 'rb') as f:
        return f.read()


def test(page, script_tool, help_dir, work, check):
    page.load()
    a = page.driver.current_window_handle
    b = page.open_window()
    windows = {'A': a, 'B': b}
    typed = {'A': '', 'B': ''}

    def in_window(which):
        page.driver.switch_to.window(windows[which])

    def type_in(which, keys):
        in_window(which)
        page.keys(keys)
        typed[which] += keys

    def sees(which, names, what):
        """Within a second the window's bar lists `names` (and the store agrees)."""
        in_window(which)
        end = time.time() + 1
        while time.time() < end and page.files_listed() != names:
            time.sleep(0.02)
        check(page.files_listed() == names, '%s: %s' % (what, page.files_listed()))

    def after_reload(names, files, what):
        for which in ('A', 'B'):
            in_window(which)
            page.reload()
            typed[which] = ''  # the program starts afresh
            got = {name: page.in_memory(name) for name in files}
            check(page.files_listed() == names and got == files,
                  '%s (window %s lists %s)' % (what, which, page.files_listed()))

    # A saves GLOBAL1, B (whose bar was empty) saves GLOBAL2: both are kept.
    type_in('A', START + save(1, 1))
    global1 = headless_file(script_tool, work, typed['A'], 'GLOBAL1')
    sees('B', ['GLOBAL1'], "B's files bar shows A's GLOBAL1 without a reload")
    check(page.in_memory('GLOBAL1') == global1, "B's program reads A's GLOBAL1 as A saved it")
    type_in('B', START + save(2, 2))
    global2 = headless_file(script_tool, work, typed['B'], 'GLOBAL2')
    sees('A', ['GLOBAL1', 'GLOBAL2'], "A's files bar shows B's GLOBAL2 without a reload")
    after_reload(['GLOBAL1', 'GLOBAL2'], {'GLOBAL1': global1, 'GLOBAL2': global2},
                 'after a reload both windows have GLOBAL1 and GLOBAL2')

    # A saves GLOBAL1 = 3, B GLOBAL1 = 4, A GLOBAL3: B's later GLOBAL1 stays.
    type_in('A', START + save(3, 1))
    type_in('B', START + save(4, 1))
    later = headless_file(script_tool, work, typed['B'], 'GLOBAL1')
    in_window('A')
    end = time.time() + 1
    while time.time() < end and page.in_memory('GLOBAL1') != later:
        time.sleep(0.02)
    check(page.in_memory('GLOBAL1') == later, "A's program reads B's later GLOBAL1 within a second")
    type_in('A', save(3, 3))
    global3 = headless_file(script_tool, work, typed['A'], 'GLOBAL3')
    check(page.in_store('GLOBAL1') == later, "A's save of GLOBAL3 leaves B's GLOBAL1 in the store")
    after_reload(['GLOBAL1', 'GLOBAL2', 'GLOBAL3'],
                 {'GLOBAL1': later, 'GLOBAL2': global2, 'GLOBAL3': global3},
                 'after a reload GLOBAL1 is the later save, whole')

    # A deletes GLOBAL3, B saves GLOBAL4: GLOBAL3 stays deleted.
    in_window('A')
    rows = page.driver.find_elements('css selector', '#file-list li')
    row = [r for r in rows if r.find_element('css selector', '.name').text == 'GLOBAL3'][0]
    row.find_element('xpath', ".//button[text()='Delete']").click()
    page.driver.switch_to.alert.accept()
    sees('B', ['GLOBAL1', 'GLOBAL2'], "B's files bar drops the GLOBAL3 A deleted")
    check(page.in_memory('GLOBAL3') is None, "B's program no longer finds GLOBAL3")
    type_in('B', START + save(5, 4))
    global4 = headless_file(script_tool, work, typed['B'], 'GLOBAL4')
    sees('A', ['GLOBAL1', 'GLOBAL2', 'GLOBAL4'], "A's files bar shows B's GLOBAL4, no GLOBAL3")
    after_reload(['GLOBAL1', 'GLOBAL2', 'GLOBAL4'],
                 {'GLOBAL1': later, 'GLOBAL2': global2, 'GLOBAL3': None, 'GLOBAL4': global4},
                 'after a reload GLOBAL3 is still deleted and GLOBAL4 is there')


if __name__ == '__main__':
    sys.exit(web_driver.run('tarnex-web-tabs', test))
