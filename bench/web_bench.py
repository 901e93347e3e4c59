#!/usr/bin/env python3
"""The web page in headless Chromium from a local server: page load to the main menu painted
(goal < 300 ms), a key press to the canvas updated (goal < 16 ms, one frame), the CPU of the
page idle at the main menu (goal ~0), the bytes sent (goal < 1.5 MB, < 600 KB compressed), and
a load on a slow connection: the progress line shown (goal < 200 ms) and the menu painted;
the page's size raw and compressed (goal < 500 KB, < 180 KB), the first visit on a slow
network (1.6 Mbit/s, 150 ms; goal < 2 s) and a repeat visit offline from the service worker's
cache (goal < 150 ms). With --before DIR, the size and the two visits of an earlier build as
well, measured in the same run.
    web_bench.py [--before DIR] [WEB_DIR] [IDLE_SECONDS] [PRESSES]"""
import gzip
import os
import shutil
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'web'))
import web_driver  # noqa: E402

SITE_FILES = ['index.html', 'page.css', 'tarnex.js', 'tarnex.wasm', 'THELP32.qkh', 'Tinfo.qkh']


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
    cdp('Network.setBypassServiceWorker', {'bypass': True})
    cdp('Network.emulateNetworkConditions', SLOW_NETWORK)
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
    args = sys.argv[1:]
    before = None
    if args[:1] == ['--before']:
        before, args = args[1], args[2:]
    web_dir = args[0] if len(args) > 0 else 'build-web'
    idle_seconds = float(args[1]) if len(args) > 1 else 30
    presses = int(args[2]) if len(args) > 2 else 40
    for directory in [web_dir] + ([before] if before else []):
        why = web_driver.missing_tools(directory)
        if why:
            print(why)
            return 1
    builds = [('before', before), ('now', web_dir)] if before else [('now', web_dir)]
    for label, directory in builds:
        report_sizes(label, directory)
    server = web_driver.Server(web_dir)
    page = web_driver.Page(server.url + 'index.html')
    # The loads below are of the network and the browser's HTTP cache, not the worker's.
    page.driver.execute_cdp_cmd('Network.enable', {})
    page.driver.execute_cdp_cmd('Network.setBypassServiceWorker', {'bypass': True})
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

    for label, directory in builds:
        report_slow_first_visit(label, directory)
    for label, directory in builds:
        report_offline_visit(label, directory)
    return 0


# The DevTools throttle of "Fast 3G" less its packet loss: 1.6 Mbit/s down, 750 kbit/s up and
# 150 ms of latency on each request.
SLOW_NETWORK = {'offline': False, 'latency': 150, 'downloadThroughput': 1.6e6 / 8,
                'uploadThroughput': 750e3 / 8}
VISITS = 3


def compressed_size(path, tool):
    """The file's size with gzip -9 or brotli -q 11 (the copy beside it where there is one)."""
    suffix = '.gz' if tool == 'gzip' else '.br'
    if os.path.exists(path + suffix):
        return os.path.getsize(path + suffix)
    with open(path, 'rb') as f:
        data = f.read()
    if tool == 'gzip':
        return len(gzip.compress(data, 9))
    if not shutil.which('brotli'):
        return None
    return len(subprocess.run(['brotli', '-c', '-q', '11'], input=data, check=True,
                              stdout=subprocess.PIPE).stdout)


def report_sizes(label, web_dir):
    """The page (its page, style, script, wasm and help) and all the site's files, raw and
    compressed."""
    site = sorted(os.path.relpath(os.path.join(top, f), web_dir)
                  for top, _, names in os.walk(web_dir) for f in names
                  if not f.endswith(('.gz', '.br')))
    for what, files in (('the page', SITE_FILES), ('every file of the site', site)):
        paths = [os.path.join(web_dir, f) for f in files]
        raw = sum(os.path.getsize(p) for p in paths)
        gz = sum(compressed_size(p, 'gzip') for p in paths)
        br = [compressed_size(p, 'brotli') for p in paths]
        br = '%.0f KB' % (sum(br) / 1024) if None not in br else 'no brotli'
        print('%s: %s, %d files: %.0f KB, %.0f KB with gzip, %s with brotli%s'
              % (label, what, len(files), raw / 1024, gz / 1024, br,
                 ' (goal < 500 KB, < 180 KB compressed)' if files is SITE_FILES else ''))


def visit_times(web_dir, offline):
    """Load to the main menu painted, in ms, of VISITS fresh browsers: the first visit on the
    slow network, or (offline) a visit with the network off after one visit."""
    times, sent = [], []
    for _ in range(VISITS):
        server = web_driver.Server(web_dir)
        page = web_driver.Page(server.url + 'index.html')
        try:
            page.driver.execute_cdp_cmd('Network.enable', {})
            if offline:
                page.load()
                page.driver.execute_async_script(
                    'const done = arguments[0];'
                    'navigator.serviceWorker.ready.then(() => done(true), () => done(false));'
                    'setTimeout(() => done(false), 10000);')
                time.sleep(0.5)  # the worker's cache filled
                page.driver.execute_cdp_cmd('Network.emulateNetworkConditions', dict(
                    SLOW_NETWORK, offline=True, latency=0, downloadThroughput=-1,
                    uploadThroughput=-1))
                server.close()
            else:
                page.driver.execute_cdp_cmd('Network.emulateNetworkConditions', SLOW_NETWORK)
            server.bytes_sent = 0
            try:
                page.load() if not offline else page.reload()
                times.append(page.js('return Module.tarnexFirstWaitMs;'))
            except AssertionError:
                times.append(None)  # the page did not start
            sent.append(server.bytes_sent)
        finally:
            page.close()
            if not offline:
                server.close()
    return times, sent


def median_text(times):
    if None in times:
        return 'did not start (%d of %d)' % (times.count(None), len(times))
    return '%.0f ms (median of %d; %.0f to %.0f)' % (statistics.median(times), len(times),
                                                     min(times), max(times))


def report_slow_first_visit(label, web_dir):
    times, sent = visit_times(web_dir, offline=False)
    print('%s: first visit on 1.6 Mbit/s with 150 ms latency, to the main menu painted: %s, '
          '%.0f KB sent (goal < 2000 ms)' % (label, median_text(times), statistics.median(sent) / 1024))


def report_offline_visit(label, web_dir):
    times, _ = visit_times(web_dir, offline=True)
    print('%s: a repeat visit with the network off, to the main menu painted: %s (goal < 150 ms)'
          % (label, median_text(times)))


if __name__ == '__main__':
    sys.exit(main())
