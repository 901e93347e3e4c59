#!/usr/bin/env python3
"""The page's server (make serve): a file goes as its .br or .gz copy where the request takes
that encoding and the copy is there, else as it is; the directory's address gives index.html;
an unchanged file is answered 304 to its tag, a changed one in full; the wasm, script and
manifest go with their types; the server listens on 127.0.0.1 only."""
import gzip
import http.client
import http.server
import os
import shutil
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'src',
                                'backends', 'web'))
import serve_site  # noqa: E402

SCRIPT = b'var answer = 42;\n' * 200
FILES = {
    'index.html': b'<!doctype html><title>page</title>',
    'tarnex.js': SCRIPT,
    'tarnex.js.gz': gzip.compress(SCRIPT),
    'tarnex.js.br': b'brotli bytes stand in here',
    'tarnex.wasm': b'\0asm\1\0\0\0',
    'tarnex.wasm.gz': gzip.compress(b'\0asm\1\0\0\0'),
    'manifest.webmanifest': b'{"name": "x"}',
}

# (path, Accept-Encoding, status, Content-Encoding, body, Content-Type)
CASES = [
    ('/tarnex.js', 'gzip, deflate, br', 200, 'br', FILES['tarnex.js.br'], 'text/javascript'),
    ('/tarnex.js', 'gzip, deflate', 200, 'gzip', FILES['tarnex.js.gz'], 'text/javascript'),
    ('/tarnex.js', 'br;q=0, gzip', 200, 'gzip', FILES['tarnex.js.gz'], 'text/javascript'),
    ('/tarnex.js', None, 200, None, SCRIPT, 'text/javascript'),
    ('/tarnex.js', 'identity', 200, None, SCRIPT, 'text/javascript'),
    ('/tarnex.wasm', 'br, gzip', 200, 'gzip', FILES['tarnex.wasm.gz'], 'application/wasm'),
    ('/manifest.webmanifest', 'br, gzip', 200, None, FILES['manifest.webmanifest'],
     'application/manifest+json'),
    ('/', 'gzip', 200, None, FILES['index.html'], 'text/html'),
    ('/index.html?x=1', None, 200, None, FILES['index.html'], 'text/html'),
    ('/missing.js', 'gzip', 404, None, None, None),
]


def get(port, path, headers):
    connection = http.client.HTTPConnection('127.0.0.1', port, timeout=10)
    connection.request('GET', path, headers={k: v for k, v in headers.items() if v is not None})
    response = connection.getresponse()
    body = response.read()
    connection.close()
    return response, body


def main():
    site = tempfile.mkdtemp(prefix='serve-site-')
    for name, data in FILES.items():
        with open(os.path.join(site, name), 'wb') as f:
            f.write(data)
    httpd = serve_site.serve(site, 0)
    threading.Thread(target=httpd.serve_forever, daemon=True).start()
    port = httpd.server_address[1]
    failures = []

    def check(ok, what):
        print(('ok: ' if ok else 'FAIL: ') + what)
        if not ok:
            failures.append(what)
    try:
        check(httpd.server_address[0] == '127.0.0.1', 'the server listens on 127.0.0.1')
        for path, accept, status, encoding, body, kind in CASES:
            response, got = get(port, path, {'Accept-Encoding': accept})
            seen = (response.status, response.getheader('Content-Encoding'),
                    got if status == 200 else None,
                    response.getheader('Content-Type', '').split(';')[0] if status == 200 else None)
            revalidated = status != 200 or (response.getheader('Cache-Control') == 'no-cache' and
                                            response.getheader('Vary') == 'Accept-Encoding')
            check(seen == (status, encoding, body, kind) and revalidated,
                  '%s with %r: %s, encoding %s, type %s, checked again before reuse: %s'
                  % (path, accept, seen[0], seen[1], seen[3], revalidated))
        check(gzip.decompress(get(port, '/tarnex.js', {'Accept-Encoding': 'gzip'})[1]) == SCRIPT,
              'the gzip copy gives the file')

        # Revalidation: the same tag gives 304 and no body; after a change, the whole file.
        first, _ = get(port, '/tarnex.js', {'Accept-Encoding': 'gzip'})
        tag = first.getheader('ETag')
        again, body = get(port, '/tarnex.js', {'Accept-Encoding': 'gzip', 'If-None-Match': tag})
        check(again.status == 304 and body == b'', 'an unchanged file is answered 304')
        plain, _ = get(port, '/tarnex.js', {'If-None-Match': tag})
        check(plain.status == 200, 'the tag of the gzip copy does not stand for the plain file')
        time.sleep(0.01)
        changed = gzip.compress(SCRIPT + b'var more = 1;\n')
        with open(os.path.join(site, 'tarnex.js.gz'), 'wb') as f:
            f.write(changed)
        after, body = get(port, '/tarnex.js', {'Accept-Encoding': 'gzip', 'If-None-Match': tag})
        check(after.status == 200 and body == changed, 'a changed file is sent in full')

        # By date, as browsers ask of an HTTP/1.0 answer: unchanged since, 304; written later,
        # or within the second the browser's copy is dated, in full.
        wasm = os.path.join(site, 'tarnex.wasm')
        now = time.time()
        os.utime(wasm, (now - 10, now - 10))
        dated = get(port, '/tarnex.wasm', {})[0].getheader('Last-Modified')
        for age, since, status, what in (
                (10, dated, 304, 'unchanged since the date asked'),
                (5, dated, 200, 'written after the date asked'),
                (0, http.server.BaseHTTPRequestHandler.date_time_string(None, now), 200,
                 'written within the second asked')):
            os.utime(wasm, (now - age, now - age))
            response, _ = get(port, '/tarnex.wasm', {'If-Modified-Since': since})
            check(response.status == status, 'a file %s: %d' % (what, response.status))
    finally:
        httpd.shutdown()
        httpd.server_close()
        shutil.rmtree(site, ignore_errors=True)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
