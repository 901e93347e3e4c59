#!/usr/bin/env bash
# The real tarnex in tmux: TEEPI from the main menu, a pi of three 30 ohm branches typed in
# and turned into a tee of three 10 ohm, the results in the Global values screen, back through
# the submenu to the main menu.
# Usage: teepi.sh PATH/TO/tarnex
. "$(dirname "$0")/driver.sh"
tarnex=$(realpath "$1")

# "fg=F bg=B ... blink=K" of a cell, without its row, column and character.
colours() { tt_cell "$1" "$2" | cut -d' ' -f4-; }

tt_start 80 25
tt_run "$tarnex"
tt_wait_for "Menu: select by letter/number combination or cursor keys"

tt_keys t
tt_wait_for "Tee-Pi or Star-Delta Transformation"
tt_keys Enter
tt_wait_for "PROGRAM TEE-PI"
tt_expect_row 4 "                     o──ZA──┬──ZC──o      o──┬──Z1──┬──o"
tt_expect_row 6 "                            ZB      <────>   Z2     Z3"
tt_expect_row 10 "                   ZA=Z1*Z2/(Z1+Z2+Z3)   Z1=ZA+ZC+ZA*ZC/ZB"
tt_expect_row 20 "                      Select:     TEE-to-PI"
tt_expect_row 24 "                                  Main Menu"
tt_wait_for "*** SubMenu TEE-PI ***"
marked=$(colours 4 49)
[ "$marked" = "$(colours 6 29)" ] || fail "Z1 and ZB are not marked alike"
[ "$marked" != "$(colours 4 22)" ] || fail "the labels are not marked"
case "$marked" in *blink=0*) ;; *) fail "a label blinks on entry: $marked" ;; esac

# Pi to tee, typed: the label being typed blinks.
tt_keys p
tt_wait_for "Use Global Values from RAZUZ"
tt_keys p
tt_wait_for "Z1: Re..►"
case "$(colours 4 49)" in *blink=1*) ;; *) fail "Z1 does not blink while typed" ;; esac
case "$(colours 6 46)" in *blink=0*) ;; *) fail "Z2 blinks before it is typed" ;; esac
for z in 1 2 3; do
  tt_wait_for "Z$z: Re..►"
  tt_text 30
  tt_keys Enter
  tt_wait_for "Z$z: Im..►"
  tt_text 0
  tt_keys Enter
done
tt_wait_for "TEE-IMPEDANCES ARE:"
tt_expect_row 10 "     REAL             IMAGINARY        MAGNITUDE        ANGLE(DEG)"
tt_expect_row 14 "Z1   30               0                30               0"
tt_expect_row 20 "ZA   10               0                10               0"
tt_expect_row 22 "ZC   10               0                10               0"
tt_wait_for "Press 'Print Screen' key to print results...any key to continue"

# Any key: the submenu again; its Global item shows the three results in the TEEPI rows.
tt_keys x
tt_wait_for "*** SubMenu TEE-PI ***"
tt_keys g
tt_wait_for "Press 'Esc' to return to calling menu"
for r in 7 8 9; do
  tt_row "$r" | grep -q "Z$((r - 6)) or Z[ABC]  ░▒░ 10  " || fail "row $r is '$(tt_row "$r")'"
done
tt_keys Escape
tt_wait_for "*** SubMenu TEE-PI ***"
# Main Menu: the main menu again.
tt_keys m
tt_wait_for "Menu: select by letter/number combination or cursor keys"
tt_leave_tarnex
echo "PASS"
