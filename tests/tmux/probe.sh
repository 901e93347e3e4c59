#!/usr/bin/env bash
# The terminal back end as tarnex-term-probe exercises it: all 256 characters, the colours
# at every colour depth, a one-cell change, a program run on the terminal, printing.
# Usage: probe.sh PATH/TO/tarnex-term-probe
. "${0%/*}/driver.sh"
probe=$(realpath "$1")

# Code page 437, 16 codes a row; code 0 shows as a blank, 255 as a no-break space.
glyphs=(
  " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼" "►◄↕‼¶§▬↨↑↓→←∟↔▲▼" " !\"#\$%&'()*+,-./" "0123456789:;<=>?"
  "@ABCDEFGHIJKLMNO" "PQRSTUVWXYZ[\\]^_" "\`abcdefghijklmno" "pqrstuvwxyz{|}~⌂"
  "ÇüéâäàåçêëèïîìÄÅ" "ÉæÆôöòûùÿÖÜ¢£¥₧ƒ" "áíóúñÑªº¿⌐¬½¼¡«»" "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
  "└┴┬├─┼╞╟╚╔╩╦╠═╬╧" "╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀" "αßΓπΣσµτΦΘΩδ∞φε∩" "≡±≥≤⌠⌡÷≈°∙·√ⁿ²■"$'\u00a0'
)
# Terminal colour numbers of PC colours 0-15 at each depth.
xterm256=(16 19 34 37 124 127 130 248 240 63 83 87 203 207 227 231)
ansi16=(0 4 2 6 1 5 3 7 8 12 10 14 9 13 11 15)

check_glyphs() {
  local screen i row
  mapfile -t screen < <(tt_screen)
  for i in "${!glyphs[@]}"; do
    row=${screen[i + 2]}
    [ "${row:0:16}" = "${glyphs[i]}" ] || fail "codes $((i * 16))-$((i * 16 + 15)) show as '${row:0:16}'"
  done
}

# Every foreground on every background, as "fg=F bg=B bold=X blink=0 reverse=Y" lines.
colour_cells() { tt_cells | awk '$1 >= 3 && $1 <= 10 && $2 >= 21 && $2 <= 36 { print $4, $5, $6, $7, $8 }'; }

# $1: a function printing the expected style of PC foreground $2 on background $3.
check_colours() {
  local want="" fg bg
  for bg in 0 1 2 3 4 5 6 7; do
    for fg in $(seq 0 15); do want+="$("$1" "$fg" "$bg")"$'\n'; done
  done
  [ "$(colour_cells)" = "${want%$'\n'}" ] ||
    fail "colours for $TERM_UNDER_TEST: $(diff <(colour_cells) <(printf %s "$want") | head -5)"
}
style_256() { echo "fg=${xterm256[$1]} bg=${xterm256[$2]} bold=0 blink=0 reverse=0"; }
style_16() { echo "fg=${ansi16[$1]} bg=${ansi16[$2]} bold=0 blink=0 reverse=0"; }
style_none() { echo "fg=d bg=d bold=$(($1 >= 8)) blink=0 reverse=$(($2 != 0))"; }
style_8() { echo "fg=${ansi16[$(($1 & 7))]} bg=${ansi16[$2]} bold=$(($1 >= 8)) blink=0 reverse=0"; }

start_probe() {
  TERM_UNDER_TEST=$1
  shift
  tt_run "$@" "$probe"
  tt_wait_for "TARNEX terminal probe"
  tt_wait_for "q: quit"
}

quit_probe() {
  tt_keys q
  status=$(tt_wait_exit 5)
  [ "$status" = 0 ] || fail "the probe ended with $status"
  tt_check_restored
}

tt_start 80 25

# 256 colours (the test server's tmux-256color): the VGA palette.
start_probe tmux-256color
check_glyphs
check_colours style_256
[ "$(tt_cell 12 21)" = "12 21 B fg=231 bg=16 bold=0 blink=1 reverse=0" ] || fail "blink: $(tt_cell 12 21)"

# One cell changes and changes back.
toggle_shows() { [ "$(tt_char 20 40)" = "$1" ]; }
toggle_shows A || fail "no A at row 20, column 40"
tt_keys c
tt_poll 5 toggle_shows B || fail "the cell did not change"
tt_keys c
tt_poll 5 toggle_shows A || fail "the cell did not change back"

# A program gets the normal screen, and afterwards every cell is back.
tt_keys r
tt_wait_for "probe program ran" 5
[ "$(tt display -p -t main '#{alternate_on}')" = 0 ] || fail "the program ran on the alternate screen"
tt_wait_gone "probe program ran" 5
[ "$(tt display -p -t main '#{alternate_on}')" = 1 ] || fail "not back on the alternate screen"
tt_wait_for "q: quit"
check_glyphs
check_colours style_256
quit_probe

# 8 colours (TERM=xterm, as the Linux console): bright foregrounds through bold.
start_probe xterm TERM=xterm
check_glyphs
check_colours style_8
[ "$(tt_cell 12 21)" = "12 21 B fg=7 bg=0 bold=1 blink=1 reverse=0" ] || fail "blink: $(tt_cell 12 21)"
quit_probe

# No colours at all (vt100): coloured backgrounds in reverse video, bright text in bold.
start_probe vt100 TERM=vt100
check_glyphs
check_colours style_none
quit_probe

# 16 colours, from a terminal description of our own.
if command -v tic >/dev/null 2>&1; then
  printf 'tarnex-test-16color|16 colours for the tests,\n\tcolors#16, pairs#256, use=xterm-256color,\n' \
    >"$TT_DIR/16color.src"
  tic -x -o "$TT_DIR/terminfo" "$TT_DIR/16color.src" 2>/dev/null || fail "tic failed"
  start_probe tarnex-test-16color TERMINFO="$TT_DIR/terminfo" TERM=tarnex-test-16color
  check_colours style_16
  quit_probe
fi

# Numbers read and written the same way in a locale whose decimal mark is a comma.
mkdir -p "$TT_DIR/locales"
localedef -i de_DE -f UTF-8 "$TT_DIR/locales/de_DE.UTF-8" >/dev/null 2>&1  # warnings give 1
if [ -f "$TT_DIR/locales/de_DE.UTF-8/LC_NUMERIC" ]; then
  start_probe tmux-256color LOCPATH="$TT_DIR/locales" LC_ALL= LANG=de_DE.UTF-8
  tt_screen_has "2.5 reads as 2.5" || fail "in a German locale: $(tt_screen | sed -n 23p)"
  check_glyphs
  quit_probe
else
  echo "no de_DE locale can be built here: locale check skipped"
fi

# Printing: a spooler that takes the job, and one that fails.
fake="$TT_DIR/bin"
mkdir -p "$fake"
printf '#!/bin/sh\nexit 0\n' >"$fake/lpstat"
printf '#!/bin/sh\ncat >"%s/printed"\n' "$TT_DIR" >"$fake/lp"
chmod +x "$fake/lp" "$fake/lpstat"
start_probe tmux-256color PATH="$fake:$PATH"
tt_keys p
tt_wait_for "print result: 0" 15
[ "$(cat "$TT_DIR/printed")" = "TARNEX probe line" ] || fail "the spooler got: $(cat "$TT_DIR/printed")"
quit_probe
printf '#!/bin/sh\ncat >/dev/null\nexit 3\n' >"$fake/lp"
start_probe tmux-256color PATH="$fake:$PATH"
tt_keys p
tt_wait_for "print result: 25" 15
quit_probe
echo "PASS"
