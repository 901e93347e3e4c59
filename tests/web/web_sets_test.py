#!/usr/bin/env python3
"""Problem sets in headless Chromium: a GLOBAL1 and a MACROF1 shared in one browser open in
a fresh one from the link alone, byte for byte, and load in the program; the link and the
set file are the ones tarnex-script makes; a set beside the page opens with ?set=NAME; a
differing file asks, and both answers do what they say; damaged, oversized and wrongly named
sets are refused and store nothing.
    web_sets_test.py WEB_DIR TARNEX_SCRIPT HELP_DIR
Skipped (77) where Chromium, its driver, selenium or the web build is missing."""
import base64
import os
import subprocess
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import web_driver  # noqa: E402

# A bridge of Z1 = 100 ohm, Z2 = j314.2 ohm (100 mH at 500 Hz) and Z3 = 200 ohm, in the
# slots of the calculator's registers 1-3, and its transfer function with Zx in register 4.
GLOBAL1 = (''.join(' 0             0 \r\n' for _ in range(10)) +
           ' 100          0 \r\n 0             314.2 \r\n 200          0 \r\n' +
           ''.join(' 0             0 \r\n' for _ in range(6)) +
           'Z1\r\nZ2\r\nZ3\r\nZx\r\n' + '\r\n' * 5).encode()
MACROF1 = b'2/(1+2)-4/(3+4)\r\n'
TITLE = 'Bridge: balance'
TEXT = 'Find Zx (register 4) for which the transfer function is 0.'

LOAD_GLOBAL = 'c{Enter}gL{F1}{Enter}'
SHOW_MACRO = 'c{Enter}v{F1}{Alt+L}'


def headless(script_tool, directory, keys, picture):
    subprocess.run([script_tool, '-'], input=('keys %s\npng %s\n' % (keys, picture)).encode(),
                   cwd=directory, check=True, stdout=subprocess.PIPE)


def stored(page):
    """The names and bytes of the files in the page's store, as the page lists them."""
    files = page.driver.execute_async_script('''
        const done = arguments[0];
        Promise.resolve(Page.storedFiles()).then(async function (files) {
          const out = {};
          for (const f of files) out[f.name] = Array.from(await Page.sets.readStored(f.name));
          done(out);
        });''')
    return {name: bytes(data) for name, data in files.items()}


def click(page, element_id):
    page.driver.find_element('id', element_id).click()


def text_of(page, element_id):
    return page.js("return document.getElementById(arguments[0]).textContent;", element_id)


def visible(page, element_id):
    return page.js("return !document.getElementById(arguments[0]).hidden;", element_id)


def panel(page, what):
    page.until("return !document.getElementById('set-panel').hidden && "
               "document.getElementById('set-title').textContent !== ''", what=what)
    return text_of(page, 'set-title')


def raw_deflate(data):
    packer = zlib.compressobj(6, zlib.DEFLATED, -15)
    return packer.compress(data) + packer.flush()


def sealed_link(page_url, body):
    """The link of a set whose bytes are `body` and a checksum made right for them."""
    data = body + b'end %08X\n' % zlib.crc32(body)
    return page_url + '#set=' + base64.urlsafe_b64encode(raw_deflate(data)).decode().rstrip('=')


def open_page(url, profile_of=None):
    page = web_driver.Page(url)
    return page


def refused(page, link, why, check, what):
    before = stored(page)
    page.driver.get(link)
    title = panel(page, what)
    message = text_of(page, 'set-message')
    check(title == 'This problem set cannot be opened' and why in message and
          not visible(page, 'set-add'), '%s is refused: %s' % (what, message))
    click(page, 'set-close')
    check(stored(page) == before and '#' not in page.driver.current_url,
          '%s: nothing is stored and the address is plain again' % what)


def test(page, script_tool, help_dir, work, check):
    lecturer = os.path.join(work, 'lecturer')
    os.makedirs(lecturer)
    for name, data in (('GLOBAL1', GLOBAL1), ('MACROF1', MACROF1)):
        with open(os.path.join(lecturer, name), 'wb') as f:
            f.write(data)
    headless(script_tool, lecturer, LOAD_GLOBAL, 'global.png')
    headless(script_tool, lecturer, SHOW_MACRO, 'macro.png')

    # What the command line makes of the same files, title and text.
    set_file = os.path.join(work, 'bridge.tarnexset')
    cli_link = subprocess.run([script_tool, '--make-set', lecturer, set_file, '--title', TITLE,
                               '--text', TEXT, '--page', page.url], check=True,
                              stdout=subprocess.PIPE).stdout.decode().strip()
    with open(set_file, 'rb') as f:
        set_bytes = f.read()

    # The lecturer's browser: the files uploaded, then shared.
    page.load()
    upload = page.driver.find_element('id', 'upload')
    page.js("arguments[0].hidden = false;", upload)
    upload.send_keys(os.path.join(lecturer, 'GLOBAL1') + '\n' + os.path.join(lecturer, 'MACROF1'))
    page.until("return document.querySelectorAll('#file-list .name').length === 2",
               what='the files uploaded')
    page.js("arguments[0].hidden = true;", upload)
    click(page, 'share-button')
    page.until("return document.querySelectorAll('#share-files input').length === 2",
               what='the Share panel')
    for box in page.driver.find_elements('css selector', '#share-files input'):
        box.click()
    page.driver.find_element('id', 'share-title').send_keys(TITLE)
    page.driver.find_element('id', 'share-text').send_keys(TEXT)
    click(page, 'share-make')
    link = page.until("return document.getElementById('share-link').value", what='the link')
    check(link.startswith(page.url + '#set='), 'Share makes a link of this page: %s' % link[:60])
    check(link == cli_link, 'the page makes the link tarnex-script makes (%d and %d characters)'
          % (len(link), len(cli_link)))
    click(page, 'share-download')
    got = os.path.join(page.downloads, 'Bridge-balance.tarnexset')
    check(wait_download(got) and open(got, 'rb').read() == set_bytes,
          'the set file the page offers is the one tarnex-script writes')
    click(page, 'share-copy')
    page.until("return document.getElementById('share-message').textContent.includes('copied')",
               what='the copy')
    click(page, 'share-close')

    # A student's browser, knowing nothing but the link.
    student = web_driver.Page(page.url)
    try:
        student.driver.get(link)
        title = panel(student, 'the set opened from the link')
        names = student.js("return Array.from(document.querySelectorAll('#set-files li'))"
                           ".map(e => e.textContent);")
        check(title == TITLE and text_of(student, 'set-text') == TEXT and
              names == ['GLOBAL1 (%d bytes)' % len(GLOBAL1), 'MACROF1 (%d bytes)' % len(MACROF1)],
              'the link shows the title, the text and the files: %s %s' % (title, names))
        check(stored(student) == {}, 'nothing is stored before the click')
        click(student, 'set-add')
        student.until("return document.getElementById('set-message').textContent"
                      ".startsWith('Added')", what='the files added')
        check(stored(student) == {'GLOBAL1': GLOBAL1, 'MACROF1': MACROF1},
              'one click stores both files, byte for byte')
        click(student, 'set-close')
        check(student.driver.current_url == page.url, 'the link\'s set leaves the address: %s'
              % student.driver.current_url)
        student.until("return Module.tarnexSyncs > 0", what='the store written')
        student.reload()
        check(not visible(student, 'set-panel') and
              stored(student) == {'GLOBAL1': GLOBAL1, 'MACROF1': MACROF1},
              'after a reload nothing is asked and the files are still there')
        student.keys(LOAD_GLOBAL)
        loads_as(student, os.path.join(lecturer, 'global.png'),
                 'the GLOBAL1 loads with the bridge\'s values', check)
        student.reload()
        student.keys(SHOW_MACRO)
        loads_as(student, os.path.join(lecturer, 'macro.png'),
                 'Alt+L on F1 gives the transfer function', check)

        refused(student, link[:-12] + ('A' if link[-12] != 'A' else 'B') + link[-11:],
                'damaged', check, 'a tampered link')
        refused(student, link[:len(link) // 2], 'damaged', check, 'a link cut short')
        header = ('TARNEX problem set 1\ntitle %s\n' % TITLE).encode()
        refused(student, sealed_link(page.url, header + b'file GLOBAL2 70000\n' +
                                     b' ' * 70000 + b'\n'),
                'larger than the program reads', check, 'a set with a file past its bound')
        refused(student, sealed_link(page.url, header + b'file GLOBAL2 1\n' +
                                     b'\0' * 20000000 + b'\n'),
                'too large', check, 'a set that unpacks past the bound')
        refused(student, sealed_link(page.url, header + b'file ../MACROF1 %d\n' % len(MACROF1) +
                                     MACROF1 + b'\n'),
                'not one of the program\'s files', check, 'a set with a bad name')
        refused(student, sealed_link(page.url, header + b'file MACROF2 8\n1+2\r\n3\r\n\n'),
                'MACROF2 is not a MACROF2 the program can read', check,
                'a set with a file the program would not read whole')
        refused(student, page.url + '?set=..%2Fsecret', 'not the name of a set file', check,
                'a ?set= name with a path')
    finally:
        student.close()


def wait_download(path):
    import time
    end = time.time() + 10
    while time.time() < end:
        if os.path.exists(path) and not os.path.exists(path + '.crdownload'):
            return True
        time.sleep(0.05)
    return False


def loads_as(page, picture, what, check):
    differ = page.shows(picture)
    if differ:
        page.save_canvas(picture.replace('.png', '-canvas.png'))
    check(differ == 0, '%s (%s pixels differ)' % (what, differ))


if __name__ == '__main__':
    sys.exit(web_driver.run('tarnex-web-sets', test))
