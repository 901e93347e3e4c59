#!/usr/bin/env bash
# The real tarnex in tmux, used as a student would: SIMUL from the main menu solves the
# two-mesh circuit of its help text in complex mode; the Global values then name SIMUL and hold
# the mesh currents. ROOTS from the main menu finds the roots of x² - 3x + 2; the Global values
# then name ROOTS and hold 1 and 2. Each program is left through its Main Menu item.
# Usage: solvers.sh PATH/TO/tarnex
. "$(dirname "$0")/driver.sh"
tarnex=$(realpath "$1")

menu_status="Menu: select by letter/number combination or cursor keys"
shade=$(printf '▒%.0s' $(seq 80))
# Types a number into the field that shows PROMPT, then Enter.
field() {
  tt_wait_for "$1"
  [ -n "$2" ] && tt_keys -l -- "$2"  # -- lets a minus sign through
  tt_keys Enter
}
# The Global values screen from a submenu, with its program-source line; back with Esc.
check_global() {
  tt_keys g
  tt_wait_for "Press 'Esc' to return to calling menu"
  tt_expect_row 20 "$4"
  tt_expect_cols 20 26 52 " Program source ---► $1 "
  tt_expect_cols 11 37 70 "$2"
  tt_expect_cols 12 37 70 "$3"
  tt_expect_cols 3 37 70 "░ 0            ░▒▒░ 0            ░"
  tt_expect_cols 7 37 70 "░ 0            ░▒▒░ 0            ░"
  tt_keys Escape
  tt_wait_for "*** SubMenu $1 ***"
}

tt_start 80 25
tt_run "$tarnex"
tt_wait_for "$menu_status"

# SIMUL, Run Program; complex coefficients, N = 2.
tt_keys s
tt_wait_for "Simultaneous Equations with complex coefficients"
tt_keys Enter
tt_wait_for "*** SubMenu SIMUL ***"
tt_expect_cols 1 33 45 "PROGRAM SIMUL"
tt_keys c
tt_wait_for "Enter number of equations (N)"
tt_wait_for "Maximum number of equations is 4"
tt_keys 2
field "A11..►" 3
field "B11..►" 2
field "A12..►" 0
field "B12..►" 2
field "C1..►" 10
field "Θ1..►" 0
field "A21..►" 0
field "B21..►" 2
field "A22..►" 2
field "B22..►" -2
field "C2..►" 0
field "Θ2..►" 0
tt_wait_for "Entry complete; coefficients OK (Y/N)?"
tt_keys y
tt_wait_for "Do you wish to change coefficients (Y/N)?"
tt_expect_cols 5 48 70 "X1  1.6           -1.2"
tt_expect_cols 6 48 70 "X2  .2            -1.4"
tt_expect_cols 11 48 74 "X1  2             -36.8699"
tt_expect_cols 12 48 74 "X2  1.414214      -81.8699"
tt_expect_cols 2 51 64 "Solutions are:"
tt_keys n
tt_wait_for "Press 'Print Screen' key to print results...any key to continue"
sleep 0.3  # a key typed before the wait is discarded by it
tt_keys x
tt_wait_for "*** SubMenu SIMUL ***"
check_global SIMUL "░ 1.6          ░▒▒░-1.2          ░" "░ .2           ░▒▒░-1.4          ░" \
  "▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒ Program source ---► SIMUL ▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒"
tt_keys m
tt_wait_for "$menu_status"
tt_expect_row 1 "$shade"

# ROOTS, Run Program; real coefficients, M = 2.
tt_keys r
tt_wait_for "Roots of Polynomials"
tt_keys Enter
tt_wait_for "*** SubMenu ROOTS ***"
tt_keys r
tt_wait_for "Enter Degree of Polynomial (M)"
tt_keys 2
field "A(3)..►" 1
field "A(2)..►" -3
field "A(1)..►" 2
tt_wait_for "Entry complete; coefficients OK (Y/N)?"
tt_keys y
tt_wait_for "Computing roots"
tt_wait_for "Roots of polynomial are:"
tt_expect_row 11 "  2               0               2               0"
tt_expect_row 12 "  1               0               1               0"
tt_wait_for "Press 'Print Screen' key to print results...any key to continue"
sleep 0.3  # a key typed before the wait is discarded by it
tt_keys x
tt_wait_for "*** SubMenu ROOTS ***"
check_global ROOTS "░ 1            ░▒▒░ 0            ░" "░ 2            ░▒▒░ 0            ░" \
  "▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒ Program source ---► ROOTS ▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒"
tt_keys m
tt_wait_for "$menu_status"

tt_leave_tarnex
echo "PASS"
