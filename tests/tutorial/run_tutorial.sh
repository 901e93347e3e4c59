#!/usr/bin/env bash
# run_tutorial.sh TARNEX_SCRIPT SCRIPT TUTORIAL: runs the key script of one problem of the
# tutorial (N_name.script is problem N) and checks the tutorial against it:
# - the key blocks of the problem (```keys) are the script's keys lines, in order;
# - every inline code span of the problem that holds a digit is on a screen the script shows;
# - every picture the script writes is byte for byte the one beside the tutorial, and every
#   picture the problem shows is one the script writes.
# TARNEX_UPDATE=1 copies the pictures beside the tutorial instead of comparing them.
set -euo pipefail
runner=$(realpath "$1")
script=$(realpath "$2")
tutorial=$(realpath "$3")
pictures=${tutorial%.md}
n=$(basename "$script"); n=${n%%_*}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

# The problem's section: from its "## N." heading to the next "## " heading.
perl -ne 'BEGIN { $n = shift } $in = /^## \Q$n\E\. / if /^## /; print if $in' "$n" "$tutorial" \
  >"$work/section.md"
[ -s "$work/section.md" ] || { echo "FAIL: no section '## $n.' in $tutorial" >&2; exit 1; }

(cd "$work" && "$runner" "$script") >"$work/screens.out"

sed -n 's/^keys //p' "$script" >"$work/script.keys"
perl -ne 'if (/^```/) { $in = /^```keys\s*$/ ? 1 : 0; next } print if $in' "$work/section.md" \
  >"$work/tutorial.keys"
[ -s "$work/script.keys" ] || fail "$script types no keys"
diff -u "$work/script.keys" "$work/tutorial.keys" >&2 ||
  fail "the keys of problem $n in the tutorial are not those of $(basename "$script")"

# Inline code spans outside fenced blocks; those with a digit are quoted screen texts.
perl -ne 'if (/^```/) { $in = !$in; next } next if $in; while (/`([^`]*)`/g) { my $q = $1; print "$q\n" if $q =~ /\d/ }' \
  "$work/section.md" >"$work/quoted"
[ -s "$work/quoted" ] || fail "problem $n quotes no number"
while IFS= read -r q; do
  grep -qF -- "$q" "$work/screens.out" || fail "problem $n quotes '$q', which no screen shows"
done <"$work/quoted"

written=$(cd "$work" && ls -- *.png 2>/dev/null || true)
[ -n "$written" ] || fail "$(basename "$script") writes no picture"
for png in $written; do
  if [[ "${TARNEX_UPDATE:-}" == 1 ]]; then
    mkdir -p "$pictures" && cp "$work/$png" "$pictures/$png"
  elif ! cmp -s "$work/$png" "$pictures/$png"; then
    fail "$png differs from $pictures/$png (make docs writes it anew)"
  fi
done
dir=$(basename "$pictures")
for shown in $(perl -ne "print \"\$1\\n\" while /\\]\\(\Q$dir\E\\/([^)]+\\.png)\\)/g" "$work/section.md"); do
  grep -qxF -- "$shown" <<<"$written" || fail "problem $n shows $dir/$shown, which the script does not write"
done
[ "$status" = 0 ] && echo "PASS: problem $n"
exit "$status"
