#!/usr/bin/env bash
# The Debian packages as `make deb` builds them from debian/: dpkg-buildpackage builds them
# twice, each in a directory of its own, and the two are byte for byte the same; lintian
# --pedantic finds no warning or error that is not overridden with a reason; hardening-check
# passes on both programs; and unpacked into a private root (not installed) the programs
# there run on their own files: the version, the window program found beside tarnex, and the
# help of the main menu read from the unpacked help files, in an empty directory. The desktop
# entry and the AppStream metadata pass their validators.
#   package.sh SOURCE_DIR [JOBS]
. "$1/tests/tmux/driver.sh"
src=$(realpath "$1")
jobs=${2:-4}

for tool in dpkg-buildpackage dh dpkg-parsechangelog lintian hardening-check readelf \
            desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null 2>&1 ||
    { echo "$tool is not installed (Debian: dpkg-dev debhelper lintian devscripts binutils desktop-file-utils appstream): skipped"; exit 77; }
done

version=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)
arch=$(dpkg --print-architecture)

# Two builds at once, without the tests (the suite runs them anyway).
for run in a b; do
  bash "$src/packaging/build_deb.sh" "$src" "$TT_DIR/$run" "$jobs" nocheck \
    >"$TT_DIR/$run.log" 2>&1 &
  eval "pid_$run=$!"
done
for run in a b; do
  eval "wait \$pid_$run" || { tail -n 60 "$TT_DIR/$run.log"; fail "dpkg-buildpackage failed"; }
done
out=$TT_DIR/a
debs=(tarnex tarnex-window tarnex-dbgsym tarnex-window-dbgsym)
for p in "${debs[@]}"; do
  f=${p}_${version}_${arch}.deb
  [ -f "$out/$f" ] || fail "no $f: $(ls "$out")"
  cmp "$out/$f" "$TT_DIR/b/$f" || fail "two builds of $f differ"
done
[ "$(cd "$out" && ls ./*.deb | wc -l)" = ${#debs[@]} ] || fail "other packages: $(ls "$out")"
deb=$out/tarnex_${version}_${arch}.deb
window_deb=$out/tarnex-window_${version}_${arch}.deb

# Every override says why, in a comment above it.
for f in "$src"/debian/*lintian-overrides; do
  awk '/^#/ { why = 1; next } /^[[:space:]]*$/ { next }
       { if (!why) { print FILENAME ": " $0; bad = 1 } why = 0 } END { exit bad }' "$f" ||
    fail "a lintian override without its reason"
done
lintian --pedantic --fail-on error,warning "$out/tarnex_${version}_${arch}.changes" \
  >"$TT_DIR/lintian.log" 2>&1 || { cat "$TT_DIR/lintian.log"; fail "lintian found warnings or errors"; }

# The terminal program's package brings no window libraries; the window's depends on it.
depends=$(dpkg-deb -f "$deb" Depends)
case "$depends" in *libncursesw*) ;; *) fail "tarnex does not depend on ncurses: $depends" ;; esac
case "$depends" in *sdl*|*libx11*|*wayland*|*asound*) fail "tarnex depends on $depends" ;; esac
window_depends=$(dpkg-deb -f "$window_deb" Depends)
case "$window_depends" in
  "tarnex (= ${version})"*libsdl2*) ;;
  *) fail "tarnex-window depends on '$window_depends'" ;;
esac
dpkg-deb -c "$out/tarnex-dbgsym_${version}_${arch}.deb" | grep -q '/usr/lib/debug/.build-id/.*\.debug$' ||
  fail "tarnex-dbgsym holds no debug symbols"

root=$TT_DIR/root
mkdir -p "$root"
dpkg-deb -x "$deb" "$root" && dpkg-deb -x "$window_deb" "$root" || fail "cannot unpack"
for f in usr/share/tarnex/THELP32.qkh usr/share/tarnex/Tinfo.qkh usr/share/man/man1/tarnex.1.gz \
         usr/share/applications/tarnex.desktop usr/share/metainfo/io.github.tarnex.Tarnex.metainfo.xml \
         usr/share/icons/hicolor/scalable/apps/tarnex.svg usr/libexec/tarnex/tarnex-window \
         usr/share/doc/tarnex/README.md usr/share/doc/tarnex/docs/tutorial.md \
         usr/share/doc/tarnex/docs/tutorial/1-parallel.png usr/share/doc/tarnex/copyright; do
  [ -f "$root/$f" ] || fail "the packages lack /$f"
done
tarnex=$root/usr/bin/tarnex
window=$root/usr/libexec/tarnex/tarnex-window

# Built hardened (control-flow protection aside: Debian 12's C start-up files are not
# marked for it, so no program linked there is) and without the compiler's notes.
hardening-check --nocfprotection "$tarnex" "$window" >"$TT_DIR/hardening.log" 2>&1 ||
  { cat "$TT_DIR/hardening.log"; fail "hardening-check failed"; }
for program in "$tarnex" "$window"; do
  readelf -S "$program" | grep -q '\.comment' && fail "$(basename "$program") keeps a .comment section"
done

# The documents are written for the installed program: the tutorial and the README up to
# its part for developers say tarnex, not build/tarnex.
doc=$root/usr/share/doc/tarnex
sed '/^## For developers/,$d' "$doc/README.md" | cat - "$doc/docs/tutorial.md" |
  grep -nE 'build/tarnex(-window)?([^-_.[:alnum:]]|$)' && fail "the installed documents name build/tarnex"
# The glyphs' licence in full, for the files the copyright file names.
grep -q '^Files: .*tests/golden/font_cp437.png' "$doc/copyright" &&
  grep -q '^ PERMISSION & CONDITIONS$' "$doc/copyright" ||
  fail "the copyright file lacks the glyph pictures or the full OFL text"

grep -qx 'Exec=tarnex --window' "$root/usr/share/applications/tarnex.desktop" ||
  fail "the desktop entry does not start tarnex --window"
# The desktop entry and the AppStream metadata as the desktop's own tools read them.
desktop-file-validate "$root/usr/share/applications/tarnex.desktop" ||
  fail "the desktop entry does not validate"
appstreamcli validate --no-net --explain \
  "$root/usr/share/metainfo/io.github.tarnex.Tarnex.metainfo.xml" >"$TT_DIR/appstream.log" 2>&1 ||
  { cat "$TT_DIR/appstream.log"; fail "the AppStream metadata does not validate"; }
[ "$("$tarnex" --version)" = "tarnex ${version%-*}" ] || fail "--version says '$("$tarnex" --version)'"
# Without a display the unpacked window program itself answers (not "not installed").
message=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$tarnex" --window 2>&1)
case "$message" in *"no desktop display"*) ;; *) fail "--window: $message" ;; esac

# A short session in an empty directory: the main menu, its Help, back, and Quit.
tt_start 80 25
tt_run SHELL=/bin/bash "$tarnex"
tt_wait_for "Menu: select by letter/number combination or cursor keys"
tt_keys 2
tt_poll 10 tt_screen_has "═ Help ═" || fail "no help"
tt_screen_lacks "Unable to read help file" || fail "the help file was not found"
[ -n "$(tt_row 4 | tr -d '│ ')" ] || fail "the help topic is empty"
tt_keys Escape
tt_wait_gone "═ Help ═"
tt_wait_for "Menu: select by letter/number combination or cursor keys"
tt_leave_tarnex
echo "packages $(basename "$deb") and $(basename "$window_deb"): ok"
