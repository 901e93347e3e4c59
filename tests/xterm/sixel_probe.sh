#!/usr/bin/env bash
# The graphics screen as sixel images in a real xterm (-ti vt340 draws sixel): the picture
# keeps the screen's shape, stays clear of the bottom row, shows the probe's pixels where
# they belong, and a marker step redraws only what moved.
# Usage: sixel_probe.sh PATH/TO/tarnex-graphics-probe
. "${0%/*}/driver.sh"
probe=$(realpath "$1")

xt_start "$probe" -ti vt340
sleep 2
xt_shot
read -r w h x y < <(xt_box)
read -r win_w win_h < <(xt_window)
[ "$w" -gt 200 ] || fail "no picture: bounding box ${w}x${h}+${x}+${y}"
# Square pixels: 4:3 to within a pixel or two.
[ $((w * 3 - h * 4)) -ge -8 ] && [ $((w * 3 - h * 4)) -le 8 ] || fail "picture ${w}x${h} is not 4:3"
cell_h=$((win_h / 25))
[ $((y + h)) -le $((win_h - cell_h)) ] || fail "picture reaches the bottom row: ${h} from ${y}, window ${win_h}"
[ "$y" -le 4 ] || fail "picture starts at ${y}: the screen scrolled or it is misplaced"

# A screen pixel (sx, sy) of the 640x480 screen, in the shot.
at() { xt_pixel $((x + $1 * w / 640)) $((y + $2 * h / 480)); }
is_white() { [ "$(at "$1" "$2")" = "255,255,255" ] || fail "screen pixel $1,$2 is $(at "$1" "$2"), not white"; }
is_green() {
  local c
  IFS=, read -r r g b < <(at "$1" "$2")
  [ "$r" -lt 20 ] && [ "$g" -ge 150 ] && [ "$g" -le 175 ] && [ "$b" -lt 20 ] ||
    fail "screen pixel $1,$2 is $r,$g,$b, not the dark green of colour 0"
}
is_white 40 40     # the filled square
is_green 200 120   # background
is_white 160 215   # the marker
is_green 240 400

xt_keys Right Right
sleep 1
xt_shot
is_white 176 215   # the marker, 16 pixels on
is_green 157 215   # where it was
is_white 40 40
read -r w2 h2 x2 y2 < <(xt_box)
[ "$w2 $h2 $x2 $y2" = "$w $h $x $y" ] || fail "picture moved: ${w2}x${h2}+${x2}+${y2}"

xt_keys q
sleep 0.5
kill -0 "$XT_XTERM" 2>/dev/null && fail "the probe did not end on q"
echo "sixel picture ${w}x${h} at ${x},${y} in a ${win_w}x${win_h} xterm: ok"
