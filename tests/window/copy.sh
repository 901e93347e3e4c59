#!/usr/bin/env bash
# tarnex --window and the desktop's clipboard: a mouse drag over a register's magnitude and
# Ctrl+Shift+C put the number on the clipboard, a drag backwards over its angle the angle,
# Ctrl+Shift+A the whole screen as F12 saves it; the next key still reaches the program; the
# window's title names the program on the screen.
#   copy.sh TARNEX
set -u
TARNEX=$(realpath "$1")
for tool in Xvfb xdotool xclip; do
  command -v "$tool" >/dev/null 2>&1 || { echo "$tool is not installed (Debian: xvfb xdotool xclip): skipped"; exit 77; }
done
DIR=$(mktemp -d "${TMPDIR:-/tmp}/tarnex-copy.XXXXXX")
fail() { echo "FAIL: $*"; exit 1; }
. "$(dirname "$0")/x_display.sh"
trap end_display EXIT
start_xvfb
cd "$DIR" || exit 1
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$TARNEX" --window 2>"$DIR/tarnex.log" &
PID=$!
wait_window "$(cat "$DIR/tarnex.log")"

keys() {
  xdotool windowfocus --sync "$WID" >/dev/null 2>&1
  xdotool key --delay 60 "$@"
}
title() { xdotool getwindowname "$WID"; }
# Waits until the title is $1.
titled() {
  for _ in $(seq 50); do [ "$(title)" = "$1" ] && return 0; sleep 0.1; done
  fail "the title is '$(title)', not '$1'"
}
# The clipboard once it is $1 (the program answers the request while it waits for a key).
clipboard_is() {
  local got=
  for _ in $(seq 30); do
    got=$(xclip -o -selection clipboard 2>/dev/null; echo x)
    got=${got%x}
    [ "$got" = "$1" ] && return 0
    sleep 0.1
  done
  fail "the clipboard holds '$got', not '$1'"
}
# The window pixel at the middle of a cell of the text screen (at 2x, 80 pixels down).
cell_x() { echo $(( ($1 - 1) * 16 + 8 )); }
cell_y() { echo $(( 80 + ($1 - 1) * 32 + 16 )); }
drag() {  # drag ROW FROM_COLUMN TO_COLUMN
  local y x1 x2
  y=$(cell_y "$1") x1=$(cell_x "$2") x2=$(cell_x "$3")
  xdotool mousemove --window "$WID" "$x1" "$y" mousedown 1 \
    mousemove --window "$WID" $(( (x1 + x2) / 2 )) "$y" \
    mousemove --window "$WID" "$x2" "$y" mouseup 1
}

titled "TARNEX 3.2"
# Register 5 = 3 + j4: its row reads "Reg# 5 Z  3  4  5  53.1301".
keys c Return e 5 Return 3 Return 4 Return Z Return
titled "TARNEX 3.2 - RAZUZ"
sleep 0.5
drag 10 47 50  # the magnitude and the blanks after it
keys ctrl+shift+c
clipboard_is "5"
drag 10 68 62  # the angle, from its end back to its start
keys ctrl+shift+c
clipboard_is "53.1301"

# The whole screen, as F12 saves it.
keys ctrl+shift+a F12
for _ in $(seq 50); do [ -s SCREEN01.TXT ] && break; sleep 0.1; done
[ -s SCREEN01.TXT ] || fail "F12 saved no SCREEN01.TXT"
xclip -o -selection clipboard >copied.txt 2>/dev/null
cmp -s copied.txt SCREEN01.TXT || fail "Ctrl+Shift+A did not copy the screen as F12 saves it: $(diff copied.txt SCREEN01.TXT | head -5)"
grep -q "53.1301" copied.txt || fail "the copied screen lacks the register"

# With a selection shown, the next key reaches the program: Global's screen, and its title.
drag 10 1 20
keys g
titled "TARNEX 3.2 - Global values"
keys Escape m
titled "TARNEX 3.2"
echo "window: the clipboard gets the selected cells and the screen; the title names the program"
