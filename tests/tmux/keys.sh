#!/usr/bin/env bash
# Every key of the key table, typed into tarnex-keyecho as tmux sends it, must arrive as
# the PC key it stands for. Usage: keys.sh PATH/TO/tarnex-keyecho
. "${0%/*}/driver.sh"
keyecho=$(realpath "$1")

# tmux key name, then the notation tarnex-keyecho logs for it.
table=(
  Enter "{Enter}"          Escape "{Esc}"            BSpace "{Backspace}"
  C-Enter "{Ctrl+Enter}"   C-BSpace "{Ctrl+Backspace}"
  Up "{Up}"  Down "{Down}"  Left "{Left}"  Right "{Right}"
  Home "{Home}"  End "{End}"  PPage "{PgUp}"  NPage "{PgDn}"  DC "{Del}"  IC "{Ins}"
  C-Left "{Ctrl+Left}"     C-Right "{Ctrl+Right}"
  F1 "{F1}" F2 "{F2}" F3 "{F3}" F4 "{F4}" F5 "{F5}"
  F6 "{F6}" F7 "{F7}" F8 "{F8}" F9 "{F9}" F10 "{F10}" F11 "{F11}" F12 "{F12}"
  M-F1 "{Alt+F1}"  M-F2 "{Alt+F2}"  M-F3 "{Alt+F3}"  M-F4 "{Alt+F4}"
  C-j "{Ctrl+Enter}"       C-u "{Ctrl+Backspace}"
  M-a "{Alt+A}"  M-x "{Alt+X}"  BTab "{Shift+Tab}"  Tab "{#9}"
  x "x"  Q "Q"  Space "{#32}"
)
# Typed as UTF-8 text.
texts=(π µ ε Ω √)

tt_start 80 25
log="$TT_DIR/keys.log"
tt_run "$keyecho" "$log"
tt_wait_for "TARNEX key echo"

lines() { [ -f "$log" ] && wc -l <"$log" || echo 0; }
expected=()
# One key at a time, each only after the one before is logged: an Esc followed at once by
# the next key would rightly read as Alt and that key.
send() {
  local before
  before=$(lines)
  "$@"
  tt_poll 5 sh -c "[ \$(wc -l <'$log') -gt $before ]" || fail "no key logged after $*"
}
for ((i = 0; i < ${#table[@]}; i += 2)); do
  send tt_keys "${table[i]}"
  expected+=("${table[i + 1]}")
done
for t in "${texts[@]}"; do
  send tt_text "$t"
  expected+=("$t")
done
# Space is the one key KeyName writes as itself.
expected=("${expected[@]/\{#32\}/ }")

# Three Escapes in a row end the program.
for _ in 1 2 3; do
  send tt_keys Escape
  expected+=("{Esc}")
done
status=$(tt_wait_exit 5)
[ "$status" = 0 ] || fail "tarnex-keyecho ended with $status"

mapfile -t got <"$log"
for ((i = 0; i < ${#expected[@]}; ++i)); do
  [ "${got[i]-}" = "${expected[i]}" ] || fail "key $((i + 1)): logged '${got[i]-}', wanted '${expected[i]}'"
done
[ "${#got[@]}" = "${#expected[@]}" ] || fail "${#got[@]} keys logged, wanted ${#expected[@]}"
tt_check_restored

# Typing "quit" ends it too; the letters reach the log first.
rm -f "$log"
tt_run "$keyecho" "$log"
tt_wait_for "TARNEX key echo"
tt_text "quit"
status=$(tt_wait_exit 5)
[ "$status" = 0 ] || fail "tarnex-keyecho ended with $status after quit"
[ "$(tr '\n' ' ' <"$log")" = "q u i t " ] || fail "after quit the log reads: $(cat "$log")"
echo "PASS: ${#expected[@]} keys"
