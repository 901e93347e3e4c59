#!/usr/bin/env bash
# Removes what `make install` put under PREFIX (below DESTDIR, when set): the list of files is
# that of the same install into a scratch directory, so it is always the install's own. Of
# the directories only the program's own (named tarnex) go, and only when empty.
#   uninstall.sh BUILD_DIR PREFIX
set -euo pipefail
build=$1
prefix=$2
stage=$(mktemp -d "${TMPDIR:-/tmp}/tarnex-uninstall.XXXXXX")
trap 'rm -rf "$stage"' EXIT
DESTDIR=$stage cmake --install "$build" --prefix "$prefix" >/dev/null
target=${DESTDIR:-}$prefix
cd "$stage$prefix"
find . ! -type d | sort | while IFS= read -r f; do
  f=${f#./}
  if [ -e "$target/$f" ] || [ -L "$target/$f" ]; then rm -f "$target/$f" && echo "Removed: $target/$f"; fi
done
find . -depth -type d -name tarnex | while IFS= read -r d; do
  rmdir "$target/${d#./}" 2>/dev/null || true
done
