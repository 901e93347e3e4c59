#!/usr/bin/env python3
"""The web page offline, in headless Chromium: after one visit the service worker keeps every
file of the page in the build's cache; with the server stopped, a reload paints the main menu
and help opens. A new build, once served, is fetched while the old one runs; the page says so
in one line and keeps running the old build; the next load runs the new one and the old cache
is gone. Where service workers are missing or refused, the page runs as before.
    web_offline_test.py WEB_DIR TARNEX_SCRIPT HELP_DIR CMAKE WEB_SOURCE_DIR
Skipped (77) where Chromium, its driver, selenium or the web build is missing."""
import os
import re
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import web_driver  # noqa: E402

BELOW_CLOCK = (0, 32, 640, 368)  # the menu's date and clock are those of the moment
HELP = 'c2'
NEW_BUILD_MARK = '\nwindow.tarnexTestBuild = 2;\n'

CACHES = '''
const done = arguments[arguments.length - 1];
caches.keys().then(function (names) {
  return Promise.all(names.map(function (name) {
    return caches.open(name).then(function (cache) { return cache.keys(); }).then(function (keys) {
      return [name, keys.map(function (r) { return new URL(r.url).pathname.slice(1); })];
    });
  }));
}).then(done, function (e) { done(String(e)); });'''


def worker_build(site):
    """The build name and the file list written into the site's service worker (None and none
    without one)."""
    path = os.path.join(site, 'service_worker.js')
    if not os.path.exists(path):
        return None, []
    with open(path) as f:
        text = f.read()
    build = re.search(r"const BUILD = '([^']*)'", text).group(1)
    files = re.findall(r"'([^']+)'", re.search(r'const FILES = \[([^\]]*)\]', text).group(1))
    return build, files


def kept(page):
    """{cache name: sorted file names} of the page's origin."""
    return {name: sorted(files) for name, files in page.driver.execute_async_script(CACHES)}


def eventually(page, script, seconds=20):
    """The script's value once true; loads in between (a page that loads itself again) are
    waited out."""
    end = time.time() + seconds
    while time.time() < end:
        try:
            value = page.js(script)
            if value:
                return value
        except Exception:  # the page between two loads
            pass
        time.sleep(0.05)
    return None


def started(page):
    return eventually(page, 'return !!(window.Module && Module.tarnexIdle && Module.tarnexIdle())')


def rebuild(site, cmake, web_source):
    """A new build of the site: the script changed (its compressed copies gone with the old
    build) and the service worker written again, as the build writes it."""
    for name in ('tarnex.js.gz', 'tarnex.js.br', 'service_worker.js.gz', 'service_worker.js.br'):
        if os.path.exists(os.path.join(site, name)):
            os.remove(os.path.join(site, name))
    with open(os.path.join(site, 'tarnex.js'), 'a') as f:
        f.write(NEW_BUILD_MARK)
    _, files = worker_build(site)
    subprocess.run([cmake, '-DSITE=' + site, '-DFILES=' + ','.join(files),
                    '-DTEMPLATE=' + os.path.join(web_source, 'service_worker.js'),
                    '-P', os.path.join(web_source, 'service_worker.cmake')], check=True)


def test(page, script_tool, help_dir, work, check):
    cmake, web_source = sys.argv[4:6]
    for name in ('THELP32.qkh', 'Tinfo.qkh'):
        shutil.copy(os.path.join(help_dir, name), work)
    for name, keys in (('menu', ''), ('help', HELP)):
        script = ('keys %s\n' % keys if keys else '') + 'png %s.png\n' % name
        subprocess.run([script_tool, '-'], input=script.encode(), cwd=work, check=True,
                       stdout=subprocess.DEVNULL)
    menu, help_picture = os.path.join(work, 'menu.png'), os.path.join(work, 'help.png')

    site = os.path.join(work, 'site')
    shutil.copytree(page.site, site)
    server = web_driver.Server(site)
    page.url = server.url + 'index.html'
    old_build, files = worker_build(site)
    check(old_build and all(os.path.isfile(os.path.join(site, f)) for f in files) and
          'tarnex.wasm' in files and
          'THELP32.qkh' in files and 'Tinfo.qkh' in files and 'icon-512.png' in files,
          'the service worker keeps files of the page that exist: %s' % files)

    # One visit keeps the build's files.
    page.load()
    wanted = {'tarnex-%s' % old_build: sorted(files)}
    end = time.time() + 20
    while time.time() < end and kept(page) != wanted:
        time.sleep(0.1)
    got = kept(page)
    check(got == wanted, 'after one visit the cache of the build holds every file: %s' % got)

    # No server: the page, the program and its help still come.
    server.close()
    page.driver.refresh()
    if started(page) is not True:
        check(False, 'with the server stopped a reload starts the program')
        return
    differ = page.shows(menu, BELOW_CLOCK)
    check(differ == 0, 'offline, the main menu is painted (%s pixels differ)' % differ)
    page.keys(HELP)
    differ = page.shows(help_picture, BELOW_CLOCK)
    if differ != 0:
        page.save_canvas(os.path.join(work, 'help-offline.png'))
    check(differ == 0, 'offline, help opens (%s pixels differ)' % differ)
    page.driver.get(server.url)
    check(started(page) is True, "offline, the site's address alone starts the program")
    page.driver.get(page.url + '?from=a-link')
    check(started(page) is True, 'offline, the page with a query (a link) starts the program')
    if 'tutorial.html' in files:
        page.driver.get(server.url + 'tutorial.html')
        pictures = eventually(page, "const p = Array.from(document.images); return p.length &&"
                              " p.every(i => i.complete && i.naturalWidth > 0) && p.length")
        check(bool(pictures), 'offline, the tutorial beside the page opens with its %s pictures'
              % pictures)
    page.driver.get(page.url)
    started(page)

    # A new build on the server: fetched in the background, said in one line, used next time.
    rebuild(site, cmake, web_source)
    new_build, _ = worker_build(site)
    check(new_build != old_build, 'a change to a file names a new build')
    server = web_driver.Server(site, server.port)
    try:
        page.driver.refresh()
        started(page)
        said = eventually(page, "return !document.getElementById('new-version').hidden || null")
        check(said is True, 'the page says that a new version is ready')
        check(page.js('return window.tarnexTestBuild') is None,
              'the page that says so still runs the old build')
        line = page.js("return document.getElementById('new-version').textContent")
        check('\n' not in line.strip() and page.js(
            "return document.getElementById('new-version').getClientRects().length") == 1,
            'the news is one line: %r' % line)
        page.driver.refresh()
        check(eventually(page, 'return window.tarnexTestBuild === 2 || null') is True,
              'the next load runs the new build')
        check(started(page) is True, 'the new build starts the program')
        check(page.js("return document.getElementById('new-version').hidden") is True,
              'the new build says nothing of a new version')
        wanted = {'tarnex-' + new_build: sorted(files)}
        end = time.time() + 10
        while time.time() < end and kept(page) != wanted:
            time.sleep(0.1)
        got = kept(page)
        check(got == wanted, 'only the new build is kept, the old cache is gone: %s' % list(got))
    finally:
        server.close()

    # No service workers, or one refused (a file:// page, a private window): the page runs.
    for what, script in (
            ('missing', 'delete Navigator.prototype.serviceWorker;'),
            ('refused', 'ServiceWorkerContainer.prototype.register = function () {'
                        ' return Promise.reject(new DOMException("refused", "SecurityError")); };')):
        bare = web_driver.Page(page.plain_url)
        try:
            bare.before_load(script + 'window.addEventListener("error", function (e) {'
                             ' window.tarnexErrors = (window.tarnexErrors || 0) + 1; });'
                             'window.addEventListener("unhandledrejection", function (e) {'
                             ' window.tarnexErrors = (window.tarnexErrors || 0) + 1; });')
            bare.load()
            differ = bare.shows(menu, BELOW_CLOCK)
            errors = bare.js('return window.tarnexErrors || 0')
            check(differ == 0 and errors == 0,
                  'service workers %s: the main menu is painted (%s pixels differ, %d errors)'
                  % (what, differ, errors))
        finally:
            bare.close()


def run():
    def body(page, *args):
        page.site = sys.argv[1]
        page.plain_url = page.url
        test(page, *args)
    return web_driver.run('tarnex-web-offline', body)


if __name__ == '__main__':
    sys.exit(run())
