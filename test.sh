#!/usr/bin/env bash
# Installs what is missing, builds the test configuration (Debug, AddressSanitizer and
# UndefinedBehaviorSanitizer, warnings as errors), runs every test, then runs each fuzzer briefly.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh

jobs=$(nproc)
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DORVALE_SANITIZE=ON -DORVALE_WERROR=ON -DORVALE_BENCH=OFF
cmake --build build/test -j"$jobs"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build/test --output-on-failure -j"$jobs"

# Fuzzing needs clang's libFuzzer; it gets a build folder of its own.
if command -v clang++ >/dev/null 2>&1; then
  CC=clang CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVALE_FUZZ=ON >/dev/null
  cmake --build build/fuzz -j"$jobs" --target fuzzers
  build/fuzz/fuzz/make_seeds build/fuzz/corpus
  seconds=${ORVALE_FUZZ_SECONDS:-10}
  for fuzzer in build/fuzz/fuzz/*_fuzz; do
    name=$(basename "$fuzzer")
    mkdir -p "build/fuzz/corpus/$name" "build/fuzz/findings/$name"
    echo "fuzzing $name for ${seconds}s"
    "$fuzzer" -max_total_time="$seconds" -rss_limit_mb=2048 -artifact_prefix="build/fuzz/findings/$name/" \
      "build/fuzz/corpus/$name" 2>"build/fuzz/findings/$name.log" ||
      { tail -n 40 "build/fuzz/findings/$name.log"; exit 1; }
  done
else
  echo "clang++ not found: fuzzers skipped"
fi
echo "all tests passed"
