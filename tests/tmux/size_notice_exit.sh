#!/usr/bin/env bash
# The size notice can be left: Esc, q and Ctrl+C each end tarnex with status 0 and the
# terminal as it was, and the notice names those keys.
# Usage: size_notice_exit.sh PATH/TO/tarnex
. "${0%/*}/driver.sh"
tarnex=$(realpath "$1")

tt_start 70 20
for key in Escape q C-c; do
  tt_run CI=true "$tarnex"
  tt_wait_for "at least 80 columns by 25 rows"
  tt_wait_for "Esc, q or Ctrl+C ends TARNEX."
  # A key the notice does not name is dropped: the program stays.
  tt_keys x
  sleep 0.3
  [ -f "$TT_DIR/status" ] && fail "x ended the program"
  tt_keys "$key"
  status=$(tt_wait_exit 5) || fail "$key did not end the program"
  [ "$status" = 0 ] || fail "$key ended tarnex with status $status"
  tt_check_restored
done
echo "PASS"
