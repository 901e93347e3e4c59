# What the window tests share: a private Xvfb display, the wait for tarnex's window and the
# clean-up. Sourced; the script sets DIR and defines fail() first.

XVFB= PID=
# Ends the program (PID) and Xvfb and removes DIR: the EXIT trap of a script.
end_display() {
  [ -n "$PID" ] && kill "$PID" 2>/dev/null
  [ -n "$XVFB" ] && kill "$XVFB" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$DIR"
}

# Starts Xvfb on a free display and exports DISPLAY; XVFB is its process.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$DIR/display" 2>"$DIR/xvfb.log" &
  XVFB=$!
  for _ in $(seq 50); do [ -s "$DIR/display" ] && break; sleep 0.1; done
  [ -s "$DIR/display" ] || fail "Xvfb did not start: $(cat "$DIR/xvfb.log")"
  export DISPLAY=":$(cat "$DIR/display")"
}

# Sets WID to the window of the program just started, or fails with the text given.
wait_window() {
  WID=
  for _ in $(seq 100); do
    WID=$(xdotool search --name '^TARNEX 3.2$' 2>/dev/null | head -1)
    [ -n "$WID" ] && return 0
    sleep 0.1
  done
  fail "no window${1:+: $1}"
}
