#!/usr/bin/env python3
"""Checks the help topic sources against the limits of the help file format.

Usage: check.py [DIR ...]   (default: the THELP32 and Tinfo folders beside this script)

Each folder holds NN.txt, NN = 01, 02, ... contiguous, at most 25. A file is UTF-8: the first
line is the index title, every further line one line of the topic, with the colour switches
~0 .. ~3 written in place. Exit status 1 when any source breaks a limit.
"""
import os
import re
import sys

MAX_TOPICS = 25
MAX_LINES = 99
MAX_WIDTH = 74
MAX_TITLE = 74
MAX_BYTES = 5160
MAX_FILE = 65535  # the reader takes topic offsets below 65,536 only, so the file stays below 64 KB
SCREEN_ROWS = 19
SEPARATOR = "\u25a0"  # ■ ends every title and line in the compiled file

# Glyphs of code page 437 as the screen shows them (codes 1-31 and 127 are symbols, not controls).
LOW = "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"
CP437 = set(LOW) | {chr(c) for c in range(32, 127)} | {"⌂"}
CP437 |= set(bytes(range(128, 255)).decode("cp437"))  # 255 (no-break blank) left out on purpose

SWITCH = re.compile(r"~[0-3]")
# Topics name each other by their index titles: the index shows no numbers.
TOPIC_NUMBER = re.compile(r"\btopics?\s*(no\.?\s*|#\s*)?\d", re.I)
# The help speaks for itself; the licence's "documentation files" is the one expected use.
DOUBTFUL = re.compile(r"\bdocument(?!ation files)", re.I)


def visible(line):
    return SWITCH.sub("", line)


def shown(path):
    rel = os.path.relpath(path)
    return path if rel.startswith("..") else rel


def check_file(path, errors, warnings):
    where = shown(path)
    with open(path, "rb") as f:
        raw = f.read()
    try:
        text = raw.decode("utf-8")
    except UnicodeDecodeError as e:
        errors.append(f"{where}: not UTF-8 ({e})")
        return None
    if text.startswith("\ufeff"):
        errors.append(f"{where}: starts with a byte-order mark")
    if "\r" in text or "\t" in text:
        errors.append(f"{where}: carriage return or tab in the text")
    if text.endswith("\n"):
        text = text[:-1]
    lines = text.split("\n")
    title, body = lines[0], lines[1:]

    if not title.strip():
        errors.append(f"{where}: empty title")
    if len(title) > MAX_TITLE:
        errors.append(f"{where}: title is {len(title)} characters (at most {MAX_TITLE})")
    if "~" in title:
        errors.append(f"{where}: '~' in the title (titles take no colour switches)")
    if not body:
        errors.append(f"{where}: the topic has no lines")
    if len(body) > MAX_LINES:
        errors.append(f"{where}: {len(body)} lines (at most {MAX_LINES})")

    size = 0
    since_heading = 0
    longest_gap = 0
    for number, line in enumerate([title] + body, start=1):
        for ch in line:
            if ch == SEPARATOR:
                errors.append(f"{where}:{number}: the separator character \u25a0 is not allowed")
            elif ch not in CP437:
                errors.append(f"{where}:{number}: {ch!r} (U+{ord(ch):04X}) is not in code page 437")
        if DOUBTFUL.search(line):
            warnings.append(f"{where}:{number}: names a document: {line.strip()}")
        if number == 1:
            continue
        if TOPIC_NUMBER.search(visible(line)):
            errors.append(f"{where}:{number}: names a topic by number (name it by its title)")
        if "~" in SWITCH.sub("", line):
            errors.append(f"{where}:{number}: '~' that is not a switch ~0..~3")
        width = len(visible(line))
        if width > MAX_WIDTH:
            errors.append(f"{where}:{number}: {width} visible characters (at most {MAX_WIDTH})")
        if line != line.rstrip():
            errors.append(f"{where}:{number}: trailing blanks")
        size += len(line) + 1
        if "~2" in line:
            since_heading = 0
        else:
            since_heading += 1
            longest_gap = max(longest_gap, since_heading)
    if size > MAX_BYTES:
        errors.append(f"{where}: {size} bytes (at most {MAX_BYTES})")
    if longest_gap > SCREEN_ROWS + 6:
        warnings.append(f"{where}: {longest_gap} lines in a row without a ~2 heading")
    return title, len(body), size


def check_folder(folder, errors, warnings):
    if not os.path.isdir(folder):
        errors.append(f"{folder}: no such directory")
        return []
    names = sorted(n for n in os.listdir(folder) if n.endswith(".txt"))
    bad = [n for n in names if not re.fullmatch(r"\d\d\.txt", n)]
    for n in bad:
        errors.append(f"{shown(os.path.join(folder, n))}: name is not NN.txt")
    numbers = sorted(int(n[:2]) for n in names if n not in bad)
    if not numbers:
        errors.append(f"{folder}: no topics")
        return []
    if numbers != list(range(1, len(numbers) + 1)):
        errors.append(f"{folder}: topic numbers are not contiguous from 01: {numbers}")
    if len(numbers) > MAX_TOPICS:
        errors.append(f"{folder}: {len(numbers)} topics (at most {MAX_TOPICS})")
    rows = []
    for k in numbers:
        result = check_file(os.path.join(folder, f"{k:02d}.txt"), errors, warnings)
        if result:
            rows.append((k,) + result)
    # header (N, A, L), one offset and length per topic, the index text, the topic texts
    total = 6 + 6 * len(rows) + sum(len(title) + 1 + size for _, title, _, size in rows)
    print(f"{shown(folder)}: compiled size {total} bytes (at most {MAX_FILE})")
    if total > MAX_FILE:
        errors.append(f"{folder}: the compiled file would be {total} bytes (at most {MAX_FILE})")
    return rows


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    folders = argv[1:] or [os.path.join(here, "THELP32"), os.path.join(here, "Tinfo")]
    errors, warnings = [], []
    for folder in folders:
        rows = check_folder(folder, errors, warnings)
        print(f"{shown(folder)}: {len(rows)} topics")
        for k, title, lines, size in rows:
            print(f"  {k:2d}  {lines:3d} lines  {size:5d} bytes  {title}")
    for w in warnings:
        print("warning:", w)
    for e in errors:
        print("error:", e)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
