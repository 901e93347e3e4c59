#!/usr/bin/env bash
# run_session.sh TARNEX_SCRIPT SCRIPT: runs SCRIPT in a fresh directory and compares what it
# printed with SCRIPT's .expected file. TARNEX_UPDATE=1 rewrites the expected file instead.
set -euo pipefail
runner=$(realpath "$1")
script=$(realpath "$2")
expected=${script%.script}.expected
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && "$runner" "$script") >"$work/actual.out"
if [[ "${TARNEX_UPDATE:-}" == 1 ]]; then
  cp "$work/actual.out" "$expected"
  exit 0
fi
if ! diff -u "$expected" "$work/actual.out"; then
  echo "session output differs from $expected" >&2
  exit 1
fi
