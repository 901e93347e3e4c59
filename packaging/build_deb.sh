#!/usr/bin/env bash
# The Debian packages from the source package in debian/, built by dpkg-buildpackage in a copy
# of the sources of their own (the checkout and its build/ stay as they are). The .deb files
# (tarnex, tarnex-window and their -dbgsym packages) and the .buildinfo and .changes go to
# OUT_DIR. "check" runs the tests there too; "nocheck" builds without them.
#   build_deb.sh SOURCE_DIR OUT_DIR JOBS check|nocheck
set -euo pipefail
src=$(realpath "$1")
mkdir -p "$2"
out=$(realpath "$2")
jobs=$3
mode=$4
work=$(mktemp -d "${TMPDIR:-/tmp}/tarnex-deb.XXXXXX")
trap 'rm -rf "$work"' EXIT
tree=$work/tarnex
mkdir "$tree"

# The checkout's files as they are now, edits and new files included; without git every file
# but the build trees.
if git -C "$src" rev-parse --git-dir >/dev/null 2>&1; then
  (cd "$src" && git ls-files -z --cached --others --exclude-standard |
    tar --null -T - --ignore-failed-read -cf - 2>/dev/null) | tar -xf - -C "$tree"
else
  tar -C "$src" --exclude='./build*' --exclude=./.git -cf - . | tar -xf - -C "$tree"
fi

options="parallel=$jobs"
profiles=()
if [ "$mode" = nocheck ]; then
  options="nocheck $options"
  profiles=(--build-profiles=nocheck)
fi
(cd "$tree" && DEB_BUILD_OPTIONS="$options" dpkg-buildpackage -us -uc -b "${profiles[@]}")
shopt -s nullglob
built=("$work"/*.deb "$work"/*.buildinfo "$work"/*.changes)
[ ${#built[@]} -gt 0 ] || { echo "dpkg-buildpackage made no packages" >&2; exit 1; }
mv -f "${built[@]}" "$out"/
for f in "${built[@]}"; do echo "$out/$(basename "$f")"; done
