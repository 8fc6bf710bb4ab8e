#!/usr/bin/env bash
# Builds the store loader fuzz target with clang's libFuzzer and runs it.
# Usage: fuzz/run.sh [seconds]   (default 600)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
out=build-fuzz
mkdir -p "$out/corpus"
clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -I. \
  store/RecordStore.cpp store/StoreFile.cpp store/StoreStatistics.cpp \
  fuzz/store_loader_fuzz.cpp -o "$out/store_loader_fuzz"
# Seed: one group "A" with one record, and the same as version 1.
printf 'User-UserInfo\x02\x01\x00\x00\x00\x01\x00\x00\x00A\x01\x00\x00\x00\x01\x00\x00\x00\x01\x00\x00\x00\x01\x00\x00\x00\x00\x00\x80\x3f\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00' > "$out/corpus/example"
printf 'User-UserInfo\x01\x01\x00\x00\x00\x01\x00\x00\x00A\x01\x00\x00\x00\x01\x00\x00\x00\x01\x00\x00\x00\x01\x00\x00\x00\x00\x00\x80\x3f\x00\x00\x00\x00\x00\x00\x00\x00' > "$out/corpus/example-v1"
"$out/store_loader_fuzz" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 \
  -artifact_prefix="$out/" "$out/corpus"
