#!/usr/bin/env bash
# The Debian packages as `make deb` builds them: both are built with CPack, lintian finds no
# errors in them, and unpacked into a private root (not installed) the programs there run on
# their own files: the version, the window program found beside tarnex, and the help of the
# main menu read from the unpacked help files, in an empty directory. The desktop entry and
# the AppStream metadata pass their validators.
#   package.sh BUILD_DIR SOURCE_DIR
. "$2/tests/tmux/driver.sh"
build=$(realpath "$1")

for tool in cpack dpkg-deb dpkg-shlibdeps lintian desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null 2>&1 ||
    { echo "$tool is not installed (Debian: cmake dpkg-dev lintian desktop-file-utils appstream): skipped"; exit 77; }
done

out=$TT_DIR/packages
root=$TT_DIR/root
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$TT_DIR/cpack.log" 2>&1 ||
  { cat "$TT_DIR/cpack.log"; fail "cpack failed"; }
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
arch=$(dpkg --print-architecture)
deb=$out/tarnex_${version}-1_${arch}.deb
window_deb=$out/tarnex-window_${version}-1_${arch}.deb
[ -f "$deb" ] || fail "no $(basename "$deb"): $(ls "$out")"
[ -f "$window_deb" ] || fail "no $(basename "$window_deb"): $(ls "$out")"

# The terminal program's package brings no window libraries; the window's depends on it.
depends=$(dpkg-deb -f "$deb" Depends)
case "$depends" in *libncursesw*) ;; *) fail "tarnex does not depend on ncurses: $depends" ;; esac
case "$depends" in *sdl*|*libx11*|*wayland*|*asound*) fail "tarnex depends on $depends" ;; esac
window_depends=$(dpkg-deb -f "$window_deb" Depends)
case "$window_depends" in
  "tarnex (= ${version}-1)"*libsdl2*) ;;
  *) fail "tarnex-window depends on '$window_depends'" ;;
esac

lintian --fail-on error "$deb" "$window_deb" >"$TT_DIR/lintian.log" 2>&1 ||
  { cat "$TT_DIR/lintian.log"; fail "lintian found errors"; }

mkdir -p "$root"
dpkg-deb -x "$deb" "$root" && dpkg-deb -x "$window_deb" "$root" || fail "cannot unpack"
for f in usr/share/tarnex/THELP32.qkh usr/share/tarnex/Tinfo.qkh usr/share/man/man1/tarnex.1.gz \
         usr/share/applications/tarnex.desktop usr/share/metainfo/io.github.tarnex.Tarnex.metainfo.xml \
         usr/share/icons/hicolor/scalable/apps/tarnex.svg usr/libexec/tarnex/tarnex-window; do
  [ -f "$root/$f" ] || fail "the packages lack /$f"
done
grep -qx 'Exec=tarnex --window' "$root/usr/share/applications/tarnex.desktop" ||
  fail "the desktop entry does not start tarnex --window"
# The desktop entry and the AppStream metadata as the desktop's own tools read them.
desktop-file-validate "$root/usr/share/applications/tarnex.desktop" ||
  fail "the desktop entry does not validate"
appstreamcli validate --no-net --explain \
  "$root/usr/share/metainfo/io.github.tarnex.Tarnex.metainfo.xml" >"$TT_DIR/appstream.log" 2>&1 ||
  { cat "$TT_DIR/appstream.log"; fail "the AppStream metadata does not validate"; }
tarnex=$root/usr/bin/tarnex
[ "$("$tarnex" --version)" = "tarnex $version" ] || fail "--version says '$("$tarnex" --version)'"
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
