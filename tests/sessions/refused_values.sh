#!/usr/bin/env bash
# refused_values.sh TARNEX_SCRIPT: values a key script may not hold are refused with a message
# naming their line (exit status 2), never with a crash or an endless run.
set -uo pipefail
runner=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failed=0

# Each case: the bad line (on line 3 of its script) and a word the message must contain.
while IFS='|' read -r line word; do
  printf '# a script\nkeys x\n%s\n' "$line" >case.script
  out=$(timeout 20 "$runner" case.script 2>&1 >/dev/null)
  status=$?
  if [ "$status" != 2 ] || [[ "$out" != *"line 3: "*"$word"* ]]; then
    echo "FAIL: '$line' gave status $status and '$out'"
    failed=1
  fi
done <<'CASES'
idle 1e999|idle
idle -1|idle
idle nan|idle
idle inf|idle
idle 1000001|idle
idle 5s|idle
idle |idle
clock -2147483648-1-1 0:0:0|clock
clock 99999999999-1-1 0:0:0|clock
clock 2026-13-01 10:00:00|clock
clock 2026-02-29 10:00:00|clock
clock 2026-12-22 24:00:00|clock
clock 2026-12-22 10:00|clock
CASES

# The largest idle at the main menu ends: its cost follows what the program does, not
# the length of the wait.
printf 'idle 1000000\nscreen\n' >long.script
if ! timeout 60 "$runner" long.script >long.out 2>&1 || ! grep -q "(keys ran out)" long.out; then
  echo "FAIL: idle 1000000 did not run to its end"
  failed=1
fi
exit $failed
