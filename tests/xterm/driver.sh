# Helpers for tests of the terminal programs in a real xterm on a private virtual X display.
# Source it from a test script; it ends the script with 77 (skipped) when Xvfb, xterm,
# xdotool or ImageMagick is missing.
#
#   xt_start PROGRAM [XTERM OPTIONS...]  a display, and an 80x25 xterm running PROGRAM
#   xt_keys KEY...                 xdotool key names, typed into the xterm
#   xt_shot                        a screenshot of the display into $XT_SHOT
#   xt_wait SECONDS WHAT CMD...    takes shots until CMD succeeds on one; fails naming WHAT
#   xt_pixel X Y                   the colour there in the last shot, as "R,G,B"
#   xt_box                         the bounding box of everything not black: "W H X Y"
#   xt_window                      the xterm window's size: "W H"
#   fail MESSAGE                   prints the message, keeps the shot, ends with 1

set -u

for tool in Xvfb xterm xdotool import convert; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "$tool is not installed (Debian: xvfb xterm xdotool imagemagick): skipped"
    exit 77
  fi
done

XT_DIR=$(mktemp -d "${TMPDIR:-/tmp}/tarnex-xterm.XXXXXX")
XT_SHOT=$XT_DIR/shot.png
XT_XVFB=
XT_XTERM=

xt_cleanup() {
  [ -n "$XT_XTERM" ] && kill "$XT_XTERM" 2>/dev/null
  [ -n "$XT_XVFB" ] && kill "$XT_XVFB" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$XT_DIR"
}
trap xt_cleanup EXIT

fail() {
  local keep="${TMPDIR:-/tmp}/tarnex-xterm-failed.png"
  [ -f "$XT_SHOT" ] && cp "$XT_SHOT" "$keep" && echo "screenshot kept in $keep"
  echo "FAIL: $*"
  exit 1
}

xt_start() {
  local program=$1
  shift
  # Xvfb picks a free display and names it on the descriptor it is given.
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$XT_DIR/display" 2>"$XT_DIR/xvfb.log" &
  XT_XVFB=$!
  local i
  for i in $(seq 50); do [ -s "$XT_DIR/display" ] && break; sleep 0.1; done
  [ -s "$XT_DIR/display" ] || fail "Xvfb did not start: $(cat "$XT_DIR/xvfb.log")"
  export DISPLAY=":$(cat "$XT_DIR/display")"
  LC_ALL=C.UTF-8 xterm -geometry 80x25+0+0 -bg black -fg grey -xrm 'XTerm*metaSendsEscape: true' \
    "$@" -e "$program" 2>"$XT_DIR/xterm.log" &
  XT_XTERM=$!
  for i in $(seq 50); do xdotool search --pid "$XT_XTERM" >/dev/null 2>&1 && break; sleep 0.1; done
  XT_WINDOW=$(xdotool search --pid "$XT_XTERM" 2>/dev/null | head -1)
  [ -n "$XT_WINDOW" ] || fail "xterm did not open a window: $(cat "$XT_DIR/xterm.log")"
}

# xterm ignores synthetic events sent to a window: the keys go to the focus, as typed.
xt_keys() {
  xdotool windowfocus --sync "$XT_WINDOW" >/dev/null 2>&1
  xdotool key --delay 100 "$@" 2>/dev/null
}

xt_shot() { import -window root "$XT_SHOT" || fail "no screenshot"; }

xt_wait() {
  local seconds=$1 what=$2
  shift 2
  local end=$((SECONDS + seconds))
  while :; do
    xt_shot
    "$@" && return 0
    [ "$SECONDS" -ge "$end" ] && fail "$what did not come within $seconds s"
    sleep 0.3
  done
}

xt_pixel() {
  convert "$XT_SHOT" -format "%[fx:int(255*p{$1,$2}.r)],%[fx:int(255*p{$1,$2}.g)],%[fx:int(255*p{$1,$2}.b)]" info:
}

xt_box() {
  convert "$XT_SHOT" -bordercolor black -border 1 -fuzz 10% -trim -format '%w %h %X %Y' info: |
    awk '{ sub(/^\+/, "", $3); sub(/^\+/, "", $4); print $1, $2, $3 - 1, $4 - 1 }'
}

xt_window() { xdotool getwindowgeometry "$XT_WINDOW" | awk '/Geometry/ { sub("x", " ", $2); print $2 }'; }
