#!/usr/bin/env bash
# The graphics screen inside tmux, which passes no pixels on: braille characters, 2 x 4 dots
# a cell, the screen's text as real characters, the bottom row left clear; a marker step
# changes only the cells it touches.
# Usage: graphics.sh PATH/TO/tarnex-graphics-probe
. "${0%/*}/driver.sh"
probe=$(realpath "$1")

tt_start 80 25
tt_run "$probe"
tt_wait_for "Index = 160"
# The 30 text rows share 24 terminal rows; the bottom one of them is the last row used.
case "$(tt_row 24)" in
  ⣇"Index = 160"*) ;;
  *) fail "row 24 does not start with the frame and 'Index = 160': '$(tt_row 24)'" ;;
esac
[ -z "$(tt_row 25 | tr -d ' ')" ] || fail "the bottom row is not clear: '$(tt_row 25)'"
[ "$(tt_char 1 1)" = "⡏" ] || fail "the top-left corner shows '$(tt_char 1 1)'"
[ "$(tt_char 13 41)" = "⡏" ] || fail "the cross in the middle shows '$(tt_char 13 41)'"
# The marker (pixels 155-165 across, 200-230 down) fills cells 20 and 21 of row 11.
[ "$(tt_char 11 20)$(tt_char 11 21)$(tt_char 11 22)" = "⣿⣿⠀" ] ||
  fail "the marker shows as '$(tt_char 11 20)$(tt_char 11 21)$(tt_char 11 22)'"
# White dots on the dark green of the palette, as near as 256 colours come.
cell=$(tt_cell 11 20)
[ "${cell#* * * }" = "fg=231 bg=34 bold=0 blink=0 reverse=0" ] || fail "the marker cell is '$cell'"

tt_keys Right
tt_wait_for "Index = 168"
[ "$(tt_char 11 20)$(tt_char 11 21)$(tt_char 11 22)" = "⠀⣿⣿" ] ||
  fail "after Right the marker shows as '$(tt_char 11 20)$(tt_char 11 21)$(tt_char 11 22)'"

tt_keys q
status=$(tt_wait_exit 10)
[ "$status" = 0 ] || fail "the probe ended with status $status"
tt_check_restored
echo "braille graphics in tmux: ok"
