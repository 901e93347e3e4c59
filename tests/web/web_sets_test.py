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

# The lecturer's files, made in the program: a bridge of Z1 = 100 ohm, Z2 = j314.2 ohm
# (100 mH at 500 Hz) and Z3 = 200 ohm in registers 1-3, saved as GLOBAL1; its transfer
# function with Zx in register 4 on F1, saved as MACROF1.
MAKE_FILES = ('c{Enter}e1{Enter}100{Enter}0{Enter}Z1{Enter}e2{Enter}0{Enter}314.2{Enter}Z2{Enter}'
              'e3{Enter}200{Enter}0{Enter}Z3{Enter}v2/(1+2)-4/(3+4){Alt+F1}{F1}{Alt+S}{Esc}gs{F1}x')
MACROF1 = b'2/(1+2)-4/(3+4)\r\n'
TITLE = 'Bridge: balance'
TEXT = 'Find Zx (register 4) for which the transfer function is 0.'



def big_plot():
    """A PLTFUNC1 of four curves at every point, of values that do not compress: its set
    makes a link too long to pass around."""
    import random
    rng = random.Random(7)

    def zone(values):
        line = ''
        for k, v in enumerate(values):
            item = ('%.6f' % v).replace('0.', '.', 1) if abs(v) < 1 else '%.6g' % v
            item = (' ' if v >= 0 else '') + item.lstrip('+') + ' '
            line += item.ljust(14) if k < len(values) - 1 else item
        return line + '\r\n'
    lines = [zone([4, 1])]
    for _ in range(4):
        lines += [zone([rng.uniform(-9, 9), i, rng.uniform(-9, 9)]) for i in range(640)]
    lines += [zone([0, 639]), 'x\r\n', 'y\r\n', 'Functions\r\n']
    return ''.join(lines).encode()


# The student's: GLOBAL1 loaded, the registers restored from it, MACROF1 read onto F1.
LOAD_FILES = 'c{Enter}gL{F1}{Enter}{Esc}rav{F1}{Alt+L}'


def headless(script_tool, directory, keys, picture=None):
    script = 'keys %s\n' % keys + ('png %s\nscreen\n' % picture if picture else '')
    return subprocess.run([script_tool, '-'], input=script.encode(), cwd=directory, check=True,
                          stdout=subprocess.PIPE).stdout.decode()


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


def upload(page, paths, count):
    field = page.driver.find_element('id', 'upload')
    page.js("arguments[0].hidden = false;", field)
    field.send_keys('\n'.join(paths))
    page.until("return document.querySelectorAll('#file-list .name').length === %d" % count,
               what='the files uploaded')
    page.js("arguments[0].hidden = true;", field)


def listed_notes(page):
    return page.js("return Array.from(document.querySelectorAll('#set-files li'))"
                   ".map(e => e.textContent);")


def added(page, what):
    page.until("return document.getElementById('set-message').textContent.startsWith('Added')",
               what=what)


def question(page, what):
    page.until("return !document.getElementById('set-question').hidden", what=what)
    return text_of(page, 'set-question-text')


def refused(page, link, why, check, what):
    before = stored(page)
    page.driver.get(link)
    title = panel(page, what)
    message = text_of(page, 'set-message')
    check(title == 'This problem set cannot be opened' and why in message and
          not visible(page, 'set-add'), '%s is refused: %s' % (what, message))
    check(focused(page) == 'set-close' and '#' not in page.driver.current_url and
          'set=' not in page.driver.current_url,
          '%s: Close has the focus and the address is plain at once (%s, %s)'
          % (what, focused(page), page.driver.current_url))
    page.press('{Esc}')
    check(not visible(page, 'set-panel') and focused(page) == 'screen',
          '%s: Esc closes the panel and the keys go back to the screen (%s)'
          % (what, focused(page)))
    check(stored(page) == before, '%s: nothing is stored' % what)


def focused(page):
    """The id of the element with the focus; "screen" for the canvas or the typing box."""
    return page.js("const e = document.activeElement;"
                   "return e === Page.canvas || e === document.getElementById('typing') ?"
                   " 'screen' : e.id;")


def test(page, script_tool, help_dir, work, check):
    web_dir = os.path.abspath(sys.argv[1])
    lecturer = os.path.join(work, 'lecturer')
    os.makedirs(lecturer)
    headless(script_tool, lecturer, MAKE_FILES)
    with open(os.path.join(lecturer, 'GLOBAL1'), 'rb') as f:
        global1 = f.read()
    with open(os.path.join(lecturer, 'MACROF1'), 'rb') as f:
        check(f.read() == MACROF1, 'the program saves the transfer function as MACROF1')
    screen = headless(script_tool, lecturer, LOAD_FILES, 'loaded.png')
    check('Reg# 2 Z2\u2592 0              314.2' in screen and
          'Expression\u25ba2/(1+2)-4/(3+4)' in screen,
          'the files load: the registers and the macro line on the screen')

    # What the command line makes of the same files, title and text.
    set_file = os.path.join(work, 'bridge.tarnexset')
    cli_link = subprocess.run([script_tool, '--make-set', lecturer, set_file, '--title', TITLE,
                               '--text', TEXT, '--page', page.url], check=True,
                              stdout=subprocess.PIPE).stdout.decode().strip()
    with open(set_file, 'rb') as f:
        set_bytes = f.read()

    # The lecturer's browser: the files uploaded, then shared.
    page.load()
    upload(page, [os.path.join(lecturer, 'GLOBAL1'), os.path.join(lecturer, 'MACROF1')], 2)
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
    check(web_driver.wait_file(got) and open(got, 'rb').read() == set_bytes,
          'the set file the page offers is the one tarnex-script writes')
    click(page, 'share-copy')
    page.until("return document.getElementById('share-message').textContent.includes('copied')",
               what='the copy')
    click(page, 'share-close')

    # A set too large for a link is offered as a file only. (After a reload: a second
    # download from one page would wait for the browser's question on many downloads.)
    page.reload()
    with open(os.path.join(work, 'PLTFUNC1'), 'wb') as f:
        f.write(big_plot())
    upload(page, [os.path.join(work, 'PLTFUNC1')], 3)
    click(page, 'share-button')
    page.until("return document.querySelectorAll('#share-files input').length === 3",
               what='the Share panel with PLTFUNC1')
    page.driver.find_element('css selector', '#share-files input[value="PLTFUNC1"]').click()
    page.driver.find_element('id', 'share-title').send_keys('Big plot')
    click(page, 'share-make')
    page.until("return !document.getElementById('share-result').hidden", what='the big set')
    check(not visible(page, 'share-link-row') and 'too long' in text_of(page, 'share-message'),
          'a set past 32 KB of link is offered as a file, not a link: %s'
          % text_of(page, 'share-message'))
    click(page, 'share-download')
    big_set = os.path.join(page.downloads, 'Big-plot.tarnexset')
    check(web_driver.wait_file(big_set), 'the big set downloads')
    click(page, 'share-close')

    # A student's browser, knowing nothing but the link.
    student = web_driver.Page(page.url)
    try:
        student.driver.get(link)
        title = panel(student, 'the set opened from the link')
        names = student.js("return Array.from(document.querySelectorAll('#set-files li'))"
                           ".map(e => e.textContent);")
        check(title == TITLE and text_of(student, 'set-text') == TEXT and
              names == ['GLOBAL1 (%d bytes)' % len(global1), 'MACROF1 (%d bytes)' % len(MACROF1)],
              'the link shows the title, the text and the files: %s %s' % (title, names))
        check(stored(student) == {}, 'nothing is stored before the click')
        check(focused(student) == 'set-add', 'the panel takes the focus on Add to my files: %s'
              % focused(student))
        student.press('{Enter}')  # the panel's button, not the program's menu
        added(student, 'the files added with Enter')
        check(stored(student) == {'GLOBAL1': global1, 'MACROF1': MACROF1},
              'Enter on Add stores both files, byte for byte')
        check(student.driver.current_url == page.url and focused(student) == 'set-close',
              'once added the set leaves the address and Close has the focus: %s %s'
              % (student.driver.current_url, focused(student)))
        click(student, 'set-close')
        check(focused(student) == 'screen', 'Close gives the keys back to the screen: %s'
              % focused(student))
        check(student.driver.current_url == page.url, 'the link\'s set leaves the address: %s'
              % student.driver.current_url)
        check(student.in_store('GLOBAL1') == global1 and student.in_store('MACROF1') == MACROF1,
              'the browser\'s store holds both files')
        student.reload()
        check(not visible(student, 'set-panel') and
              stored(student) == {'GLOBAL1': global1, 'MACROF1': MACROF1},
              'after a reload nothing is asked and the files are still there')
        student.keys(LOAD_FILES)
        web_driver.loads_as(student, os.path.join(lecturer, 'loaded.png'),
                 'the files load in the program: the bridge\'s registers and the transfer '
                 'function on the screen', check)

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

    # The set file put beside the page by the lecturer's web host, opened with ?set=NAME,
    # in a browser that has a MACROF1 of its own.
    site = os.path.join(work, 'site')
    os.makedirs(site)
    for name in os.listdir(web_dir):
        os.symlink(os.path.join(web_dir, name), os.path.join(site, name))
    os.symlink(set_file, os.path.join(site, 'bridge.tarnexset'))
    mine = os.path.join(work, 'mine')
    os.makedirs(mine)
    with open(os.path.join(mine, 'MACROF1'), 'wb') as f:
        f.write(b'1+2\r\n')
    server = web_driver.Server(site)
    try:
        page.driver.get(server.url + 'index.html')
        page.wait_idle()
        upload(page, [os.path.join(mine, 'MACROF1')], 1)
        page.driver.get(server.url + 'index.html?set=bridge.tarnexset')
        check(panel(page, 'the set beside the page') == TITLE, 'index.html?set=NAME opens the set')
        click(page, 'set-add')
        asked = question(page, 'the question on MACROF1')
        check('MACROF1' in asked and stored(page) == {'MACROF1': b'1+2\r\n'},
              'a MACROF1 that differs is asked about before anything is stored: %s' % asked)
        click(page, 'set-keep')
        added(page, 'the set added, MACROF1 kept')
        check(stored(page) == {'GLOBAL1': global1, 'MACROF1': b'1+2\r\n'},
              'Keep mine keeps my MACROF1 and adds the GLOBAL1')
        click(page, 'set-close')
        check(page.driver.current_url == server.url + 'index.html',
              '?set= leaves the address: %s' % page.driver.current_url)
        page.driver.get(server.url + 'index.html?set=bridge.tarnexset')
        panel(page, 'the set beside the page again')
        click(page, 'set-add')
        question(page, 'the question on MACROF1 again')
        click(page, 'set-take')
        added(page, 'the set added, MACROF1 taken')
        notes = listed_notes(page)
        check(stored(page) == {'GLOBAL1': global1, 'MACROF1': MACROF1} and
              notes == ['GLOBAL1: the same as yours, passed over', 'MACROF1: added'],
              'Take theirs takes the set\'s MACROF1; the equal GLOBAL1 is passed over: %s' % notes)
        click(page, 'set-close')

        # The big set's file, opened with Open set….
        field = page.driver.find_element('id', 'set-file')
        page.js("arguments[0].hidden = false;", field)
        field.send_keys(big_set)
        page.js("arguments[0].hidden = true;", field)
        check(panel(page, 'the big set') == 'Big plot', 'Open set… opens a set file')
        click(page, 'set-add')
        added(page, 'the big set added')
        check(stored(page).get('PLTFUNC1') == big_plot(), 'the set file gives PLTFUNC1 as shared')
        click(page, 'set-close')
        refused(page, server.url + 'index.html?set=missing.tarnexset', 'HTTP 404', check,
                'a ?set= file that is not there')
    finally:
        server.close()


if __name__ == '__main__':
    sys.exit(web_driver.run('tarnex-web-sets', test))
