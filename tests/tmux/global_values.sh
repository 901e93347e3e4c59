#!/usr/bin/env bash
# The real tarnex in tmux: the Global values screen from the main menu, a snapshot saved as
# GLOBAL3 and loaded back, a missing snapshot refused with its error, the Zero bar's lit
# letters, and Esc back to the main menu.
# Usage: global_values.sh PATH/TO/tarnex
. "$(dirname "$0")/driver.sh"
tarnex=$(realpath "$1")

# "fg=F bg=B ... blink=K" of a cell, without its row, column and character.
colours() { tt_cell "$1" "$2" | cut -d' ' -f4-; }
fg_of() { colours "$1" "$2" | cut -d' ' -f1 | cut -d= -f2; }
bg_of() { colours "$1" "$2" | cut -d' ' -f2 | cut -d= -f2; }

tt_start 80 25
tt_run "$tarnex"
tt_wait_for "Menu: select by letter/number combination or cursor keys"

tt_keys g Enter
tt_wait_for "Press 'Esc' to return to calling menu"
tt_expect_row 1 " Global                                Real [Rs]       Imaginary [X]"
tt_expect_row 3 "▒▒▒▒▒▒▒▒▒▒░   RLC   ░░  Branch# 1 ░▒░ 0            ░▒▒░ 0            ░▒▒▒▒▒▒▒▒▒▒"
tt_expect_row 21 "            Transfer:   RLC   Values to 'RAZUZ ENTER'      Zero"
# Labels in reverse of the frame colours; value cells as the menu text (grey on black).
[ "$(fg_of 3 11)" = "$(bg_of 1 2)" ] && [ "$(bg_of 3 11)" = "$(fg_of 1 2)" ] ||
  fail "label colours: $(colours 3 11), frame: $(colours 1 2)"
[ "$(fg_of 1 2)" != "$(bg_of 1 2)" ] || fail "frame colours: $(colours 1 2)"
[ "$(colours 3 39)" = "$(colours 21 13)" ] || fail "value cell colours: $(colours 3 39)"

tt_keys s
tt_wait_for "Press F1...F8 to SAVE"
tt_keys F3
tt_wait_for "Saved as file: GLOBAL3"
tt_wait_for "Press any key to continue..."
sleep 0.3
file="$TT_DIR/work/GLOBAL3"
[ -f "$file" ] || fail "GLOBAL3 was not written"
[ "$(grep -c $'\r$' "$file")" = 28 ] || fail "GLOBAL3 does not hold 28 CR LF lines"
[ "$(head -1 "$file")" = $' 0             0 \r' ] || fail "first line is '$(head -1 "$file")'"
tt_keys x
tt_wait_for "Press 'Esc' to return to calling menu"

# The Zero bar: RAZUZ lights its own Z, not the R of RLC's key.
tt_keys z
tt_wait_for "Press 'Esc' to escape"
tt_expect_row 23 "                                  RAZUZ"
lit=$(colours 21 35)  # the R of RLC
[ "$lit" != "$(colours 21 36)" ] || fail "RLC's R is not lit: $lit"
[ "$(colours 23 37)" = "$lit" ] || fail "RAZUZ's Z is not lit: $(colours 23 37)"
[ "$(colours 23 35)" = "$(colours 21 36)" ] || fail "RAZUZ's R is lit: $(colours 23 35)"
tt_keys z
tt_wait_for "Press 'Esc' to return to calling menu"

tt_keys l
tt_wait_for "Press F1...F8 to LOAD"
tt_keys F4
tt_wait_for "File not found"
tt_expect_row 23 "                             Error  53"
tt_wait_for "Press any key to continue..."
sleep 0.3
tt_keys x
tt_wait_for "Press 'Esc' to return to calling menu"
tt_keys l F3
tt_wait_for "Loaded: GLOBAL3"
tt_wait_for "Press any key to continue..."
sleep 0.3  # the pause drops keys typed before it
tt_keys x
tt_wait_for "Press 'Esc' to return to calling menu"

tt_keys Escape
tt_wait_for "Menu: select by letter/number combination or cursor keys"
tt_leave_tarnex
