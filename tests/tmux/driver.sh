# Helpers for end-to-end tests of the terminal programs in a private tmux server.
# Source it from a test script; it ends the script with 77 (skipped) when tmux is missing.
#
#   tt_start WIDTH HEIGHT          a server on its own socket with one session "main"
#   tt_run [VAR=value ...] PROGRAM [ARGS]
#                                  runs the program in the pane through a wrapper that
#                                  records its pid, exit status and terminal modes
#   tt_wait_for TEXT [SECONDS]     waits until the screen shows TEXT
#   tt_wait_gone TEXT [SECONDS]    waits until it no longer does
#   tt_wait_exit [SECONDS]         waits until the program has ended; prints its status
#   tt_screen / tt_screen_sgr      the pane as text / with colour sequences
#   tt_row ROW                     one row of it
#   tt_expect_row ROW TEXT         fails unless that row reads TEXT
#   tt_cols ROW FROM TO            columns FROM..TO of a row
#   tt_expect_cols ROW FROM TO TEXT  fails unless those columns read TEXT
#   tt_cells / tt_cell ROW COL     characters with their colours and video attributes
#   tt_screen_width                the widest row, in characters
#   tt_char ROW COL                the character shown there
#   tt_keys KEY...                 tmux send-keys names; tt_text TEXT types literally
#   tt_check_restored              the terminal is as the program found it
#   tt_leave_tarnex                quits tarnex; it must end with 0, terminal restored
#   tt_enter_register N RE IM      RAZUZ's Enter: register N typed in Cartesian form, no
#                                  symbol; waits for the calculator's bar again
#   fail MESSAGE                   prints the message and the screen, ends with 1

set -u

if ! command -v tmux >/dev/null 2>&1; then
  echo "tmux is not installed: skipped"
  exit 77
fi

# UTF-8 for tmux and for what capture-pane hands back.
export LC_ALL=C.UTF-8
unset TMUX

TT_SOCKET="tarnex-test-$$"
TT_DIR=$(mktemp -d "${TMPDIR:-/tmp}/tarnex-tmux.XXXXXX")

tt() { tmux -u -L "$TT_SOCKET" -f "$TT_DIR/tmux.conf" "$@"; }

tt_cleanup() {
  tt kill-server >/dev/null 2>&1
  rm -rf "$TT_DIR"
}
trap tt_cleanup EXIT

fail() {
  echo "FAIL: $*"
  echo "---- screen ----"
  tt_screen 2>/dev/null
  echo "----------------"
  exit 1
}

tt_start() {
  local term=tmux-256color
  infocmp "$term" >/dev/null 2>&1 || term=screen-256color
  cat >"$TT_DIR/tmux.conf" <<EOF
set -g default-terminal "$term"
set -s extended-keys on
set -s escape-time 10
set -g status off
set -g history-limit 100
EOF
  TT_SIZE=("$1" "$2")
  # A loaded machine can lose a freshly started server; make sure it is there.
  local try
  for try in 1 2 3; do
    tt new-session -d -s main -x "$1" -y "$2" "sleep 600" >/dev/null 2>&1 &&
      sleep 0.2 && tt has-session -t main 2>/dev/null && return 0
    tt kill-server >/dev/null 2>&1
    sleep 0.5
  done
  fail "tmux would not start"
}

# The wrapper keeps the pane alive after the program, so that the terminal it left behind
# can be examined: modes (stty), then one key read raw to see how tmux now encodes keys.
tt_run() {
  cat >"$TT_DIR/run.sh" <<'EOF'
dir=$1
cd "$dir/work" || exit 1
mapfile -d '' -t command <"$dir/command"
ulimit -c 0
stty -g >"$dir/stty.before"
bash -c 'echo $$ >"$0/pid"; exec env "$@"' "$dir" "${command[@]}"
echo $? >"$dir/status.tmp"
stty -g >"$dir/stty.after"
mv "$dir/status.tmp" "$dir/status"
echo "SHELL-IS-BACK"
stty raw -echo
dd bs=1 count=1 2>/dev/null | od -An -tx1 | tr -d ' \n' >"$dir/key.tmp"
mv "$dir/key.tmp" "$dir/key"
stty "$(cat "$dir/stty.after")"
exec sleep 600
EOF
  rm -f "$TT_DIR/status" "$TT_DIR/pid" "$TT_DIR/key"
  mkdir -p "$TT_DIR/work"
  printf '%s\0' "$@" >"$TT_DIR/command"
  if ! tt respawn-pane -k -t main "bash '$TT_DIR/run.sh' '$TT_DIR'" 2>/dev/null; then
    tt_start "${TT_SIZE[@]}"
    tt respawn-pane -k -t main "bash '$TT_DIR/run.sh' '$TT_DIR'" || fail "cannot start $*"
  fi
}

tt_screen() { tt capture-pane -p -t main; }
tt_row() { tt_screen | sed -n "${1}p"; }
tt_expect_row() {
  local got
  got=$(tt_row "$1")
  [ "$got" = "$2" ] || fail "row $1 is '$got', not '$2'"
}
tt_cols() { tt_row "$1" | perl -CS -ne "print substr(\$_, $2 - 1, $3 - $2 + 1)"; }
tt_expect_cols() {
  local got
  got=$(tt_cols "$1" "$2" "$3")
  [ "$got" = "$4" ] || fail "row $1, columns $2-$3 are '$got', not '$4'"
}

# Every cell that is not a blank in the terminal's default colours, one a line:
# "ROW COL CHAR fg=F bg=B bold=0|1 blink=0|1 reverse=0|1", ROW and COL from 1; F and B are
# colour numbers as the terminal got them (0-15 for the ANSI colours, bright ones 8-15;
# "d" for the default colour).
tt_cells() {
  tt capture-pane -p -e -t main | perl -CS -ne '
    BEGIN { ($fg, $bg, $bold, $blink, $rev) = ("d", "d", 0, 0, 0); $row = 0; }
    chomp; $row++; $col = 0;
    while (length) {
      if (s/^\e\[([0-9;:]*)m//) {
        my @p = split /[;:]/, $1; @p = (0) unless @p;
        while (@p) {
          my $n = shift @p;
          if ($n == 0) { ($fg, $bg, $bold, $blink, $rev) = ("d", "d", 0, 0, 0) }
          elsif ($n == 1) { $bold = 1 } elsif ($n == 22) { $bold = 0 }
          elsif ($n == 5) { $blink = 1 } elsif ($n == 25) { $blink = 0 }
          elsif ($n == 7) { $rev = 1 } elsif ($n == 27) { $rev = 0 }
          elsif ($n >= 30 && $n <= 37) { $fg = $n - 30 } elsif ($n == 39) { $fg = "d" }
          elsif ($n >= 40 && $n <= 47) { $bg = $n - 40 } elsif ($n == 49) { $bg = "d" }
          elsif ($n >= 90 && $n <= 97) { $fg = $n - 82 } elsif ($n >= 100 && $n <= 107) { $bg = $n - 92 }
          elsif ($n == 38 || $n == 48) {
            my $kind = shift @p; my $v;
            if ($kind == 5) { $v = shift @p } else { $v = sprintf "#%02x%02x%02x", splice(@p, 0, 3) }
            if ($n == 38) { $fg = $v } else { $bg = $v }
          }
        }
      } elsif (s/^\e[^m]*m?//) {
      } else {
        s/^(.)//; $col++;
        next if $1 eq " " && $fg eq "d" && $bg eq "d" && !$rev;
        print "$row $col $1 fg=$fg bg=$bg bold=$bold blink=$blink reverse=$rev\n";
      }
    }'
}
# The line of tt_cells for one cell ("" for a default blank).
tt_cell() { tt_cells | awk -v r="$1" -v c="$2" '$1 == r && $2 == c'; }
tt_screen_sgr() { tt capture-pane -p -e -t main; }
tt_keys() { tt send-keys -t main "$@"; }
tt_text() { tt send-keys -t main -l "$1"; }
tt_program_pid() { cat "$TT_DIR/pid" 2>/dev/null; }

# Polls every 0.1 s; true when the condition held within the time.
tt_poll() {
  local seconds=$1
  shift
  local tries=$((seconds * 10))
  while [ "$tries" -gt 0 ]; do
    if "$@"; then return 0; fi
    sleep 0.1
    tries=$((tries - 1))
  done
  return 1
}

# The character shown at ROW, COL (from 1).
tt_char() {
  local line
  line=$(tt_screen | sed -n "${1}p")
  echo "${line:$(($2 - 1)):1}"
}

# The widest row of the screen, in characters.
tt_screen_width() {
  local line widest=0
  while IFS= read -r line; do
    [ "${#line}" -gt "$widest" ] && widest=${#line}
  done < <(tt_screen)
  echo "$widest"
}

tt_screen_has() { tt_screen | grep -qF -- "$1"; }
tt_screen_lacks() { ! tt_screen_has "$1"; }
tt_wait_for() { tt_poll "${2:-10}" tt_screen_has "$1" || fail "the screen never showed '$1'"; }
tt_wait_gone() { tt_poll "${2:-10}" tt_screen_lacks "$1" || fail "the screen kept showing '$1'"; }

tt_wait_exit() {
  tt_poll "${1:-10}" test -f "$TT_DIR/status" || fail "the program did not end"
  cat "$TT_DIR/status"
}

# Ends tarnex as a user does and checks it ended well. Esc leaves a console test screen;
# in the main menu it only closes the menu, and DOS(Quit), entry 1, is the way out (after
# a closing screen of two seconds).
tt_leave_tarnex() {
  tt_keys Escape
  if ! tt_poll 2 test -f "$TT_DIR/status"; then
    tt_keys D
    sleep 0.3
    tt_keys 1
  fi
  local status
  status=$(tt_wait_exit 10)
  [ "$status" = 0 ] || fail "tarnex ended with status $status"
  tt_check_restored
}

TT_RAZUZ_BAR="└─── Enter eValuate Clear Restore Zero RLC Global Main-Menu Plot-Graph Help ───┘"
tt_enter_register() {
  tt_keys e "$1" Enter
  tt_wait_for "Enter Real"
  tt_text "$2"; tt_keys Enter
  tt_wait_for "Enter Imaginary"
  tt_text "$3"; tt_keys Enter
  tt_wait_for "Enter Symbol"
  tt_keys Enter
  tt_wait_for "$TT_RAZUZ_BAR"
}

tt_check_restored() {
  cmp -s "$TT_DIR/stty.before" "$TT_DIR/stty.after" ||
    fail "terminal modes changed: $(cat "$TT_DIR/stty.before") -> $(cat "$TT_DIR/stty.after")"
  tt_wait_for "SHELL-IS-BACK" 5
  [ "$(tt display -p -t main '#{alternate_on}')" = 0 ] || fail "still on the alternate screen"
  [ "$(tt display -p -t main '#{cursor_flag}')" = 1 ] || fail "the cursor is still hidden"
  # With the modified-key mode left on, tmux sends Ctrl+Enter as ESC [ 13 ; 5 u; without
  # it Ctrl+Enter sends nothing and the "z" after it comes first.
  sleep 0.2
  tt_keys C-Enter z
  tt_poll 5 test -f "$TT_DIR/key" || fail "the wrapper read no key"
  [ "$(cat "$TT_DIR/key")" = 7a ] || fail "the modified-key mode is still on (read $(cat "$TT_DIR/key"))"
}
