# tarnex --window on a private Xvfb display: keys typed with xdotool reach the program as the
# PC keys (Ctrl+Enter and Alt+F1 in the expression editor among them), each screen shown is
# the picture of the same keys on the headless back end, scaled 2x and centred, a plot's
# graphics screen too; F12 saves the screen and beeps a real square wave; Shell To Dos opens the desktop's terminal and waits
# for it; closing the window, or destroying it from outside, ends the program as a hang-up
# does and leaves nothing behind.
#   window.sh TARNEX TARNEX_SCRIPT TARNEX_CLOSE_WINDOW
set -u
TARNEX=$1
SCRIPT=$2
CLOSE=$3
packaging=$(cd "$(dirname "$0")/../../packaging" && pwd)

for tool in Xvfb xdotool xprop import convert compare od; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "$tool is not installed (Debian: xvfb xdotool x11-utils imagemagick): skipped"
    exit 77
  fi
done

DIR=$(mktemp -d "${TMPDIR:-/tmp}/tarnex-window.XXXXXX")
XVFB=
PID=
cleanup() {
  touch "$DIR/terminal-end"
  [ -n "$PID" ] && kill "$PID" 2>/dev/null
  [ -n "$XVFB" ] && kill "$XVFB" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$DIR"
}
trap cleanup EXIT
fail() {
  local keep="${TMPDIR:-/tmp}/tarnex-window-failed"
  rm -rf "$keep" && mkdir -p "$keep" && cp "$DIR"/*.png "$DIR"/*.log "$keep"/ 2>/dev/null
  echo "FAIL: $* (pictures kept in $keep)"
  exit 1
}

# The expected screens, from the same keys on the headless back end.
mkdir -p "$DIR/expected" "$DIR/work" "$DIR/tmp" "$DIR/bin"
(cd "$DIR/expected" && "$SCRIPT" - >script.log) <<'KEYS' || fail "tarnex-script failed"
keys c{Enter}
png calculator.png
keys v2*3{Alt+F1}{Ctrl+Backspace}{F1}
png edited.png
keys {Ctrl+Enter}
png register_entry.png
keys {Esc}{Esc}m
png menu.png
keys c{Enter}v1*1{Alt+F1}{Esc}v{Ctrl+Backspace}#4*1{Alt+F2}{Esc}pfnn{Ctrl+Backspace}2{Enter}
keys {Enter}{Ctrl+Backspace}-5{Enter}{Ctrl+Backspace}5{Enter}{Ctrl+Backspace}x{Enter}
keys {Ctrl+Backspace}y{Enter}{Enter}yyn
png plot.png
keys {Esc}xm
KEYS

. "$(dirname "$0")/x_display.sh"
start_xvfb

# The desktop's terminal: records what it was asked to run, starts a program of its own (as
# a terminal starts its shell), and stays until told to end.
cat >"$DIR/bin/x-terminal-emulator" <<TERMINAL
#!/bin/sh
echo \$\$ >"$DIR/terminal-pid"
(while [ ! -e "$DIR/terminal-end" ]; do sleep 0.05; done) &
echo \$! >"$DIR/terminal-child"
printf '%s\n' "\$@" >"$DIR/terminal-args"
while [ ! -e "$DIR/terminal-end" ]; do sleep 0.05; done
TERMINAL
chmod +x "$DIR/bin/x-terminal-emulator"

cd "$DIR/work" || exit 1
PATH="$DIR/bin:$PATH" TMPDIR="$DIR/tmp" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=disk \
  SDL_DISKAUDIOFILE="$DIR/audio.raw" "$TARNEX" --window 2>"$DIR/tarnex.log" &
PID=$!
wait_window "$(cat "$DIR/tarnex.log")"
read -r W H < <(xdotool getwindowgeometry "$WID" | awk '/Geometry/ { sub("x", " ", $2); print $2 }')
[ "$W $H" = "1280 960" ] || fail "the window is $W x $H, not twice 640 x 480"

# The desktop knows the window by its entry's StartupWMClass, and the icon is its own: the
# pixels of packaging/tarnex-64.png as X's ARGB numbers.
class=$(sed -n 's/^StartupWMClass=//p' "$packaging/tarnex.desktop")
[ -n "$class" ] || fail "the desktop entry has no StartupWMClass"
xprop -id "$WID" WM_CLASS | grep -qx "WM_CLASS(STRING) = \"$class\", \"$class\"" ||
  fail "the window's class is not $class: $(xprop -id "$WID" WM_CLASS)"
xprop -id "$WID" -notype 32c _NET_WM_ICON | tr -d ' ' | cut -d= -f2 | tr ',' '\n' >"$DIR/icon.txt"
convert "$packaging/tarnex-64.png" rgba:- | od -An -v -tu1 | awk '{ for (i = 1; i <= NF; i++) {
  b[n % 4] = $i; n++; if (n % 4 == 0) printf "%.0f\n", b[3] * 16777216 + b[0] * 65536 + b[1] * 256 + b[2] } }
  BEGIN { print 64; print 64 }' >"$DIR/icon_expected.txt"
cmp -s "$DIR/icon.txt" "$DIR/icon_expected.txt" || fail "the window's icon is not packaging/tarnex-64.png"

# Whether a process runs (a zombie whose parent has ended does not count: not every init reaps).
running() { [ -r "/proc/$1/stat" ] && ! awk '{ exit $3 != "Z" }' "/proc/$1/stat"; }

keys() {
  xdotool windowfocus --sync "$WID" >/dev/null 2>&1
  xdotool key --delay 60 "$@"
}

# Waits until the window shows EXPECTED exactly: the 640x400 text screen at 2x, 80 pixels
# below the window's top, taken back to 1x. The headless picture has the cursor in its on
# phase, which a few looks catch. An optional crop "WxH+X+Y" of the 1x picture compares
# only that part.
shows() {
  local expected=$1 part=${2:-640x400+0+0} diff
  convert "$expected" -crop "$part" +repage "$DIR/want.png"
  for _ in $(seq 60); do
    import -window "$WID" "$DIR/shot.png" 2>/dev/null
    convert "$DIR/shot.png" -crop 1280x800+0+80 +repage -sample 50% -crop "$part" +repage \
      "$DIR/seen.png"
    diff=$(compare -metric AE "$DIR/seen.png" "$DIR/want.png" null: 2>&1)
    [ "${diff%% *}" = 0 ] && return 0
    sleep 0.1
  done
  fail "the window does not show $(basename "$expected") ($diff pixels differ)"
}

# The black band above and below the text screen, and the screen's own blue.
pixel() { convert "$DIR/shot.png" -format "%[pixel:p{$1,$2}]" info:; }

shows "$DIR/expected/menu.png" 640x368+0+32  # below the date and clock
keys c Return
shows "$DIR/expected/calculator.png"
[ "$(pixel 640 40)" = "black" ] || [ "$(pixel 640 40)" = "srgb(0,0,0)" ] ||
  fail "no black band above the screen: $(pixel 640 40)"
keys v 2 asterisk 3 alt+F1 ctrl+BackSpace F1
shows "$DIR/expected/edited.png"
keys ctrl+Return
shows "$DIR/expected/register_entry.png"

# F12 saves the screen as text and sounds one beep: 800 Hz for a quarter second.
keys F12
for _ in $(seq 50); do [ -e SCREEN01.TXT ] && break; sleep 0.1; done
grep -q "Reg# 1" SCREEN01.TXT || fail "SCREEN01.TXT does not hold the screen"
rises=0
for _ in $(seq 50); do
  rises=$(od -An -v -t d2 "$DIR/audio.raw" 2>/dev/null | tr -s ' ' '\n' |
    awk '$1 != "" { if (last < 0 && $1 > 0) n++; if ($1 != 0) last = $1 } END { print n + 0 }')
  [ "$rises" -ge 195 ] && break
  sleep 0.1
done
[ "$rises" -ge 195 ] && [ "$rises" -le 205 ] || fail "the beep is not 200 periods of 800 Hz: $rises"

keys Escape Escape m
shows "$DIR/expected/menu.png" 640x368+0+32  # below the date and clock

# A plot of two functions from the calculator: the 640x480 graphics screen at 2x fills the
# window, in the plot's palette; F12 saves the same picture.
keys c Return v 1 asterisk 1 alt+F1 Escape v ctrl+BackSpace numbersign 4 asterisk 1 alt+F2 \
  Escape p f n n ctrl+BackSpace 2 Return Return ctrl+BackSpace minus 5 Return ctrl+BackSpace 5 \
  Return ctrl+BackSpace x Return ctrl+BackSpace y Return Return y y n
plotted=
for _ in $(seq 100); do
  import -window "$WID" "$DIR/shot.png" 2>/dev/null
  convert "$DIR/shot.png" -sample 50% "$DIR/seen.png"
  diff=$(compare -metric AE "$DIR/seen.png" "$DIR/expected/plot.png" null: 2>&1)
  [ "${diff%% *}" = 0 ] && plotted=1 && break
  sleep 0.1
done
[ -n "$plotted" ] || fail "the window does not show the plot ($diff pixels differ)"
keys F12
for _ in $(seq 50); do [ -e SCREEN02.PNG ] && break; sleep 0.1; done
diff=$(compare -metric AE SCREEN02.PNG "$DIR/expected/plot.png" null: 2>&1)
[ "${diff%% *}" = 0 ] || fail "SCREEN02.PNG is not the plot ($diff pixels differ)"
keys Escape x m
shows "$DIR/expected/menu.png" 640x368+0+32

# Shell To Dos: the desktop's terminal runs the shell, and the program waits for it.
keys d 2
for _ in $(seq 50); do [ -s "$DIR/terminal-args" ] && break; sleep 0.1; done
[ "$(head -1 "$DIR/terminal-args")" = "-e" ] || fail "the terminal was not asked to run a shell"
sleep 0.5
kill -0 "$PID" 2>/dev/null || fail "the program ended while its terminal ran"
touch "$DIR/terminal-end"
shows "$DIR/expected/menu.png" 640x368+0+32
rm -f "$DIR/terminal-end" "$DIR/terminal-args"

# Closed while a terminal runs: the terminal is hung up, the program ends like a hang-up.
keys d 2
for _ in $(seq 50); do [ -s "$DIR/terminal-args" ] && break; sleep 0.1; done
[ -s "$DIR/terminal-args" ] || fail "the terminal did not start again"
"$CLOSE" "$WID" || fail "could not close the window"
status=0
wait "$PID" || status=$?
PID=
[ "$status" -eq 129 ] || fail "the program ended with status $status, not by a hang-up (129)"
kill -0 "$(cat "$DIR/terminal-pid")" 2>/dev/null && fail "the terminal outlived the program"
running "$(cat "$DIR/terminal-child")" && fail "the terminal's program outlived it"
leftovers=$(ls -A "$DIR/tmp"; ls -A | grep -v '^SCREEN0[12].\(TXT\|PNG\)$')
[ -z "$leftovers" ] || fail "left behind: $leftovers"

# The window destroyed from outside (not asked to close), while a terminal runs and while the
# program waits for a key: the same end as a close, with one line of its own and none of
# Xlib's, the status of a hang-up, nothing left running or behind.
destroyed() {  # destroyed WHAT KEYS...   (WHAT "killed": ended by SIGTERM instead)
  local what=$1 status want=129
  shift
  rm -f "$DIR/terminal-args" "$DIR/terminal-pid" "$DIR/terminal-child"
  PATH="$DIR/bin:$PATH" TMPDIR="$DIR/tmp" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
    "$TARNEX" --window 2>"$DIR/tarnex.log" &
  PID=$!
  wait_window "($what) $(cat "$DIR/tarnex.log")"
  shows "$DIR/expected/menu.png" 640x368+0+32
  [ $# -gt 0 ] && keys "$@"
  if [ "$what" = terminal ] || [ "$what" = killed ]; then
    for _ in $(seq 50); do [ -s "$DIR/terminal-args" ] && break; sleep 0.1; done
    [ -s "$DIR/terminal-args" ] || fail "the terminal did not start ($what)"
    [ -n "$(ls -A "$DIR/tmp")" ] || fail "no directory for the shell's start-up file"
  fi
  if [ "$what" = killed ]; then
    kill -TERM "$PID"
    want=143
  else
    xdotool windowclose "$WID" 2>/dev/null
  fi
  status=0
  wait "$PID" || status=$?
  PID=
  [ "$status" -eq "$want" ] || fail "$what: status $status, not $want"
  if [ "$what" != killed ]; then
    [ "$(cat "$DIR/tarnex.log")" = \
      "tarnex: the window was destroyed or its display lost; ending as when it is closed" ] ||
      fail "destroyed ($what): the program said $(cat "$DIR/tarnex.log")"
  fi
  if [ "$what" = terminal ] || [ "$what" = killed ]; then
    running "$(cat "$DIR/terminal-pid")" && fail "the terminal outlived the program ($what)"
    running "$(cat "$DIR/terminal-child")" &&
      fail "the terminal's program outlived the program ($what)"
  fi
  leftovers=$(ls -A "$DIR/tmp"; ls -A | grep -v '^SCREEN0[12].\(TXT\|PNG\)$')
  [ -z "$leftovers" ] || fail "left behind ($what): $leftovers"
}
destroyed menu
destroyed editor c Return v
destroyed terminal d 2
destroyed killed d 2  # and killed while a terminal runs: the terminal is hung up first
echo "window: keys, pixels, beep, terminal, close and a destroyed window all as expected"
