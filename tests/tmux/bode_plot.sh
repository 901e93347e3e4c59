#!/usr/bin/env bash
# The real tarnex in tmux (braille graphics), as a student would use it: a series R-L-C
# branch in registers 2 to 4, its admittance's magnitude and angle typed as F1 and F2, a Bode
# graph swept from 10 to 1000 Hz, and the cursor moved along the gain and onto the phase.
# Usage: bode_plot.sh PATH/TO/tarnex
. "$(dirname "$0")/driver.sh"
tarnex=$(realpath "$1")

bar=$TT_RAZUZ_BAR

tt_start 80 25
tt_run SHELL=/bin/bash "$tarnex"
tt_wait_for "Menu: select by letter/number combination or cursor keys"
tt_keys 1
tt_wait_for "Program RAZUZ"
tt_enter_register 2 10 0
tt_enter_register 3 .1 0
tt_enter_register 4 .00001 0

# The phase kept on F2 with Alt+F2, then the gain accepted as F1 (F5 types √, F6 π).
tt_keys v
tt_wait_for "Enter/Edit"
tt_text "AT((R(#2*"; tt_keys F6; tt_text "*1*4)-#2*"; tt_keys F6; tt_text "*1*3)/2)"
tt_keys M-F2 C-BSpace
tt_text "R("; tt_keys F5; tt_text "(2^#2+(#2*"; tt_keys F6; tt_text "*1*3-R(#2*"; tt_keys F6
tt_text "*1*4))^#2))"; tt_keys Enter
tt_wait_for "Enter Result Reg#"
# With register 1 at 0 the gain divides by zero: the calculator says so and F1 is kept.
tt_keys Enter
tt_wait_for "Press any key to continue..."
# The prompt drops keys that come before it waits (a loaded machine can show it first): Enter
# again until one is taken.
for _ in 1 2 3 4 5; do
  tt_keys Enter
  tt_poll 3 tt_screen_has "$bar" && break
done
tt_wait_for "$bar"

tt_keys p
tt_wait_for "Nyquist (polar)"
tt_keys b
tt_wait_for "Graph Bode"
tt_keys n
tt_wait_for "Entry complete; values OK (Y/N)?"
tt_expect_cols 23 2 16 "Bode: F1 = Gain"
tt_keys n
tt_wait_for "Number of functions = 2 for Bode plot"
tt_keys Enter Enter C-BSpace; tt_text 10; tt_keys Enter C-BSpace; tt_text 1000
tt_keys Enter Enter Enter Enter
tt_wait_for "Entry complete; values OK (Y/N)?"
tt_keys y
tt_wait_for "Bode plot"
tt_wait_for "Index = 16"
tt_screen_has "Gain x-axis" || fail "no gain axis label"
tt_screen_has "Phase x-axis" || fail "no phase axis label"
# At 34.75 Hz: |Y| = 1/|Z| is -52.79531 dB at 88.68661 degrees.
tt_screen_has "y(1) = -52.79531" || fail "gain at point 16: $(tt_row 21)"
tt_screen_has "y(2) =  88.68661" || fail "phase at point 16: $(tt_row 22)"
# Three tens of steps and one more: point 140, 226.5625 Hz.
tt_keys C-Right C-Right C-Right Right
tt_wait_for "Index = 140"
tt_wait_for "x' =  226.5625"
tt_screen_has "y(1) = -37.24213" || fail "gain at point 140: $(tt_row 21)"
tt_screen_has "y(2) = -82.10429" || fail "phase at point 140: $(tt_row 22)"
# The plot is braille dots: some rows of the plot area hold more than blanks.
dots=$(tt_screen | sed -n 2,20p | perl -CS -ne '$n++ if /[\x{2801}-\x{28FF}]/; END { print $n + 0 }')
[ "$dots" -ge 15 ] || fail "the plot shows as $dots rows of dots"
before=$(tt_screen | sed -n 1,20p)
tt_keys Down
marker_moved() { [ "$(tt_screen | sed -n 1,20p)" != "$before" ]; }
tt_poll 5 marker_moved || fail "Down did not move the marker onto the phase curve"
tt_screen_has "Index = 140" || fail "Down moved along the curve: $(tt_row 24)"
tt_keys Escape
tt_wait_for "Graph Bode"
tt_keys x
tt_wait_for "$bar"
tt_keys m
tt_wait_for "Menu: select by letter/number combination or cursor keys"
tt_leave_tarnex
echo "PASS"
