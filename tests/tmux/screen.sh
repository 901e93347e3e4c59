#!/usr/bin/env bash
# tarnex in an 80x25 tmux pane paints a real screen in the VGA colours and leaves with the
# terminal as it found it. Usage: screen.sh PATH/TO/tarnex
. "${0%/*}/driver.sh"
tarnex=$(realpath "$1")
boxes='[┌┐└┘│─╔╗╚╝║═╒╕╘╛▒]'

tt_start 80 25
tt_run CI=true "$tarnex"
has_boxes() { tt_screen | grep -q "$boxes"; }
tt_poll 10 has_boxes || fail "no box characters on the screen"
[ "$(tt display -p -t main '#{alternate_on}')" = 1 ] || fail "not on the alternate screen"

# Blue (#0000AA, xterm 19) and light grey (#AAAAAA, xterm 248) of the VGA palette, not the
# terminal's own ANSI blue and white.
sgr=$(tt_screen_sgr)
grep -q '\[[34]8;5;19m' <<<"$sgr" || fail "no VGA blue in: $(head -c 300 <<<"$sgr" | cat -v)"
grep -q '\[[34]8;5;248m' <<<"$sgr" || fail "no VGA light grey"

tt_leave_tarnex
echo "PASS"
