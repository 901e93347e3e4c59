#!/usr/bin/env bash
# tarnex stopped by Ctrl+Z (SIGTSTP) gives the terminal back as it found it, key modes
# included, and takes it again with its whole screen when continued.
# Usage: suspend.sh PATH/TO/tarnex
. "${0%/*}/driver.sh"
tarnex=$(realpath "$1")
boxes='[┌┐└┘│─╔╗╚╝║═╒╕╘╛▒]'
has_boxes() { tt_screen | grep -q "$boxes"; }
alternate() { [ "$(tt display -p -t main '#{alternate_on}')" = "$1" ]; }

tt_start 80 25
# Under a shell with job control, as from a user's prompt (a process group without one is
# never stopped by SIGTSTP). While tarnex is stopped the shell reads one key raw, then
# continues it with fg.
tt_run bash -c 'set -m; "$1"; echo "STOPPED-$?"
  stty -icanon -echo min 1; dd bs=1 count=1 2>/dev/null | od -An -tx1 | tr -d " \n" >"$2"
  stty icanon echo; fg' _ "$tarnex" "$TT_DIR/stopped.key"
tt_wait_for "Menu: select by letter/number combination or cursor keys"
tarnex_pid() { pgrep -P "$(tt_program_pid)" -x tarnex; }
pid=$(tarnex_pid) || fail "no tarnex under the shell"

kill -s TSTP "$pid"
tt_wait_for "STOPPED-148"
alternate 0 || fail "still on the alternate screen while stopped"
[ "$(tt display -p -t main '#{cursor_flag}')" = 1 ] || fail "the cursor is hidden while stopped"
# The shell now gets plain keys: Ctrl+Enter sends nothing, so "z" comes first.
sleep 0.5
tt_keys C-Enter z
tt_poll 5 test -s "$TT_DIR/stopped.key" || fail "the shell read no key"
[ "$(cat "$TT_DIR/stopped.key")" = 7a ] ||
  fail "the key modes stayed on while stopped (read $(cat "$TT_DIR/stopped.key"))"

# fg continues it: the alternate screen, the whole menu, and keys work again.
tt_poll 5 alternate 1 || fail "not back on the alternate screen"
tt_wait_for "Menu: select by letter/number combination or cursor keys"
tt_poll 5 has_boxes || fail "the screen did not come back"
tt_keys i
tt_wait_for "About the Program"
tt_keys Escape
tt_leave_tarnex
echo "PASS"
