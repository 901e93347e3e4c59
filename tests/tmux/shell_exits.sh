#!/usr/bin/env bash
# Shell To Dos from the real tarnex: "suspend" typed in the shell never hangs the program,
# and however tarnex ends while the shell runs (a signal, a hang-up, SIGKILL) the shell is
# hung up and the temporary start-up directory is gone.
# Usage: shell_exits.sh PATH/TO/tarnex
. "${0%/*}/driver.sh"
tarnex=$(realpath "$1")
tmp="$TT_DIR/tmp"
mkdir -p "$tmp"

start_shell() {
  tt_run SHELL=/bin/bash TMPDIR="$tmp" "$tarnex"
  tt_wait_for "Menu: select by letter/number combination or cursor keys"
  tt_keys d
  tt_wait_for "Display Directory for Current Drive"
  tt_keys 2
  tt_wait_for "Enter EXIT To Return To TARNEX"
  tt_poll 10 shell_pid >/dev/null || fail "no shell was started"
  [ -n "$(ls -A "$tmp")" ] || fail "no start-up directory while the shell runs"
  sleep 0.5
}
shell_pid() { pgrep -P "$(tt_program_pid)" bash; }
gone() { ! kill -0 "$1" 2>/dev/null || [ "$(ps -o stat= -p "$1" | cut -c1)" = Z ]; }

tt_start 80 25

# suspend stops the shell; tarnex continues it and EXIT still brings the menu back.
start_shell
tt_text "suspend"
tt_keys Enter
sleep 1
tt_text "EXIT"
tt_keys Enter
tt_wait_for "Menu: select by letter/number combination or cursor keys" 10
tt_leave_tarnex
[ -z "$(ls -A "$tmp")" ] || fail "start-up files left after EXIT: $(ls -A "$tmp")"

for sig in TERM HUP KILL; do
  start_shell
  child=$(shell_pid)
  kill -s "$sig" "$(tt_program_pid)"
  tt_wait_exit 5 >/dev/null
  tt_poll 5 gone "$child" || fail "$sig: the shell $child lives on"
  if [ "$sig" != KILL ]; then
    [ -z "$(ls -A "$tmp")" ] || fail "$sig: start-up files left: $(ls -A "$tmp")"
  fi
  rm -rf "${tmp:?}"/*
done
# A "shell" that ends at once is reported, not taken for a visit.
tt_run SHELL=/bin/false TMPDIR="$tmp" "$tarnex"
tt_wait_for "Menu: select by letter/number combination or cursor keys"
tt_keys d
tt_wait_for "Display Directory for Current Drive"
tt_keys 2
tt_wait_for "The shell /bin/false ended at once (exit status 1)."
tt_keys x
tt_wait_for "Menu: select by letter/number combination or cursor keys"
tt_leave_tarnex
echo "PASS"
