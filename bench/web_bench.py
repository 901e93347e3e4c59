#!/usr/bin/env python3
"""The web page in headless Chromium from a local server: page load to the main menu painted
(goal < 300 ms), a key press to the canvas updated (goal < 16 ms, one frame), the CPU of the
page idle at the main menu (goal ~0), the bytes sent (goal < 1.5 MB, < 600 KB compressed), and
a load on a slow connection: the progress line shown (goal < 200 ms) and the menu painted.
    web_bench.py [WEB_DIR] [IDLE_SECONDS] [PRESSES]"""
import gzip
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'web'))
import web_driver  # noqa: E402

SITE_FILES = ['index.html', 'page.css', 'tarnex.js', 'tarnex.wasm', 'THELP32.qkh', 'Tinfo.qkh']


# DevTools' throttle for a slow mobile connection: 1.6 Mbit/s down, 750 kbit/s up, 150 ms.
SLOW = {'offline': False, 'latency': 150, 'downloadThroughput': 1.6e6 / 8,
        'uploadThroughput': 750e3 / 8}
# When the progress line was first drawn (its element timing), in ms from the start.
PROGRESS_SHOWN = '''
const done = arguments[0];
new PerformanceObserver(function (list, observer) {
  for (const entry of list.getEntries())
    if (entry.identifier === 'progress') { observer.disconnect(); done(entry.renderTime); }
}).observe({ type: 'element', buffered: true });'''


def slow_connection(page, loads=3):
    """Loads with nothing cached on a throttled connection: the progress line shown (goal
    < 200 ms; the page's own HTML takes most of that) and the menu painted."""
    cdp = page.driver.execute_cdp_cmd
    cdp('Network.enable', {})
    cdp('Network.setCacheDisabled', {'cacheDisabled': True})
    cdp('Network.emulateNetworkConditions', SLOW)
    shown, menu, arrived = [], [], []
    try:
        for _ in range(loads):
            page.driver.get(page.url)
            page.wait_idle(seconds=120, what='the main menu on a slow connection')
            shown.append(page.driver.execute_async_script(PROGRESS_SHOWN))
            menu.append(page.js('return Module.tarnexFirstWaitMs;'))
            arrived.append(page.js(
                "return performance.getEntriesByType('navigation')[0].responseEnd;"))
    finally:
        cdp('Network.emulateNetworkConditions', {'offline': False, 'latency': 0,
                                                 'downloadThroughput': -1,
                                                 'uploadThroughput': -1})
        cdp('Network.setCacheDisabled', {'cacheDisabled': False})
    after = [s - a for s, a in zip(shown, arrived)]
    print('slow connection (1.6 Mbit/s, 150 ms), nothing cached, median of %d: the progress '
          'line shown at %.0f ms (goal < 200), %.0f ms after the page itself had arrived (at '
          '%.0f ms); the main menu painted at %.0f ms'
          % (loads, statistics.median(shown), statistics.median(after),
             statistics.median(arrived), statistics.median(menu)))


def main():
    web_dir = sys.argv[1] if len(sys.argv) > 1 else 'build-web'
    idle_seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 30
    presses = int(sys.argv[3]) if len(sys.argv) > 3 else 40
    why = web_driver.missing_tools(web_dir)
    if why:
        print(why)
        return 1
    server = web_driver.Server(web_dir)
    page = web_driver.Page(server.url + 'index.html')
    try:
        # Cold: nothing cached; warm: the browser keeps the files and the compiled code.
        page.load()
        fresh = page.js('return Module.tarnexFirstWaitMs;')
        cold, warm = [], []
        for k in range(8):
            cached = k >= 3
            if not cached:
                page.driver.execute_cdp_cmd('Network.clearBrowserCache', {})
            server.bytes_sent = 0
            page.load()
            if k == 0:
                sent = server.bytes_sent  # everything, nothing cached
            (warm if cached else cold).append(page.js('return Module.tarnexFirstWaitMs;'))
        print('page load to the main menu painted: %.0f ms as the first page of a new browser, '
              '%.0f ms with nothing cached (median of %d), %.0f ms from the cache (median of %d) '
              '(goal < 300)' % (fresh, statistics.median(cold), len(cold), statistics.median(warm),
                                len(warm)))

        # The first key also lets Web Audio sound: counted apart.
        page.press('{Down}')
        page.until('return Module.tarnexPaints && Module.tarnexIdle()', what='the first key')
        first_key = page.js('return Module.tarnexLastPaintMs - Module.tarnexLastKeyMs;')
        latencies = []
        for k in range(presses):
            page.wait_idle()
            before = page.js('return Module.tarnexPaints;')
            page.press('{Down}' if k % 2 == 0 else '{Up}')
            page.until('return Module.tarnexPaints > %d && Module.tarnexIdle()' % before,
                       what='the canvas after a key')
            latencies.append(page.js('return Module.tarnexLastPaintMs - Module.tarnexLastKeyMs;'))
        latencies.sort()
        print('key press to the canvas updated: median %.1f ms, 90%% %.1f ms, worst %.1f ms over %d '
              'presses; the first key, which lets the audio sound, %.1f ms (goal < 16)'
              % (statistics.median(latencies), latencies[int(len(latencies) * 0.9) - 1],
                 latencies[-1], presses, first_key))

        page.press('{Esc}')
        page.wait_idle()
        page.driver.execute_cdp_cmd('Performance.enable', {})

        def metrics():
            m = page.driver.execute_cdp_cmd('Performance.getMetrics', {})['metrics']
            return {e['name']: e['value'] for e in m}
        paints = page.js('return Module.tarnexPaints;')
        first = metrics()
        time.sleep(idle_seconds)
        last = metrics()
        busy = last['TaskDuration'] - first['TaskDuration']
        script = last['ScriptDuration'] - first['ScriptDuration']
        drawn = page.js('return Module.tarnexPaints;') - paints
        print('idle at the main menu for %.0f s: %.1f ms of main-thread work (%.3f %% CPU), %.1f ms '
              'of it script, %d canvas updates (goal ~0)'
              % (idle_seconds, busy * 1000, busy * 100 / idle_seconds, script * 1000, drawn))
        slow_connection(page)
    finally:
        page.close()
        server.close()

    raw = sum(os.path.getsize(os.path.join(web_dir, f)) for f in SITE_FILES)
    packed = sum(len(gzip.compress(open(os.path.join(web_dir, f), 'rb').read(), 9))
                 for f in SITE_FILES)
    print('transfer: %.0f KB sent for the first load (%.0f KB of files), %.0f KB gzip-compressed '
          '(goal < 1500 KB, < 600 KB compressed)' % (sent / 1024, raw / 1024, packed / 1024))
    return 0


if __name__ == '__main__':
    sys.exit(main())
