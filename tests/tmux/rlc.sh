#!/usr/bin/env bash
# The real tarnex in tmux, used as a student would: CALC, Run Program, RLC; the series branch
# R 10, L .01, C 1E-6 at its resonance entered as Branch# 2, its column with the words; then
# Transfer of branch 2 and register 2's row in RAZUZ.
# Usage: rlc.sh PATH/TO/tarnex
. "$(dirname "$0")/driver.sh"
tarnex=$(realpath "$1")

# A cell's colours and attributes without its position and character.
look() { tt_cell "$1" "$2" | cut -d' ' -f4-; }
bar="└─── Enter eValuate Clear Restore Zero RLC Global Main-Menu Plot-Graph Help ───┘"
menu_legend=" *** Menu RLC *** "
shade14=$(printf '░%.0s' $(seq 14))

tt_start 80 25
tt_run SHELL=/bin/bash "$tarnex"
tt_wait_for "Menu: select by letter/number combination or cursor keys"
tt_keys 1
tt_wait_for "$bar"
tt_keys l
tt_wait_for "$menu_legend"
tt_expect_cols 1 1 72 " PROGRAM RLC               Branch# 1         Branch# 2         Branch# 3"
tt_expect_cols 3 43 56 "$shade14"
# The lit Z of RAZUZ looks like every other hot letter.
[ "$(look 23 34)" = "$(look 21 30)" ] || fail "Z of RAZUZ is not lit: $(tt_cell 23 34)"
[ "$(look 23 34)" != "$(look 23 30)" ] || fail "RAZUZ lights its R"

# New Branch, Series, Branch# 2, the four values, Y.
tt_keys N
tt_wait_for "Select Circuit:"
tt_keys S
tt_wait_for "2. Branch# 2"
tt_keys 2
tt_wait_for "If element is ABSENT enter a ZERO"
for value in 10 .01 1E-6 1591.549; do
  tt_text "$value"
  tt_keys Enter
done
tt_wait_for "Entry complete; values OK (Y/N)?"
tt_expect_cols 6 43 51 " 1591.549"
tt_keys y
tt_wait_for "Press 'Print Screen' key to print results...any key to continue"
expected=("Series" " 10" " .01" " .000001" " 1591.549" " 10" " Zero" " 10" " 0" " .1" " Zero"
  " .1" " 0" " 1591.549" " 10" " 159.1549" " Resonance")
for i in "${!expected[@]}"; do
  row=$((i + 2))
  got=$(tt_cols "$row" 43 56 | sed 's/ *$//')
  [ "$got" = "${expected[$i]}" ] || fail "branch 2, row $row is '$got', not '${expected[$i]}'"
done
# Inputs on the grey frame, results on black, the other columns still shaded.
[ "$(look 3 44)" = "$(look 1 28)" ] || fail "the input R is not in the frame colours"
[ "$(look 8 44)" = "$(look 3 4)" ] || fail "the word Zero is not grey on black"
tt_expect_cols 8 25 38 "$shade14"
tt_keys Space
tt_wait_for "$menu_legend"

# Transfer, Y, branch 2: back in RAZUZ with the branch impedance in register 2.
tt_keys t
tt_wait_for "Data in Reg#1-3 in RAZUZ will be overwritten...continue (Y/N)?"
tt_keys y
tt_wait_for "Transfer All"
tt_keys 2
tt_wait_for "$bar"
tt_expect_row 5 "▒▒▒▒ Reg# 2 ▒▒▒ 10             0           ▒▒ 10             0           ▒▒▒▒▒▒▒"
tt_cell 5 10 | grep -q "blink=1" || fail "register 2 was not drawn last: $(tt_cell 5 10)"
shade28=$(printf '░%.0s' $(seq 28))
tt_expect_row 4 "▒▒▒▒ Reg# 1 ▒▒▒${shade28}▒▒${shade28}▒▒▒▒▒▒▒"

# RLC again, Main Menu: both programs are left.
tt_keys l
tt_wait_for "$menu_legend"
tt_expect_cols 2 43 48 "Series"
tt_keys m
tt_wait_for "Menu: select by letter/number combination or cursor keys"
tt_leave_tarnex
echo "PASS"
