#!/usr/bin/env python3
"""Serves the web page's directory on 127.0.0.1 (make serve): each file as its .br or .gz
copy where the browser takes that encoding, and every answer to be checked again before it is
used from the browser's cache, so that a new build is seen at once.
    serve_site.py DIRECTORY [PORT]"""
import email.utils
import http.server
import os
import sys
import time

TYPES = {'.wasm': 'application/wasm', '.js': 'text/javascript',
         '.webmanifest': 'application/manifest+json', '.qkh': 'application/octet-stream'}
# Best first.
ENCODINGS = (('br', '.br'), ('gzip', '.gz'))


def accepted_encodings(header):
    names = set()
    for part in (header or '').split(','):
        name, _, params = part.strip().partition(';')
        if name and params.replace(' ', '') not in ('q=0', 'q=0.0'):
            names.add(name.strip().lower())
    return names


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES)

    def log_message(self, *args):
        pass

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            if not self.path.split('?', 1)[0].endswith('/'):
                return super().send_head()  # the redirect to the directory's address
            path = os.path.join(path, 'index.html')
        if not os.path.isfile(path):
            self.send_error(404, 'File not found')
            return None
        sent, encoding = path, None
        taken = accepted_encodings(self.headers.get('Accept-Encoding'))
        for name, suffix in ENCODINGS:
            if name in taken and os.path.isfile(path + suffix):
                sent, encoding = path + suffix, name
                break
        stat = os.stat(sent)
        tag = '"%x-%x%s"' % (stat.st_mtime_ns, stat.st_size, '-' + encoding if encoding else '')
        if self.unchanged(tag, stat.st_mtime):
            self.send_response(304)
            self.send_header('ETag', tag)
            self.send_header('Vary', 'Accept-Encoding')
            self.end_headers()
            return None
        source = open(sent, 'rb')
        self.send_response(200)
        self.send_header('Content-Type', self.guess_type(path))
        if encoding:
            self.send_header('Content-Encoding', encoding)
        self.send_header('Vary', 'Accept-Encoding')
        self.send_header('Content-Length', str(stat.st_size))
        self.send_header('ETag', tag)
        # Browsers keep an HTTP/1.0 answer for revalidation only with its date.
        self.send_header('Last-Modified', self.date_time_string(stat.st_mtime))
        self.send_header('Cache-Control', 'no-cache')
        self.end_headers()
        return source

    def unchanged(self, tag, mtime):
        """Whether the browser's copy is the file's: by its tag, else (none asked) by its date,
        when that is whole seconds old, so that a file written again in the same second is
        not taken for the old one."""
        asked = self.headers.get('If-None-Match')
        if asked is not None:
            return tag in (t.strip() for t in asked.split(','))
        since = self.headers.get('If-Modified-Since')
        if since is None:
            return False
        try:
            since = email.utils.parsedate_to_datetime(since).timestamp()
        except (TypeError, ValueError):
            return False
        return int(mtime) <= since and time.time() - mtime > 1


def serve(directory, port, handler=Handler):
    """A server of the directory on 127.0.0.1 (port 0: a free one), not yet started."""
    class Bound(handler):
        def __init__(self, *args, **kwargs):
            super().__init__(*args, directory=directory, **kwargs)
    return http.server.ThreadingHTTPServer(('127.0.0.1', port), Bound)


def main():
    directory = sys.argv[1] if len(sys.argv) > 1 else 'build-web'
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8022
    httpd = serve(os.path.abspath(directory), port)
    try:
        httpd.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == '__main__':
    sys.exit(main())
