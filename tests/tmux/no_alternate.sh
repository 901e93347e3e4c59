#!/usr/bin/env bash
# In a terminal without an alternate screen (TERM=linux, GNU screen by default) tarnex
# clears the screen when it ends, so its goodbye box does not stay behind.
# Usage: no_alternate.sh PATH/TO/tarnex
. "${0%/*}/driver.sh"
tarnex=$(realpath "$1")
boxes='[┌┐└┘│─╔╗╚╝║═╒╕╘╛▒]'

tt_start 80 25
infocmp linux >/dev/null 2>&1 || { echo "no linux terminfo: skipped"; exit 77; }
tt_run TERM=linux "$tarnex"
tt_wait_for "Menu: select by letter/number combination or cursor keys"
tt_keys d
tt_wait_for "Quit to DOS"
tt_keys 1
tt_wait_for "Thank you for using TARNEX."
status=$(tt_wait_exit 10)
[ "$status" = 0 ] || fail "tarnex ended with status $status"
tt_wait_for "SHELL-IS-BACK" 5
tt_screen | grep -q "$boxes" && fail "the program's screen stayed after it ended"
tt_screen | grep -q "Thank you" && fail "the goodbye text stayed after it ended"
[ "$(tt_screen | grep -n SHELL-IS-BACK | cut -d: -f1)" = 1 ] || fail "the cursor was not sent home"
echo "PASS"
