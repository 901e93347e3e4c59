#!/usr/bin/env bash
# The Makefile's package sets, against a faked package query (dpkg-query, id and apt-get
# stand-ins on PATH): on a machine with only the build packages, `make run`, `build`,
# `install` and `deb` install nothing more, while `make test` would install the test
# packages; without root a missing test tool leaves the build going, a missing build package
# stops it with the apt-get line to run. debian/control's Build-Depends name the same build
# packages, and its test-only ones are test packages; the README lists both sets.
#   packages.sh SOURCE_DIR
set -u
src=$(realpath "$1")
dir=$(mktemp -d "${TMPDIR:-/tmp}/tarnex-packages.XXXXXX")
trap 'rm -rf "$dir"' EXIT
unset MAKEFLAGS MFLAGS MAKELEVEL
fail() { echo "FAIL: $*"; exit 1; }

set_of() { make -s -C "$src" packages | sed -n "s/^$1: //p" | tr ' ' '\n' | sed '/^$/d' | sort -u; }
set_of build >"$dir/build"
set_of deb >"$dir/deb"
set_of test >"$dir/test"
set_of web >"$dir/web"
[ -s "$dir/build" ] && [ -s "$dir/test" ] || fail "make packages lists no build or test packages"

mkdir "$dir/bin"
cat >"$dir/bin/dpkg-query" <<'EOF'
#!/bin/sh
for p; do :; done
grep -qx -- "$p" "$FAKE_INSTALLED" || exit 1
echo "install ok installed"
EOF
cat >"$dir/bin/id" <<'EOF'
#!/bin/sh
echo "$FAKE_UID"
EOF
cat >"$dir/bin/apt-get" <<'EOF'
#!/bin/sh
echo "$*" >>"$FAKE_APT_LOG"
EOF
chmod +x "$dir/bin"/*
fake() { env PATH="$dir/bin:$PATH" FAKE_APT_LOG="$dir/apt.log" "$@"; }
installed() { cat "$@" | sort -u >"$dir/installed"; export FAKE_INSTALLED=$dir/installed; }
fresh=$dir/fresh-build

# As root with the build packages (and dpkg-buildpackage's) there: nothing to install.
installed "$dir/build" "$dir/deb"
export FAKE_UID=0
rm -f "$dir/apt.log"
fake make -s -C "$src" BUILD="$fresh" deps deps-deb >"$dir/deps.log" 2>&1 || fail "make deps: $(cat "$dir/deps.log")"
[ ! -e "$dir/apt.log" ] || fail "make deps installed: $(cat "$dir/apt.log")"
# The test step would install every test package, and only those.
fake make -s -C "$src" BUILD="$fresh" deps-test >"$dir/deps-test.log" 2>&1 ||
  fail "make deps-test: $(cat "$dir/deps-test.log")"
grep '^install' "$dir/apt.log" | tr ' ' '\n' | grep -v '^-' | sed 1d | sort -u >"$dir/asked"
diff "$dir/test" "$dir/asked" >/dev/null || fail "make deps-test installs $(cat "$dir/asked")"

# What run, build, install and deb do does not change with the test and web sets (so they
# never reach them), while what test does changes.
steps_of() { fake make -n -C "$src" BUILD="$fresh" "$@" 2>&1; }
for target in run build install deb; do
  [ "$(steps_of $target)" = "$(steps_of $target TEST_PACKAGES=none WEB_PACKAGES=none)" ] ||
    fail "make $target reaches the test or web packages"
done
[ "$(steps_of test)" != "$(steps_of test TEST_PACKAGES=none)" ] ||
  fail "make test does not reach the test packages (the check above proves nothing)"

# Without root: a missing test tool is reported and the build goes on; a missing build
# package ends it with the line to run.
export FAKE_UID=1000
rm -f "$dir/apt.log"
fake make -s -C "$src" BUILD="$fresh" deps-test >"$dir/user-test.log" 2>&1 ||
  fail "a missing test tool stopped make: $(cat "$dir/user-test.log")"
first=$(head -n 1 "$dir/test")
grep -q "sudo apt-get install -y.* $first" "$dir/user-test.log" ||
  fail "the missing test packages were not named: $(cat "$dir/user-test.log")"
grep -v -x libpng-dev "$dir/build" >"$dir/installed"
fake make -s -C "$src" BUILD="$fresh" deps >"$dir/user-build.log" 2>&1 &&
  fail "make went on without libpng-dev"
grep -q "sudo apt-get install -y libpng-dev$" "$dir/user-build.log" ||
  fail "the missing build package was not named: $(cat "$dir/user-build.log")"
[ ! -e "$dir/apt.log" ] || fail "apt-get ran without root: $(cat "$dir/apt.log")"
[ ! -e "$fresh" ] || fail "the fake runs configured $fresh"

# debian/control: Build-Depends are the build packages (less those every Debian build has,
# g++ and make, and with debhelper); the test-only ones are test packages.
perl -0ne 'print $1 if /^Build-Depends:\s*(.*?)\n(?=\S)/ms' "$src/debian/control" |
  tr ',' '\n' | sed 's/^[[:space:]]*//; s/[[:space:]]*$//; /^$/d' >"$dir/build-depends"
grep -v '<!nocheck>' "$dir/build-depends" | sed 's/ .*//' | grep -vx debhelper-compat |
  cat - <(printf 'g++\nmake\n') | sort -u >"$dir/control-build"
diff -u "$dir/build" "$dir/control-build" || fail "Build-Depends are not the build packages"
grep '<!nocheck>' "$dir/build-depends" | sed 's/ .*//' | sort -u >"$dir/control-test"
[ -s "$dir/control-test" ] || fail "no test-only Build-Depends"
comm -23 "$dir/control-test" "$dir/test" | grep . && fail "test-only Build-Depends that are no test packages"
# The README names every package of the build, test and web sets.
for p in $(cat "$dir/build" "$dir/test" "$dir/web"); do
  grep -qw -- "$p" "$src/README.md" || fail "README.md does not list the package $p (see make packages)"
done
echo "package sets: ok"
