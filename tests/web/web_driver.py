"""The web page of TARNEX in headless Chromium: a local server for build-web/, the browser,
keys typed in the key notation of tarnex-script, and the canvas read back. Used by the
browser tests and the browser benchmark."""
import base64
import os
import re
import shutil
import tempfile
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'src',
                                'backends', 'web'))
import serve_site  # noqa: E402

SKIP = 77
CHROMIUM = '/usr/bin/chromium'
CHROMEDRIVER = '/usr/bin/chromedriver'


def missing_tools(web_dir):
    """Why the browser cannot run here, or None."""
    for tool in (CHROMIUM, CHROMEDRIVER):
        if not os.access(tool, os.X_OK):
            return tool + ' is not installed (Debian: chromium chromium-driver)'
    try:
        import selenium  # noqa: F401
    except ImportError:
        return 'selenium is not installed (Debian: python3-selenium)'
    if not os.path.exists(os.path.join(web_dir, 'tarnex.js')):
        return 'no web build in ' + web_dir + ' (make web)'
    return None


class Server:
    """Serves a directory on 127.0.0.1 at a free port (or the port given), as `make serve` does
    (compressed copies where there are some); counts the bytes sent. Closed, it refuses every
    connection."""

    def __init__(self, directory, port=0):
        server = self

        class Handler(serve_site.Handler):
            def copyfile(self, source, outputfile):
                data = source.read()
                server.bytes_sent += len(data)
                outputfile.write(data)

        self.bytes_sent = 0
        self.httpd = serve_site.serve(directory, port, Handler)
        self.port = self.httpd.server_address[1]
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()
        self.url = 'http://127.0.0.1:%d/' % self.port

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


# From the main menu to an X-Y plot of two functions with the graph cursor (the keys of the
# window's test).
PLOT_KEYS = ('c{Enter}v1*1{Alt+F1}{Esc}v{Ctrl+Backspace}#4*1{Alt+F2}{Esc}pfnn{Ctrl+Backspace}2'
             '{Enter}{Enter}{Ctrl+Backspace}-5{Enter}{Ctrl+Backspace}5{Enter}{Ctrl+Backspace}x'
             '{Enter}{Ctrl+Backspace}y{Enter}{Enter}yyn')


# Key names of the notation to WebDriver keys, with the modifier held.
def _selenium_keys():
    from selenium.webdriver.common.keys import Keys
    named = {
        'Enter': Keys.ENTER, 'Esc': Keys.ESCAPE, 'Backspace': Keys.BACKSPACE, 'Tab': Keys.TAB,
        'Space': ' ', 'Up': Keys.ARROW_UP, 'Down': Keys.ARROW_DOWN, 'Left': Keys.ARROW_LEFT,
        'Right': Keys.ARROW_RIGHT, 'Home': Keys.HOME, 'End': Keys.END, 'PgUp': Keys.PAGE_UP,
        'PgDn': Keys.PAGE_DOWN, 'Ins': Keys.INSERT, 'Del': Keys.DELETE,
    }
    for n in range(1, 13):
        named['F%d' % n] = getattr(Keys, 'F%d' % n)
    modifiers = {'Ctrl': Keys.CONTROL, 'Alt': Keys.ALT, 'Shift': Keys.SHIFT}
    return named, modifiers


class Page:
    """One browser with a fresh profile (empty storage) on the page."""

    def __init__(self, url, width=1400, height=1100):
        from selenium import webdriver
        from selenium.webdriver.chrome.options import Options
        from selenium.webdriver.chrome.service import Service
        self.url = url
        self.profile = tempfile.mkdtemp(prefix='tarnex-chromium-')
        self.downloads = os.path.join(self.profile, 'downloads')
        os.makedirs(self.downloads)
        options = Options()
        options.binary_location = CHROMIUM
        for argument in ('--headless=new', '--no-sandbox', '--disable-gpu',
                         '--disable-dev-shm-usage', '--user-data-dir=' + self.profile,
                         '--window-size=%d,%d' % (width, height)):
            options.add_argument(argument)
        options.add_experimental_option('prefs', {
            'download.default_directory': self.downloads, 'download.prompt_for_download': False})
        self.driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
        self.driver.set_script_timeout(30)
        self.driver.execute_cdp_cmd('Page.setDownloadBehavior',
                                    {'behavior': 'allow', 'downloadPath': self.downloads})
        self.named, self.modifiers = _selenium_keys()

    def close(self):
        self.driver.quit()
        shutil.rmtree(self.profile, ignore_errors=True)

    def before_load(self, script):
        """JavaScript run in every page before its own scripts (to observe it)."""
        self.driver.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument', {'source': script})

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def until(self, script, seconds=10, what='the page'):
        end = time.time() + seconds
        while time.time() < end:
            value = self.js(script)
            if value:
                return value
            time.sleep(0.02)
        raise AssertionError('timed out waiting for ' + what + ': ' + script)

    def load(self):
        self.driver.get(self.url)
        self.wait_idle(what='the main menu')

    def reload(self):
        self.driver.refresh()
        self.wait_idle(what='the main menu after a reload')

    def wait_idle(self, seconds=10, what='the program to wait for a key'):
        """Until the program waits for a key. Asked twice, a little apart, as tarnex-script
        gives a key only to a later wait: the first may be a quick look that empties the
        keyboard buffer before a prompt."""
        idle = 'return !!(window.Module && Module.tarnexIdle && Module.tarnexIdle())'
        self.until(idle, seconds, what)
        time.sleep(0.03)
        self.until(idle, seconds, what)

    def press(self, key):
        """One key of the notation ("a", "{Enter}", "{Ctrl+Backspace}", "{Alt+F1}")."""
        from selenium.webdriver.common.action_chains import ActionChains
        chain = ActionChains(self.driver)
        if key.startswith('{') and key != '{{':
            parts = key[1:-1].split('+')
            held = [self.modifiers[p] for p in parts[:-1]]
            last = parts[-1]
            name = self.named.get(last, last.lower() if len(last) == 1 else None)
            if name is None:
                raise ValueError('unknown key ' + key)
            for m in held:
                chain.key_down(m)
            chain.send_keys(name)
            for m in reversed(held):
                chain.key_up(m)
        else:
            chain.send_keys('{' if key == '{{' else key)
        chain.perform()

    def keys(self, text):
        """Keys typed one at a time, each when the program waits, as tarnex-script's `keys`."""
        for key in re.findall(r'\{\{|\{[^}]+\}|.', text):
            self.press(key)
            self.wait_idle(what='the program to take ' + key)

    def open_window(self):
        """A second window of the same browser (one profile: the same store) on the page;
        returns its handle and stays in it. switch_to.window(handle) goes between them."""
        self.driver.switch_to.new_window('window')
        self.load()
        return self.driver.current_window_handle

    def limit_store(self, quota_bytes=None):
        """Lowers the room the browser gives the page's origin (the DevTools quota override);
        None gives back the browser's own."""
        origin = re.match(r'https?://[^/]+', self.url).group(0)
        limit = {'origin': origin}
        if quota_bytes is not None:
            limit['quotaSize'] = quota_bytes
        self.driver.execute_cdp_cmd('Storage.overrideQuotaForOrigin', limit)

    def upload(self, *paths):
        """Files from the desktop through the files bar's Upload, several at once. Returns at
        once; the page may then ask (page.driver.switch_to.alert)."""
        field = self.driver.find_element('id', 'upload')
        self.js("arguments[0].hidden = false;", field)
        # The field stays in view: a script run while the page asks (confirm, prompt) would
        # answer the question.
        field.send_keys('\n'.join(paths))

    def files_listed(self):
        """The names the files bar lists."""
        return self.js("return Array.from(document.querySelectorAll('#file-list .name'))"
                       ".map(e => e.textContent);")

    def in_store(self, name):
        """The bytes the browser's store holds for `name` (not this window's copy), or None."""
        data = self.driver.execute_async_script('''
            const [name, done] = arguments;
            Page.readStoredFile(name).then(b => done(b ? Array.from(b) : null), () => done(null));''',
                                                name)
        return None if data is None else bytes(data)

    def in_memory(self, name):
        """The bytes of `name` in this window's working directory (what the program reads)."""
        data = self.js('''
            try { return Array.from(FS.readFile('/tarnex/' + arguments[0])); } catch (e) { return null; }''',
                       name)
        return None if data is None else bytes(data)

    def leaving_asks(self):
        """Whether closing or reloading the page now would ask first: the browser asks when
        the page's beforeunload handler cancels the event."""
        return self.js("const e = new Event('beforeunload', {cancelable: true}); "
                       "window.dispatchEvent(e); return e.defaultPrevented;")

    def canvas_size(self):
        return self.js("const c = document.getElementById('screen'); return [c.width, c.height];")

    def differing_pixels(self, png_path, part=None):
        """How many pixels of the canvas differ from the PNG (in part = (x, y, w, h));
        -1 when the sizes differ."""
        with open(png_path, 'rb') as f:
            data = base64.b64encode(f.read()).decode()
        return self.driver.execute_async_script('''
            const [data, part, done] = arguments;
            const image = new Image();
            image.src = 'data:image/png;base64,' + data;
            image.decode().then(function () {
              const canvas = document.getElementById('screen');
              if (canvas.width !== image.width || canvas.height !== image.height) return done(-1);
              const scratch = document.createElement('canvas');
              scratch.width = image.width;
              scratch.height = image.height;
              const context = scratch.getContext('2d');
              context.drawImage(image, 0, 0);
              const [x, y, w, h] = part || [0, 0, image.width, image.height];
              const want = context.getImageData(x, y, w, h).data;
              const got = canvas.getContext('2d').getImageData(x, y, w, h).data;
              let differ = 0;
              for (let i = 0; i < want.length; i += 4)
                if (want[i] !== got[i] || want[i + 1] !== got[i + 1] || want[i + 2] !== got[i + 2])
                  ++differ;
              done(differ);
            });''', data, part)

    def shows(self, png_path, part=None, seconds=3):
        """Waits until the canvas shows the PNG exactly (a blinking cursor is caught in its
        on phase, as the headless picture has it). Returns the fewest pixels that differed."""
        fewest = None
        end = time.time() + seconds
        while time.time() < end:
            differ = self.differing_pixels(png_path, part)
            if differ == 0:
                return 0
            if differ >= 0:
                fewest = differ if fewest is None else min(fewest, differ)
            time.sleep(0.03)
        return fewest if fewest is not None else -1

    def emulate(self, width, height, ratio=1, touch=False, mobile=False, screen=None):
        """A device by the DevTools protocol: its viewport, pixel ratio and touch screen; its
        screen's size (width, height) where the view is smaller (a phone's keyboard up)."""
        metrics = {'width': width, 'height': height, 'deviceScaleFactor': ratio, 'mobile': mobile}
        if screen:
            metrics.update(screenWidth=screen[0], screenHeight=screen[1])
        self.driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', metrics)
        self.driver.execute_cdp_cmd('Emulation.setTouchEmulationEnabled',
                                    {'enabled': touch, 'maxTouchPoints': 5 if touch else 1})

    def tap(self, x, y):
        """A finger down and up at (x, y) in CSS pixels of the viewport."""
        for kind, points in (('touchStart', [{'x': x, 'y': y}]), ('touchEnd', [])):
            self.driver.execute_cdp_cmd('Input.dispatchTouchEvent',
                                        {'type': kind, 'touchPoints': points})

    def tap_element(self, selector):
        x, y = self.js("const r = document.querySelector(arguments[0]).getBoundingClientRect();"
                       "return [r.left + r.width / 2, r.top + r.height / 2];", selector)
        self.tap(x, y)

    def screenshot(self):
        """The viewport as drawn, in device pixels (a PNG, base64)."""
        return self.driver.execute_cdp_cmd('Page.captureScreenshot', {'format': 'png'})['data']

    def save_canvas(self, path):
        data = self.js("return document.getElementById('screen').toDataURL('image/png');")
        with open(path, 'wb') as f:
            f.write(base64.b64decode(data.split(',', 1)[1]))


def wait_file(path, seconds=10):
    """Whether a download has come whole to `path` within `seconds`."""
    end = time.time() + seconds
    while time.time() < end:
        if os.path.exists(path) and not os.path.exists(path + '.crdownload'):
            return True
        time.sleep(0.05)
    return False


def loads_as(page, picture, what, check):
    """The canvas shows the headless picture; the canvas is kept beside it when not."""
    differ = page.shows(picture)
    if differ:
        page.save_canvas(picture.replace('.png', '-canvas.png'))
    check(differ == 0, '%s (%s pixels differ)' % (what, differ))


def run(name, body):
    """A browser test from its command line (WEB_DIR TARNEX_SCRIPT HELP_DIR): body(page,
    script_tool, help_dir, work, check) with a fresh browser on the page, a scratch directory
    and check(ok, what). Returns the exit status: 77 where the tools are missing, 1 when a
    check failed (the scratch directory is then kept)."""
    web_dir, script_tool, help_dir = sys.argv[1:4]
    why = missing_tools(web_dir)
    if why:
        print(why + ': skipped')
        return SKIP
    work = tempfile.mkdtemp(prefix=name + '-')
    failures = []

    def check(ok, what):
        print(('ok: ' if ok else 'FAIL: ') + what)
        if not ok:
            failures.append(what)

    server = Server(web_dir)
    page = Page(server.url + 'index.html')
    try:
        body(page, script_tool, help_dir, work, check)
    finally:
        page.close()
        server.close()
    if failures:
        keep = os.path.join(tempfile.gettempdir(), name + '-failed')
        shutil.rmtree(keep, ignore_errors=True)
        shutil.copytree(work, keep)
        print('files and pictures kept in ' + keep)
    shutil.rmtree(work, ignore_errors=True)
    return 1 if failures else 0
