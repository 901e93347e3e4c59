#!/usr/bin/env bash
# tarnex ended by a signal, a crash included, gives the terminal back and still ends by
# that signal. Usage: signals.sh PATH/TO/tarnex
. "${0%/*}/driver.sh"
tarnex=$(realpath "$1")
boxes='[┌┐└┘│─╔╗╚╝║═╒╕╘╛▒]'
has_boxes() { tt_screen | grep -q "$boxes"; }

tt_start 80 25
for sig in TERM INT HUP SEGV ABRT BUS FPE USR1 USR2 ALRM PIPE XCPU XFSZ VTALRM PROF SYS TRAP PWR RTMIN; do
  tt_run CI=true "$tarnex"
  tt_poll 10 has_boxes || fail "$sig: no screen"
  kill -s "$sig" "$(tt_program_pid)" || fail "$sig: cannot signal the program"
  status=$(tt_wait_exit 5)
  want=$((128 + $(kill -l "$sig")))
  [ "$status" = "$want" ] || fail "$sig: ended with status $status, wanted $want"
  tt_check_restored
done
echo "PASS"
