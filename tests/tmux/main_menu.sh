#!/usr/bin/env bash
# The real tarnex in tmux: the main screen as painted, a round trip through the three About
# pages, a shell left with EXIT, and Quit to DOS with status 0 and the terminal restored.
# Usage: main_menu.sh PATH/TO/tarnex
. "$(dirname "$0")/driver.sh"
tarnex=$(realpath "$1")

menu_rows() {
  tt_expect_row 3 "▒ │  CALC  TEEPI  SIMUL  ROOTS  Global  DOS(Quit)  Info                       │▒"
  tt_expect_row 4 "▒ └───────────────────────────────────────────────────────────────────────────┘▒"
  tt_expect_row 6 "▒▒ │1.  Run Program                │▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒"
  tt_expect_row 10 "▒▒ └───────────────────────────────┘▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒"
  tt_expect_row 25 "            Menu: select by letter/number combination or cursor keys"
}

tt_start 80 25
tt_run SHELL=/bin/bash "$tarnex"
tt_wait_for "Menu: select by letter/number combination or cursor keys"

# The bar: date and time laid over the top border around the centred title.
top='^▒▒┌►[0-3][0-9] (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec),[0-9]{2}◄── Electrical Circuits Calculator and Teaching Aid ───►[ 1][0-9]:[0-5][0-9] [ap]m◄┐▒$'
tt_row 2 | grep -Eq "$top" || fail "row 2 is '$(tt_row 2)'"
tt_expect_row 1 "$(printf '▒%.0s' $(seq 80))"
menu_rows
# Blue on grey for the bar, bright white on blue for the open title (VGA colours 19 and 248).
tt_screen_sgr | sed -n 3p | grep -q '38;5;19m.*48;5;248m\|48;5;248m.*38;5;19m' ||
  fail "the bar is not blue on grey"

# About: three pages, each after a key, then the menu again with CALC open.
tt_keys i
tt_wait_for "About the Program"
tt_keys 1
tt_wait_for "T A R N E X"
tt_expect_row 23 "▒▒╚══ press a key or Esc ════════════════════════════════════════════════════╝▒▒"
tt_keys x
tt_wait_for "Files included with TARNEX version 3.2"
tt_keys Down
tt_wait_for "Disclaimer of warranty"
tt_keys x
tt_wait_gone "Disclaimer of warranty"
tt_wait_for "Run Program"
menu_rows

# Shell To Dos on the restored terminal; EXIT in capitals brings the menu back.
tt_keys d
tt_wait_for "Display Directory for Current Drive"
tt_keys 2
tt_wait_for "Enter EXIT To Return To TARNEX"
tt_poll 10 sh -c "[ \"\$(tmux -L '$TT_SOCKET' display -p -t main '#{alternate_on}')\" = 0 ]" ||
  fail "the shell did not get the normal screen"
sleep 0.5
tt_text "EXIT"
tt_keys Enter
tt_wait_for "Menu: select by letter/number combination or cursor keys"
menu_rows

# Quit to DOS: the closing screen, then the program ends by itself with status 0.
tt_keys d
tt_wait_for "Quit to DOS"
tt_keys 1
tt_wait_for "Thank you for using TARNEX."
status=$(tt_wait_exit 10)
[ "$status" = 0 ] || fail "tarnex ended with status $status"
tt_check_restored
echo "PASS"
