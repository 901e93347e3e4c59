#!/usr/bin/env bash
# The real tarnex in tmux, used as a student would: CALC, Run Program; 3 + j4 typed into
# register 5; 9=1+2 evaluated into register 9 without a prompt; a division by zero reported
# without touching register 9; the menu and Shell To Dos and back, with every register kept.
# Usage: calculator.sh PATH/TO/tarnex
. "$(dirname "$0")/driver.sh"
tarnex=$(realpath "$1")

bar=$TT_RAZUZ_BAR
shade=$(printf '░%.0s' $(seq 28))

tt_start 80 25
tt_run SHELL=/bin/bash "$tarnex"
tt_wait_for "Menu: select by letter/number combination or cursor keys"
tt_keys 1
tt_wait_for "Program RAZUZ"
tt_expect_row 25 "$bar"
tt_expect_row 10 "▒▒▒▒ Reg# 5 ▒▒▒${shade}▒▒${shade}▒▒▒▒▒▒▒"

# Enter, register 5, Enter; 3 Enter 4 Enter, Z Enter.
tt_keys e
tt_wait_for "Select register: cursor or number keys"
tt_keys 5 Enter
tt_wait_for "Enter Cartesian valuesinto Reg# 5"
tt_text 3; tt_keys Enter
tt_wait_for "Enter Imaginary"
tt_text 4; tt_keys Enter
tt_wait_for "Enter Symbol"
tt_text Z; tt_keys Enter
tt_wait_for "$bar"
tt_expect_row 10 "▒▒▒▒ Reg# 5 Z▒▒ 3              4           ▒▒ 5              53.1301     ▒▒▒▒▒▒▒"
tt_expect_cols 10 5 12 " Reg# 5 "
tt_expect_cols 10 13 13 "Z"
tt_expect_cols 10 16 17 " 3"
tt_expect_cols 10 31 32 " 4"
tt_expect_cols 10 46 47 " 5"
tt_expect_cols 10 61 68 " 53.1301"
# The register drawn last blinks its number; the symbol is black on grey.
tt_cell 10 10 | grep -q "blink=1" || fail "the number of register 5 does not blink: $(tt_cell 10 10)"

# eValuate 9=1+2 with registers 1 and 2 set: no register prompt, the summary names Reg# 9.
tt_enter_register 1 8 0
tt_enter_register 2 2 0
tt_keys v
tt_wait_for "Enter/Edit"
tt_text "9=1+2"; tt_keys Enter
tt_wait_for "9=1+2 ---► Reg# 9"
tt_expect_cols 18 30 48 " 9=1+2 ---► Reg# 9 "
tt_expect_cols 16 16 18 " 10"
tt_screen_lacks "Enter Result Reg#" || fail "a result register prompt was shown"

# A division by zero (register 3 is 0): reported, and register 9 keeps 10.
tt_keys C-u
tt_text "9=1/3"; tt_keys Enter
tt_wait_for "Div by zero/Overflow"
tt_expect_cols 21 30 43 "Result invalid"
tt_expect_cols 22 30 49 "Div by zero/Overflow"
tt_wait_for "Press any key to continue..."
tt_expect_cols 16 16 18 " 10"
tt_keys x
tt_wait_for "$bar"
tt_expect_cols 16 16 18 " 10"

# Leaving for the menu, Shell To Dos and back: every register as it was.
before=$(tt_screen | sed -n 1,18p)
tt_keys m
tt_wait_for "Menu: select by letter/number combination or cursor keys"
tt_keys d
tt_wait_for "Display Directory for Current Drive"
tt_keys 2
tt_wait_for "Enter EXIT To Return To TARNEX"
sleep 0.5
tt_text "EXIT"
tt_keys Enter
tt_wait_for "Menu: select by letter/number combination or cursor keys"
tt_keys c
sleep 0.3
tt_keys 1
tt_wait_for "Program RAZUZ"
tt_wait_for "$bar"
after=$(tt_screen | sed -n 1,18p)
[ "$before" = "$after" ] || fail "the registers changed: before
$before"

tt_keys Escape
tt_wait_for "Menu: select by letter/number combination or cursor keys"
tt_leave_tarnex
echo "PASS"
