#!/usr/bin/env python3
"""The page's store when it fails, its uploads, its names and leaving the page, in headless
Chromium: with the store full (the DevTools quota override) a save reports error 71 within 2 s,
Esc answers at once and the earlier file is intact after a reload, and the files bar says the
store is full; an upload over a stored name asks first, one past the program's bound is refused
and not stored, a downloaded copy's name is offered as the program's name, several go at once;
a 300-character name keeps the directory listing's rows and shows in full in the bar; the page
asks before it closes only while values are unsaved and the program runs; an earlier page's
files are taken over; without IndexedDB a save is error 71 and the bar says so.
    web_store_test.py WEB_DIR TARNEX_SCRIPT HELP_DIR
Skipped (77) where Chromium, its driver, selenium or the web build is missing."""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import web_driver  # noqa: E402

FIRST = 'c{Enter}e5{Enter}1{Enter}{Enter}A{Enter}gs{F1}x{Esc}'  # GLOBAL1 with register 5 = 1
CHANGE = 'e5{Enter}2{Enter}{Enter}B{Enter}'
LONG_NAME = 'N' * 300
CYRILLIC = 'Задача'

# Fills the store in ever smaller pieces until even a small write no longer fits; random
# bytes, since the store compresses.
FILL = '''
const done = arguments[0];
function randomBytes(size) {
  const bytes = new Uint8Array(size);
  for (let i = 0; i < size; i += 65536) crypto.getRandomValues(bytes.subarray(i, i + 65536));
  return bytes;
}
(async function () {
  let n = 0;
  for (const size of [200000, 20000, 2000, 200]) {
    for (;;) {
      try { await Page.writeStoredFile('FILL' + n++, randomBytes(size)); } catch (e) { break; }
    }
  }
  done(n);
})();
'''


def empty_store(page):
    """The store emptied (the parts share one browser), then the page loaded afresh."""
    emptied = page.driver.execute_async_script('''
        const done = arguments[0];
        (async function () {
          for (const file of await Page.storedFiles()) await Page.deleteStoredFile(file.name);
        })().then(() => done(true), e => done(String(e)));''')
    # Deletes work in a full store too: that is how a student makes room.
    assert emptied is True, 'the store could not be emptied: %s' % emptied
    page.load()


def headless(script_tool, directory, keys, picture=None):
    script = 'keys %s\n' % keys + ('png %s\n' % picture if picture else '')
    subprocess.run([script_tool, '-'], input=script.encode(), cwd=directory, check=True,
                   stdout=subprocess.DEVNULL)


def read(path):
    with open(path, 'rb') as f:
        return f.read()


def full_store(page, script_tool, work, check):
    # The headless back end's GLOBAL1, and its screens when a save fails (a directory it
    # may not write) and after Esc.
    saved = os.path.join(work, 'saved')
    failing = os.path.join(work, 'failing')
    os.makedirs(saved)
    os.makedirs(failing)
    headless(script_tool, saved, FIRST)
    global1 = read(os.path.join(saved, 'GLOBAL1'))
    # There a directory named GLOBAL1 fails the save (even for root); the first save goes to
    # GLOBAL2 instead, which shows the same.
    os.makedirs(os.path.join(failing, 'GLOBAL1'))
    first_elsewhere = FIRST.replace('{F1}', '{F2}')
    headless(script_tool, failing, first_elsewhere + CHANGE + 'gs{F1}',
             os.path.join(work, 'failed.png'))
    headless(script_tool, failing, first_elsewhere + CHANGE + 'gs{F1}{Esc}',
             os.path.join(work, 'esc.png'))

    page.driver.get(page.url.replace('index.html', 'page.css'))  # the origin, before the page
    page.limit_store(1000000)
    page.load()
    page.keys(FIRST)
    check(page.in_store('GLOBAL1') == global1, 'GLOBAL1 is stored while there is room')
    filled = page.driver.execute_async_script(FILL)
    check(page.js('return Page.storeState().state') == 'full',
          'a write past the quota is refused and the store counts as full (%s files)' % filled)

    page.keys(CHANGE + 'gs')
    start = time.time()
    page.press('{F1}')
    page.wait_idle(seconds=5, what='the save to end')
    took = time.time() - start
    differ = page.shows(os.path.join(work, 'failed.png'))
    if differ:
        page.save_canvas(os.path.join(work, 'failed-canvas.png'))
    check(differ == 0 and took < 2, 'the save reports "Disk not ready", error 71, in %.2f s '
          '(%s pixels differ from the headless failure)' % (took, differ))
    status = page.js("return document.getElementById('store-status').textContent")
    check('full' in status, 'the files bar says the store is full: ' + status)
    start = time.time()
    page.press('{Esc}')
    page.wait_idle(seconds=5, what='Esc to be taken')
    differ = page.shows(os.path.join(work, 'esc.png'))
    check(differ == 0 and time.time() - start < 0.5,
          'Esc is taken at once (%.2f s, %s pixels differ)' % (time.time() - start, differ))
    page.driver.save_screenshot(os.path.join(work, 'full-store.png'))
    page.reload()
    check(page.in_memory('GLOBAL1') == global1 and page.in_store('GLOBAL1') == global1,
          'after a reload GLOBAL1 is the earlier save, intact')


def uploads(page, work, check):
    empty_store(page)
    desk = os.path.join(work, 'desktop')
    os.makedirs(os.path.join(desk, 'again'))

    def put(name, data):
        path = os.path.join(desk, name)
        with open(path, 'wb') as f:
            f.write(data)
        return path

    def settled():
        time.sleep(0.3)
        page.until("return !!document.getElementById('files-message').textContent",
                   what='the upload to end')

    first = put('GLOBAL1', b'first\r\n')
    second = os.path.join(desk, 'again', 'GLOBAL1')
    with open(second, 'wb') as f:
        f.write(b'second\r\n')
    page.upload(first)
    page.until("return document.querySelectorAll('#file-list .name').length == 1",
               what='GLOBAL1 uploaded')
    check(page.in_store('GLOBAL1') == b'first\r\n', 'a program name is stored without a question')

    # The same name again: asked first; no keeps it, yes replaces it.
    for answer, expected in (('dismiss', b'first\r\n'), ('accept', b'second\r\n')):
        page.js("document.getElementById('files-message').textContent = '';")
        page.upload(second)
        alert = web_driver_wait_alert(page)
        asked = alert.text
        getattr(alert, answer)()
        settled()
        check('GLOBAL1' in asked and page.in_store('GLOBAL1') == expected,
              'an upload over GLOBAL1 asks first (%r), and %s gives %r' % (asked, answer, expected))

    # Past the program's bound for its kind: refused, not stored.
    page.js("document.getElementById('files-message').textContent = '';")
    page.upload(put('GLOBAL2', b'1' * (64 * 1024 + 1)))
    settled()
    message = page.js("return document.getElementById('files-message').textContent")
    check(page.in_store('GLOBAL2') is None and 'not stored' in message,
          'a GLOBAL2 over 64 KB is refused with a message and not stored: ' + message)

    # A downloaded copy's name: the program's name is offered and taken.
    page.js("document.getElementById('files-message').textContent = '';")
    page.upload(put('global5 (1).txt', b'five\r\n'))
    alert = web_driver_wait_alert(page)
    alert.accept()
    settled()
    check(page.in_store('GLOBAL5') == b'five\r\n' and page.in_store('global5 (1).txt') is None,
          '"global5 (1).txt" goes in as GLOBAL5: %s' % page.files_listed())
    page.js("document.getElementById('files-message').textContent = '';")
    page.upload(put('notes.txt', b'notes'))
    alert = web_driver_wait_alert(page)
    alert.accept()  # nothing offered: an empty answer names no file of the program
    settled()
    check(page.in_store('notes.txt') is None and page.files_listed() == ['GLOBAL1', 'GLOBAL5'],
          'a name that is none of the program\'s is refused: %s' % page.files_listed())

    # Several at once.
    page.js("document.getElementById('files-message').textContent = '';")
    page.upload(put('GLOBAL6', b'six\r\n'), put('PLTFUNC2', b'plot\r\n'))
    settled()
    check(page.in_store('GLOBAL6') == b'six\r\n' and page.in_store('PLTFUNC2') == b'plot\r\n',
          'two files uploaded at once are both stored: %s' % page.files_listed())


def web_driver_wait_alert(page, seconds=5):
    end = time.time() + seconds
    while True:
        try:
            return page.driver.switch_to.alert
        except Exception:
            if time.time() > end:
                raise
            time.sleep(0.05)


def names(page, work, check):
    """The listing with a name cut to its row is the listing with that name's first 67
    characters; a name longer than any file system takes stays in the store and the bar."""
    write = '''
        const [files, done] = arguments;
        Promise.all(files.map(f => Page.writeStoredFile(f[0], new TextEncoder().encode(f[1]))))
          .then(() => done(true), e => done(String(e)));'''
    pictures = []
    for long_name in ('N' * 67, 'N' * 250):
        empty_store(page)
        files = [['GLOBAL1', 'x'], [long_name, '123'], [CYRILLIC, '4567']]
        if long_name != 'N' * 67:
            files.append([LONG_NAME, '89'])
        check(page.driver.execute_async_script(write, files) is True, 'stored: %d files' % len(files))
        page.until("return document.querySelectorAll('#file-list .name').length == %d" % len(files),
                   what='the files listed')
        page.keys('d6')
        pictures.append(os.path.join(work, 'listing-%d.png' % len(long_name)))
        page.save_canvas(pictures[-1])
    differ = page.shows(pictures[0])
    check(differ == 0, 'a 250-character name is cut to its row and the rows stay one a file '
          '(%s pixels differ from the listing with its first 67 characters)' % differ)
    shown = page.js('''return Array.from(document.querySelectorAll('#file-list li')).map(li => {
        const name = li.querySelector('.name');
        return [name.textContent, name.title, li.querySelector('.size').textContent,
                li.getBoundingClientRect().right <= document.documentElement.clientWidth];
      });''')
    want = sorted([['GLOBAL1', 'GLOBAL1', '1 byte', True], ['N' * 250, 'N' * 250, '3 bytes', True],
                   [LONG_NAME, LONG_NAME, '2 bytes', True], [CYRILLIC, CYRILLIC, '4 bytes', True]])
    check(shown == want, 'the bar shows every name in full, within the page, with its size: %s'
          % [[s[0][:12]] + s[2:] for s in shown])
    page.driver.save_screenshot(os.path.join(work, 'names.png'))


def leaving(page, check):
    page.load()
    check(not page.leaving_asks(), 'a page just opened closes without a question')
    page.keys('c{Enter}' + CHANGE)
    check(page.leaving_asks(), 'with a register changed, closing the page asks first')
    page.keys('gs{F3}x')
    check(not page.leaving_asks(), 'saved, it closes without a question')
    page.keys('{Esc}' + CHANGE)
    check(page.leaving_asks(), 'changed again, it asks again')
    page.keys('gL{F3}{Enter}')
    check(not page.leaving_asks(), 'loaded, it closes without a question')
    page.keys('{Esc}' + CHANGE)
    check(page.leaving_asks(), 'changed once more, it asks')
    page.keys('md1')  # the main menu, DOS(Quit)
    page.until("return !document.getElementById('ended').hidden", what='the closing notice')
    check(not page.leaving_asks(), 'after Quit it closes without a question, changed or not')


OLD_FILES = '''
const done = arguments[0];
const request = indexedDB.open('/tarnex', 21);
request.onupgradeneeded = function () { request.result.createObjectStore('FILE_DATA'); };
request.onsuccess = function () {
  const db = request.result;
  const tx = db.transaction('FILE_DATA', 'readwrite');
  const store = tx.objectStore('FILE_DATA');
  store.put({timestamp: new Date(), mode: 16877}, '/tarnex');
  store.put({timestamp: new Date(), mode: 33188,
             contents: new TextEncoder().encode('kept\\r\\n')}, '/tarnex/GLOBAL7');
  tx.oncomplete = function () { db.close(); done(true); };
};
request.onerror = function () { done(false); };
request.onblocked = function () { done('blocked'); };
'''


def old_files(page, check):
    """Files an earlier page kept (its whole directory in one database) are taken over."""
    page.limit_store(None)  # the room the full store's part took away
    empty_store(page)
    page.driver.get(page.url.replace('index.html', 'page.css'))
    check(page.driver.execute_async_script(OLD_FILES), 'the earlier page\'s store holds GLOBAL7')
    page.load()
    check(page.files_listed() == ['GLOBAL7'] and page.in_memory('GLOBAL7') == b'kept\r\n' and
          page.in_store('GLOBAL7') == b'kept\r\n',
          'the earlier page\'s GLOBAL7 is taken over: %s' % page.files_listed())
    page.reload()
    check(page.files_listed() == ['GLOBAL7'], 'and is still there after a reload')


def no_store(page, script_tool, work, check):
    """A browser that gives the page no IndexedDB (some private windows): a save is error 71
    and the bar says why. Last, as the browser keeps the change for every later page."""
    failing = os.path.join(work, 'no-store')
    os.makedirs(os.path.join(failing, 'GLOBAL1'))
    keys = 'c{Enter}e5{Enter}1{Enter}{Enter}A{Enter}gs'
    headless(script_tool, failing, keys + '{F1}', os.path.join(work, 'no-store.png'))
    page.before_load("Object.defineProperty(window, 'indexedDB', {get: function () { "
                     "throw new Error('no IndexedDB here'); }});")
    page.load()
    page.keys(keys)
    page.press('{F1}')
    page.wait_idle(seconds=5, what='the save to end')
    differ = page.shows(os.path.join(work, 'no-store.png'))
    check(differ == 0, 'without IndexedDB a save reports "Disk not ready", error 71 (%s pixels '
          'differ)' % differ)
    status = page.js("return document.getElementById('store-status').textContent")
    check('no store' in status, 'the files bar says there is no store: ' + status)


def test(page, script_tool, help_dir, work, check):
    leaving(page, check)
    names(page, work, check)
    uploads(page, work, check)
    full_store(page, script_tool, work, check)
    old_files(page, check)
    no_store(page, script_tool, work, check)


if __name__ == '__main__':
    sys.exit(web_driver.run('tarnex-web-store', test))
