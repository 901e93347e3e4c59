#!/usr/bin/env bash
# A terminal that takes direct colour (COLORTERM=truecolor) gets the exact VGA colours; one
# that does not say so keeps the nearest palette colours.
# Usage: direct_colour.sh PATH/TO/tarnex
. "${0%/*}/driver.sh"
tarnex=$(realpath "$1")
infocmp tmux-direct >/dev/null 2>&1 || { echo "no tmux-direct terminfo (ncurses-term): skipped"; exit 77; }

tt_start 80 25
# The bar of the main menu: blue (VGA 0x0000AA) on grey (0xAAAAAA), CALC bright white on blue.
tt_run TERM=tmux-256color COLORTERM=truecolor "$tarnex"
tt_wait_for "Menu: select by letter/number combination or cursor keys"
cell=$(tt_cell 3 20)
[[ "$cell" == *"fg=#0000aa bg=#aaaaaa"* ]] || fail "the bar is '$cell', not exact VGA blue on grey"
cell=$(tt_cell 3 6)
[[ "$cell" == *"fg=#ffffff bg=#0000aa"* ]] || fail "CALC is '$cell', not exact white on blue"
cell=$(tt_cell 25 20)
[[ "$cell" == *"bg=#0000aa"* ]] || fail "the status line is '$cell'"
tt_leave_tarnex

tt_run TERM=tmux-256color COLORTERM= "$tarnex"
tt_wait_for "Menu: select by letter/number combination or cursor keys"
cell=$(tt_cell 3 20)
[[ "$cell" == *"fg=19 bg=248"* ]] || fail "without direct colour the bar is '$cell'"
tt_leave_tarnex
echo "PASS"
