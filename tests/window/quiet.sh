#!/usr/bin/env bash
# tarnex --window on a machine whose sound libraries find no device (SDL's own choice of
# audio driver, as a user gets it): a beep (F12) and Quit to DOS leave nothing on standard
# error, and the program ends with status 0. Where a sound device answers, the same holds.
#   quiet.sh TARNEX
set -u
TARNEX=$(realpath "$1")
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null 2>&1 || { echo "$tool is not installed: skipped"; exit 77; }
done
DIR=$(mktemp -d "${TMPDIR:-/tmp}/tarnex-quiet.XXXXXX")
fail() { echo "FAIL: $*"; echo "---- standard error ----"; cat "$DIR/err.log" 2>/dev/null; exit 1; }
. "$(dirname "$0")/x_display.sh"
trap end_display EXIT
start_xvfb
mkdir "$DIR/work" && cd "$DIR/work" || exit 1
env -u SDL_AUDIODRIVER -u AUDIODEV SDL_VIDEODRIVER=x11 "$TARNEX" --window 2>"$DIR/err.log" &
PID=$!
wait_window
keys() { xdotool windowfocus --sync "$WID" >/dev/null 2>&1; xdotool key --delay 100 "$@"; }
keys F12
for _ in $(seq 50); do [ -f SCREEN01.TXT ] && break; sleep 0.1; done
[ -f SCREEN01.TXT ] || fail "F12 saved nothing"
sleep 0.5  # the beep
keys d
sleep 0.3
keys 1
for _ in $(seq 100); do kill -0 "$PID" 2>/dev/null || break; sleep 0.1; done
kill -0 "$PID" 2>/dev/null && fail "tarnex did not end after Quit to DOS"
wait "$PID"
status=$?
PID=
[ "$status" = 0 ] || fail "tarnex ended with status $status"
[ ! -s "$DIR/err.log" ] || fail "noise on standard error"
echo "a window without sound is quiet: ok"
