#!/usr/bin/env bash
# A student's first run, two commits side by side: for each, the seconds from `make run` in a
# fresh clone to the painted main menu (in a private tmux server of 80x25, the commits taken
# in turn, ROUNDS times), and what `make run` (and `make deb`, `make test`) would install on
# a fresh Debian 12, simulated by apt-get against an empty package status less what the base
# system (priority required and important) brings itself.
#   bench/first_run.sh BEFORE AFTER [ROUNDS]      (commits of this repository)
set -u
repo=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
before=$1
after=$2
rounds=${3:-2}
work=$(mktemp -d "${TMPDIR:-/tmp}/tarnex-first-run.XXXXXX")
socket=tarnex-first-run-$$
trap 'tmux -L "$socket" kill-server 2>/dev/null; rm -rf "$work"' EXIT

for round in $(seq "$rounds"); do
  for rev in "$before" "$after"; do
    clone=$work/$rev-$round
    git clone -q "$repo" "$clone" && git -C "$clone" checkout -q "$rev" || exit 1
    tmux -L "$socket" new-session -d -s run -x 80 -y 25 "cd '$clone' && make run; sleep 3600"
    start=$(date +%s.%N)
    until tmux -L "$socket" capture-pane -p -t run | grep -q "Menu: select by letter/number"; do
      sleep 0.2
    done
    end=$(date +%s.%N)
    printf '%s round %s: make run to the menu in %.1f s (load %s)\n' "$rev" "$round" \
      "$(echo "$end - $start" | bc)" "$(cut -d' ' -f1 /proc/loadavg)"
    tmux -L "$socket" kill-server
    sleep 1
    rm -rf "$clone"
  done
done

# The packages, from the Makefile of each commit.
mkdir -p "$work/archives/partial"
: >"$work/status"
simulate() {
  apt-get -o Dir::State::status="$work/status" -o Dir::Cache::archives="$work/archives" \
    -o Debug::NoLocking=1 --print-uris -qq -y install "$@" 2>&1 |
    awk -F"'" 'NF > 1 { n++; split($3, a, " "); bytes += a[2] } END { printf "%d %.0f\n", n, bytes }'
}
base=$(apt-cache dumpavail | awk 'BEGIN { RS = "" } /\nPriority: (required|important)\n/ { print $2 }')
# shellcheck disable=SC2086
read -r base_n base_bytes < <(simulate $base)
for rev in "$before" "$after"; do
  clone=$work/$rev-packages
  git clone -q "$repo" "$clone" && git -C "$clone" checkout -q "$rev" || exit 1
  if make -s -C "$clone" packages >"$work/sets" 2>/dev/null; then
    sets="build:build build+deb:build,deb all:build,deb,test,web"
  else  # one list for everything
    make -s -C "$clone" -p -n deps 2>/dev/null | sed -n 's/^DEB_PACKAGES := /all: /p' >"$work/sets"
    sets="all:all"
  fi
  for s in $sets; do
    name=${s%%:*}
    packages=$(for k in $(echo "${s#*:}" | tr ',' ' '); do sed -n "s/^$k: //p" "$work/sets"; done)
    # shellcheck disable=SC2086
    read -r n bytes < <(simulate $base $packages)
    printf '%s %s: %d packages, %d MB to download\n' "$rev" "$name" $((n - base_n)) \
      $(((bytes - base_bytes) / 1000000))
  done
done
