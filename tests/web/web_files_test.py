#!/usr/bin/env python3
"""The web page's files, sound and printing in headless Chromium: a GLOBAL1 saved survives a
reload of the page and loads back with the same values; a file uploaded through the files
bar loads; Download gives the stored bytes and Delete removes the file for good; F12 offers
its SCREENnn file for download at once and beeps through Web Audio; the Global values report
opens the print view with the report's lines.
    web_files_test.py WEB_DIR TARNEX_SCRIPT HELP_DIR
Skipped (77) where Chromium, its driver, selenium or the web build is missing."""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import web_driver  # noqa: E402

REGISTER_5 = 'c{Enter}e5{Enter}3{Enter}4{Enter}Z{Enter}'
SAVE_1 = REGISTER_5 + 'gs{F1}x'
SAVE_2 = 'c{Enter}e5{Enter}7{Enter}1{Enter}Q{Enter}gs{F2}x'  # the file to upload
LOAD_1 = 'c{Enter}gL{F1}{Enter}'
LOAD_2 = 'c{Enter}gL{F2}{Enter}'

# Records every oscillator started and every print dialogue asked for, without opening one.
OBSERVE = '''
window.tarnexTones = [];
window.tarnexPrints = 0;
const start = OscillatorNode.prototype.start;
OscillatorNode.prototype.start = function (...args) {
  window.tarnexTones.push([this.type, this.frequency.value]);
  return start.apply(this, args);
};
window.print = function () { window.tarnexPrints += 1; };
'''


def headless(script_tool, directory, keys, picture=None, log=False):
    script = 'keys %s\n' % keys + ('png %s\n' % picture if picture else '') + ('log\n' if log else '')
    return subprocess.run([script_tool, '-'], input=script.encode(), cwd=directory, check=True,
                          stdout=subprocess.PIPE).stdout.decode()


def stored(page, name):
    """The bytes of a file of the page's working directory, or None."""
    data = page.js('''
        try { return Array.from(FS.readFile('/tarnex/' + arguments[0])); } catch (e) { return null; }''',
                   name)
    return None if data is None else bytes(data)


def listed(page):
    return page.js("return Array.from(document.querySelectorAll('#file-list .name'))"
                   ".map(e => e.textContent);")


def test(page, script_tool, help_dir, work, check):
    # The headless back end's files and pictures for the same keys.
    saved = os.path.join(work, 'saved')
    os.makedirs(saved)
    headless(script_tool, saved, SAVE_1)
    headless(script_tool, saved, SAVE_2)
    headless(script_tool, saved, LOAD_1, 'load1.png')
    headless(script_tool, saved, LOAD_2, 'load2.png')
    report = [line[len('print '):] for line in
              headless(script_tool, saved, REGISTER_5 + 'gp', log=True).splitlines()
              if line.startswith('print ')]
    with open(os.path.join(saved, 'GLOBAL1'), 'rb') as f:
        global1 = f.read()

    page.before_load(OBSERVE)
    page.load()
    check(listed(page) == [], 'a new browser starts with no files')

    # Saved, stored in IndexedDB, and there again after a reload.
    page.keys(SAVE_1)
    page.until("return document.querySelectorAll('#file-list .name').length > 0",
               what='GLOBAL1 stored')  # the bar lists what the store holds
    check(stored(page, 'GLOBAL1') == global1, 'GLOBAL1 holds what the headless back end saves')
    page.reload()
    check(listed(page) == ['GLOBAL1'], 'after a reload the files bar lists GLOBAL1: %s'
          % listed(page))
    check(stored(page, 'GLOBAL1') == global1, 'after a reload GLOBAL1 is unchanged')
    page.keys(LOAD_1)
    web_driver.loads_as(page, os.path.join(saved, 'load1.png'), 'GLOBAL1 loads back with the same values',
             check)

    # A file from the desktop, uploaded through the bar, then loaded.
    page.reload()
    upload = page.driver.find_element('id', 'upload')
    page.js("arguments[0].hidden = false;", upload)
    upload.send_keys(os.path.join(saved, 'GLOBAL2'))
    page.until("return Array.from(document.querySelectorAll('#file-list .name'))"
               ".some(e => e.textContent === 'GLOBAL2')", what='GLOBAL2 uploaded')
    page.js("arguments[0].hidden = true; document.getElementById('screen').focus();", upload)
    page.wait_idle()
    page.keys(LOAD_2)
    web_driver.loads_as(page, os.path.join(saved, 'load2.png'), 'an uploaded GLOBAL2 loads', check)

    # Download gives the stored bytes; Delete asks, removes, and stays so after a reload.
    page.reload()
    rows = page.driver.find_elements('css selector', '#file-list li')
    row = [r for r in rows if r.find_element('css selector', '.name').text == 'GLOBAL1'][0]
    row.find_element('xpath', ".//button[text()='Download']").click()
    got = os.path.join(page.downloads, 'GLOBAL1')
    check(web_driver.wait_file(got) and open(got, 'rb').read() == global1, 'Download gives GLOBAL1 as stored')
    row.find_element('xpath', ".//button[text()='Delete']").click()
    page.driver.switch_to.alert.accept()
    page.until("return !Array.from(document.querySelectorAll("
               "'#file-list .name')).some(e => e.textContent === 'GLOBAL1')",
               what='GLOBAL1 deleted')
    page.reload()
    check(listed(page) == ['GLOBAL2'] and stored(page, 'GLOBAL1') is None,
          'a deleted GLOBAL1 stays deleted after a reload: %s' % listed(page))

    # F12: the screen saved, offered for download at once, and one beep through Web Audio.
    page.wait_idle()
    page.keys('{F12}')
    snapshot = os.path.join(page.downloads, 'SCREEN01.TXT')
    check(web_driver.wait_file(snapshot) and 'Electrical Circuits Calculator' in open(snapshot).read(),
          'F12 offers SCREEN01.TXT for download at once')
    tones = page.until('return window.tarnexTones.length && window.tarnexTones', what='a tone')
    check(tones == [['square', 800]], 'F12 beeps one 800 Hz square wave: %s' % tones)

    # F12 on a plot: SCREEN02.PNG (after SCREEN01.TXT), the picture the canvas shows.
    page.reload()
    page.keys(web_driver.PLOT_KEYS + '{F12}')
    picture = os.path.join(page.downloads, 'SCREEN02.PNG')
    check(web_driver.wait_file(picture) and page.differing_pixels(picture) == 0,
          'F12 on a plot offers SCREEN02.PNG, the plot as the canvas shows it')

    # The Global values report in the print view, and the print dialogue asked for.
    page.reload()
    page.keys(REGISTER_5 + 'gp')
    page.until('return window.tarnexPrints > 0', what='the print dialogue')
    text = page.js("return document.getElementById('print-view').textContent;")
    check(text.split('\n')[:-1] == report and text.endswith('\n'),
          'the print view holds the report, line for line (%d lines)' % len(report))
    page.js("document.getElementById('screen').focus();")


if __name__ == '__main__':
    sys.exit(web_driver.run('tarnex-web-files', test))
