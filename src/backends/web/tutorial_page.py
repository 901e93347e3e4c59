#!/usr/bin/python3
"""The tutorial as a page of the web site: docs/tutorial.md in HTML, its pictures beside it.
    tutorial_page.py TUTORIAL.md OUT.html"""
import html
import sys

import markdown

PAGE = '''<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>%(title)s</title>
<style>
body { max-width: 52em; margin: 0 auto; padding: 1em; font: 16px/1.5 sans-serif; color: #222; }
img { max-width: 100%%; height: auto; image-rendering: pixelated; }
pre, code { font-family: monospace; background: #eee; }
pre { padding: 0.5em; overflow-x: auto; }
table { border-collapse: collapse; } td, th { border: 1px solid #aaa; padding: 0.2em 0.5em; }
</style>
</head>
<body>
<p><a href="index.html">Back to TARNEX</a></p>
%(body)s
</body>
</html>
'''


def main():
    source, out = sys.argv[1:3]
    with open(source, encoding='utf-8') as f:
        text = f.read()
    title = next((line[2:].strip() for line in text.splitlines() if line.startswith('# ')),
                 'TARNEX 3.2')
    body = markdown.markdown(text, extensions=['tables', 'fenced_code', 'sane_lists'])
    with open(out, 'w', encoding='utf-8') as f:
        f.write(PAGE % {'title': html.escape(title), 'body': body})


if __name__ == '__main__':
    main()
