#!/usr/bin/env bash
# `make install` and `make uninstall` on the build under test (built already, so both are
# run without building): the programs installed stripped, with their help files, manual page
# and desktop files and nothing Debian's packages add; the installed tarnex runs and finds
# the window program; DESTDIR puts the tree below it; uninstall removes every file install
# put there and the program's own directories, and nothing else.
#   install.sh SOURCE_DIR BUILD_DIR
set -u
src=$(realpath "$1")
build=$(realpath "$2")
dir=$(mktemp -d "${TMPDIR:-/tmp}/tarnex-install.XXXXXX")
trap 'rm -rf "$dir"' EXIT
unset MAKEFLAGS MFLAGS MAKELEVEL
fail() { echo "FAIL: $*"; exit 1; }
# The Makefile's own steps, taking the build and its configuration as done.
step() { make -s -C "$src" BUILD="$build" -o build -o "$build/.configured" "$@"; }

prefix=$dir/prefix
mkdir -p "$prefix/bin" && echo keep >"$prefix/bin/other"
step install PREFIX="$prefix" >"$dir/install.log" 2>&1 || fail "make install: $(cat "$dir/install.log")"
for f in bin/tarnex libexec/tarnex/tarnex-window share/tarnex/THELP32.qkh share/tarnex/Tinfo.qkh \
         share/man/man1/tarnex.1.gz share/applications/tarnex.desktop \
         share/icons/hicolor/scalable/apps/tarnex.svg share/metainfo/io.github.tarnex.Tarnex.metainfo.xml; do
  [ -f "$prefix/$f" ] || fail "make install did not install $f"
done
[ ! -e "$prefix/share/doc" ] || fail "make install installed $(cd "$prefix" && find share/doc -type f)"
for program in bin/tarnex libexec/tarnex/tarnex-window; do
  readelf -S "$prefix/$program" | grep -q -e '\.debug_' -e '\.symtab' && fail "$program is not stripped"
done
[ "$("$prefix/bin/tarnex" --version)" = "$("$build/tarnex" --version)" ] || fail "the installed tarnex does not run"
message=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$prefix/bin/tarnex" --window 2>&1)
case "$message" in *"no desktop display"*) ;; *) fail "the installed tarnex --window: $message" ;; esac

step uninstall PREFIX="$prefix" >"$dir/uninstall.log" 2>&1 || fail "make uninstall: $(cat "$dir/uninstall.log")"
left=$(cd "$prefix" && find . ! -type d ! -path ./bin/other; find . -type d -name tarnex)
[ -z "$left" ] || fail "make uninstall left $left"
[ -f "$prefix/bin/other" ] || fail "make uninstall removed a file it had not installed"

# Below DESTDIR, the prefix as given.
step install PREFIX=/opt/tarnex DESTDIR="$dir/stage" >"$dir/install.log" 2>&1 ||
  fail "make install DESTDIR: $(cat "$dir/install.log")"
[ -x "$dir/stage/opt/tarnex/bin/tarnex" ] || fail "DESTDIR: no $dir/stage/opt/tarnex/bin/tarnex"
step uninstall PREFIX=/opt/tarnex DESTDIR="$dir/stage" >/dev/null 2>&1 || fail "make uninstall DESTDIR"
[ -z "$(find "$dir/stage" ! -type d)" ] || fail "uninstall DESTDIR left $(find "$dir/stage" ! -type d)"
echo "install and uninstall: ok"
