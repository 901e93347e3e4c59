#!/usr/bin/env bash
# script_bounds.sh TARNEX_SCRIPT: a key script's line ends and bounds. LF, CR LF and CR alone
# end lines alike; a line, a script or a number of keys past the stated bounds is refused
# with a short message naming its line, in bounded memory; what a message quotes is cut and
# its control bytes escaped.
set -uo pipefail
runner=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# The same script with each kind of line end gives the same output, its markers on lines of
# their own.
printf 'say one\nkeys x\nsay two\n' >lf.script
printf 'say one\r\nkeys x\r\nsay two\r\n' >crlf.script
printf 'say one\rkeys x\rsay two\r' >cr.script
"$runner" lf.script >lf.out 2>&1 || fail "the LF script did not run"
grep -qx two lf.out || fail "no line 'two' in: $(cat -v lf.out)"
for kind in crlf cr; do
  "$runner" $kind.script >$kind.out 2>&1 || fail "the $kind script did not run"
  cmp -s lf.out $kind.out || fail "$kind line ends gave: $(head -c 200 $kind.out | cat -v)"
done

# Refused, with status 2, a message naming the line, at most 300 bytes, and the peak of
# memory (kilobytes) under 100 MB.
refused() {  # SCRIPT LINE WORDS
  python3 -c 'import resource, subprocess, sys
status = subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=open("err", "wb")).returncode
open("peak", "w").write(str(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss))
sys.exit(status)' "$runner" "$1"
  status=$?
  message=$(head -c 1000 err)
  if [ "$status" != 2 ] || [[ "$message" != *"line $2: "*"$3"* ]]; then
    fail "$1 gave status $status and '$(printf %s "$message" | head -c 300 | cat -v)'"
  fi
  [ "$(wc -c <err)" -le 300 ] || fail "$1: a message of $(wc -c <err) bytes"
  [ "$(tail -n1 peak)" -lt 102400 ] || fail "$1 took $(tail -n1 peak) kB"
}

{ echo 'say a'; printf 'keys '; head -c 2000000 /dev/zero | tr '\0' 1; echo; } >long_line.script
refused long_line.script 2 "longer than 1048576 bytes"

keys1000=$(printf '1%.0s' $(seq 1000))
for i in $(seq 1001); do echo "keys $keys1000"; done >many_keys.script
refused many_keys.script 1001 "more than 1000000 keys"

head -c 17000000 /dev/zero | tr '\0' '\n' >long.script
refused long.script 16777217 "longer than 16777216 bytes"

# An unknown directive of 50 KB with NUL and 0xFF bytes: cut, and no control byte left.
{ printf 'keys x\n\0\377'; head -c 50000 /dev/zero | tr '\0' A; printf ' rest\n'; } >bytes.script
refused bytes.script 2 "unknown directive '\\x00\\xFFAAA"
if LC_ALL=C grep -q '[^[:print:]]' <(tr -d '\n' <err); then
  fail "control bytes in the message: $(head -c 300 err | cat -v)"
fi
exit $failed
