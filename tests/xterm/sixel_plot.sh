#!/usr/bin/env bash
# The demonstration plot as sixel images in a real xterm (-ti vt340 draws sixel), driven
# as a user would: the picture keeps the screen's shape, stays clear of the bottom row and
# shows the plot's pixels where they belong; a cursor step moves the marker; Esc brings the
# text screen back with no picture left over.
# Usage: sixel_plot.sh PATH/TO/tarnex-plot-demo [XTERM OPTIONS...]
. "${0%/*}/driver.sh"
demo=$(realpath "$1")

xt_start "$demo" -ti vt340 "${@:2}"  # more xterm options may follow the program

# Screen pixel (sx, sy) of the 640x480 screen in the shot, once the picture's box (w, h,
# x, y) is known. A smaller picture's pixel i covers screen pixels i*640/w up to
# (i+1)*640/w; a bigger one's shows the pixel under its centre.
along() {
  if [ "$2" -lt "$3" ]; then echo $((($1 + 1) * $2 / $3 - ((($1 + 1) * $2) % $3 == 0 ? 1 : 0)))
  else echo $(((2 * $1 + 1) * $2 / (2 * $3))); fi
}
at() { xt_pixel $((x + $(along "$1" "$w" 640))) $((y + $(along "$2" "$h" 480))); }
white() { [ "$(at "$1" "$2")" = "255,255,255" ]; }
green() {
  local r g b
  IFS=, read -r r g b < <(at "$1" "$2")
  [ "$r" -lt 20 ] && [ "$g" -ge 150 ] && [ "$g" -le 175 ] && [ "$b" -lt 20 ]
}
expect_white() { white "$1" "$2" || fail "screen pixel $1,$2 is $(at "$1" "$2"), not white ($3)"; }
expect_green() { green "$1" "$2" || fail "screen pixel $1,$2 is $(at "$1" "$2"), not dark green ($3)"; }
plot_shown() {
  read -r w h x y < <(xt_box)
  [ "$w" -gt 200 ] && white 320 410
}
no_green() {
  [ "$(convert "$XT_SHOT" -fill black -fuzz 20% +opaque 'rgb(0,163,0)' \
    -format '%[fx:int(mean*1000000)]' info:)" = 0 ]
}

# The questions drop keys typed ahead of them: each answer waits for its question.
text_shown() {
  read -r w h x y < <(xt_box)
  [ "$w" -gt 100 ]
}
shot_sum() { md5sum <"$XT_SHOT"; }
changed() { [ "$(shot_sum)" != "$1" ]; }
xt_wait 15 "the question about the true origin" text_shown
sleep 0.3
xt_shot
first=$(shot_sum)
xt_keys y
xt_wait 10 "the question about the aspect ratio" changed "$first"
sleep 0.3
xt_keys n
xt_wait 15 "the plot" plot_shown
read -r win_w win_h < <(xt_window)
# Square pixels: 4:3 to within a pixel or two.
[ $((w * 3 - h * 4)) -ge -8 ] && [ $((w * 3 - h * 4)) -le 8 ] || fail "picture ${w}x${h} is not 4:3"
cell_h=$((win_h / 25))
[ $((y + h)) -le $((win_h - cell_h)) ] ||
  fail "picture reaches the bottom row: ${h} from ${y}, window ${win_h}"
[ "$y" -le 4 ] || fail "picture starts at ${y}: the screen scrolled or it is misplaced"
expect_white 320 410 "top of the readout panel"
expect_white 320 479 "bottom of the readout panel"
expect_green 320 440 "inside the readout panel"
expect_white 330 217 "curve y = 50 - x at point 320"
expect_green 200 100 "plot background"
expect_white 37 382 "upper triangle of the marker at point 16"
expect_green 49 382 "right of the marker"
box="$w $h $x $y"

xt_keys Right Right Right
xt_wait 10 "the marker at point 28" white 49 382
expect_green 37 382 "where the marker was"
expect_white 330 217 "curve y = 50 - x"
read -r w h x y < <(xt_box)
[ "$w $h $x $y" = "$box" ] || fail "picture moved: $w $h $x $y, not $box"

xt_keys Escape
xt_wait 10 "the text screen without the picture" no_green
read -r tw th tx ty < <(xt_box)
# Only the closing line of text is left: one row high.
[ "$th" -le $((cell_h + 2)) ] || fail "after Esc something ${tw}x${th} is still shown at ${tx},${ty}"
xt_keys space
for i in $(seq 30); do kill -0 "$XT_XTERM" 2>/dev/null || break; sleep 0.1; done
kill -0 "$XT_XTERM" 2>/dev/null && fail "the demo did not end on a key"
echo "sixel plot ${w}x${h} at ${x},${y} in a ${win_w}x${win_h} xterm: ok"
