#!/usr/bin/env bash
# tarnex in a terminal smaller than 80x25 shows a notice; once the terminal is large
# enough the screen comes back, and in a larger one it keeps to the top-left 80x25.
# Usage: resize.sh PATH/TO/tarnex
. "${0%/*}/driver.sh"
tarnex=$(realpath "$1")
notice="at least 80 columns by 25 rows"
boxes='[┌┐└┘│─╔╗╚╝║═╒╕╘╛▒]'
has_boxes() { tt_screen | grep -q "$boxes"; }

tt_start 70 20
# What the program writes, from its start.
tt pipe-pane -O -t main "cat >'$TT_DIR/output'"
tt_run CI=true "$tarnex"
tt_wait_for "$notice"
tt_screen | grep -q "$boxes" && fail "the screen shows through the notice"
tt_wait_for "This one has 70 columns by 20 rows"
tt pipe-pane -t main
grep -qF $'\e[8;25;80t' "$TT_DIR/output" || fail "no request to grow to 80x25"

# Still too low.
tt resize-window -t main -x 90 -y 24
tt_wait_for "This one has 90 columns by 24 rows"
tt_wait_for "In tmux the status line takes a row: hide it with  tmux set status off"

# tmux keeps the old cells when a window grows, so the notice going away is the sign
# that the program has repainted.
tt resize-window -t main -x 80 -y 25
tt_wait_gone "$notice" 5
has_boxes || fail "the screen did not come back at 80x25"

# Larger: the 80x25 screen at the top left, nothing beyond it.
tt resize-window -t main -x 100 -y 30
sleep 0.5
has_boxes || fail "the screen went at 100x30"
[ "$(tt_screen_width)" -le 80 ] || fail "something beyond column 80"
[ -z "$(tt_screen | sed -n '26,30p' | tr -d ' \n')" ] || fail "something below row 25"

# Small again while running, then back: the same screen as before.
before=$(tt_screen | head -25)
tt resize-window -t main -x 40 -y 10
tt_wait_for "This one has 40 columns"
tt resize-window -t main -x 80 -y 25
tt_wait_gone "$notice" 5
# The menu's clock may move on; the rows below the title must be as they were.
same_as_before() { [ "$(tt_screen | sed -n '3,25p')" = "$(sed -n '3,25p' <<<"$before")" ]; }
tt_poll 5 same_as_before || fail "the screen came back changed"

tt_leave_tarnex
echo "PASS"
