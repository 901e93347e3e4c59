#!/usr/bin/env bash
# The Makefile's configure step heals itself: a configure that failed (here: a font that is
# not there) or was interrupted (the build system half written) leaves a cache behind, and
# the next make configures again from a fresh cache instead of failing from then on; a tree
# configured by an older checkout is configured again.
#   self_heal.sh SOURCE_DIR
set -u
src=$(realpath "$1")
dir=$(mktemp -d "${TMPDIR:-/tmp}/tarnex-make.XXXXXX")
trap 'rm -rf "$dir"' EXIT
unset MAKEFLAGS MFLAGS MAKELEVEL
fail() { echo "FAIL: $*"; exit 1; }
quick="-DTARNEX_TESTS=OFF -DTARNEX_BENCH=OFF"
b=$dir/build

make -s -j4 -C "$src" BUILD="$b" CMAKE_ARGS="$quick -DTARNEX_FONT=$dir/no-such-font.pcf.gz" \
  configure >"$dir/first.log" 2>&1 && fail "a configure without its font succeeded"
grep -q "not found" "$dir/first.log" || fail "the first configure failed otherwise: $(cat "$dir/first.log")"
[ -f "$b/CMakeCache.txt" ] || fail "the failed configure left no cache (nothing to heal)"
[ ! -e "$b/.configured" ] || fail "a failed configure is marked done"

make -s -j4 -C "$src" BUILD="$b" CMAKE_ARGS="$quick" configure >"$dir/second.log" 2>&1 ||
  fail "the next make did not heal: $(cat "$dir/second.log")"
[ -f "$b/Makefile" ] && [ -f "$b/.configured" ] || fail "no build system after the second make"
grep -q "^TARNEX_FONT:FILEPATH=$dir" "$b/CMakeCache.txt" && fail "the bad font stayed in the cache"

# Interrupted: the stamp never written, the cache and build system half there.
rm -f "$b/.configured"
echo "garbage" >"$b/CMakeCache.txt"
make -s -j4 -C "$src" BUILD="$b" CMAKE_ARGS="$quick" configure >"$dir/third.log" 2>&1 ||
  fail "an interrupted configure did not heal: $(cat "$dir/third.log")"
[ -f "$b/.configured" ] && grep -q "^CMAKE_BUILD_TYPE:STRING=RelWithDebInfo" "$b/CMakeCache.txt" ||
  fail "no fresh configuration after the interrupted one"

# Configured: make does not configure again.
make -s -C "$src" BUILD="$b" CMAKE_ARGS="$quick" configure >"$dir/fourth.log" 2>&1
grep -q "Configuring done" "$dir/fourth.log" && fail "a configured tree was configured again"
# Configured by an older checkout: the build system lacks a target that make now asks for and
# the stamp is older than CMakeLists.txt. make configures again and the target is there.
sed -i '/^programs:/,/^$/d' "$b/Makefile"
grep -q "^programs:" "$b/Makefile" && fail "the old tree still has the target"
touch -d '2000-01-01' "$b/.configured"
make -s -C "$src" BUILD="$b" CMAKE_ARGS="$quick" configure >"$dir/fifth.log" 2>&1 ||
  fail "a tree of an older checkout was not configured again: $(cat "$dir/fifth.log")"
grep -q "^programs:" "$b/Makefile" || fail "configuring again did not bring the target back"
[ "$b/.configured" -nt "$src/CMakeLists.txt" ] || fail "the stamp was not renewed"
echo "configure self-heal: ok"
