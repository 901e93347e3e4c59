#!/bin/sh
# Runs a libFuzzer target for a while on a working corpus seeded from the given files.
# usage: run_fuzzer.sh FUZZER SECONDS CORPUS_DIR [SEED_FILE...]
set -eu
fuzzer=$1; seconds=$2; corpus=$3; shift 3
mkdir -p "$corpus" "$corpus.findings"
for seed in "$@"; do
  [ -f "$seed" ] && cp "$seed" "$corpus/seed-$(basename "$seed")"
done
exec "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$corpus.findings/" "$corpus"
