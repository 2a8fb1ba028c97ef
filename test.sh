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

# The window tests (CTest label "window") get a private Xvfb on a free display number, with its
# screen kept as a file for screenshots; it goes when this script ends. Without Xvfb they skip.
xvfb_pid=""
trap '[ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true' EXIT
unset DISPLAY
if command -v Xvfb >/dev/null 2>&1; then
  xvfb_dir="$PWD/build/test/xvfb"
  mkdir -p "$xvfb_dir"
  rm -f "$xvfb_dir/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -fbdir "$xvfb_dir" \
    3>"$xvfb_dir/display" 2>"$xvfb_dir/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do
    grep -q '^[0-9][0-9]*$' "$xvfb_dir/display" 2>/dev/null && break
    sleep 0.1
  done
  if grep -q '^[0-9][0-9]*$' "$xvfb_dir/display" 2>/dev/null; then
    export DISPLAY=":$(head -n1 "$xvfb_dir/display")"
    export ORVALE_XVFB_FBDIR="$xvfb_dir"
  else
    echo "Xvfb did not start (see $xvfb_dir/xvfb.log): window tests skipped"
  fi
fi
ctest --test-dir build/test --output-on-failure -j"$jobs"

# Fuzzing needs clang's libFuzzer; it gets a build folder of its own.
if command -v clang++ >/dev/null 2>&1; then
  CC=clang CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVALE_FUZZ=ON >/dev/null
  cmake --build build/fuzz -j"$jobs" --target fuzzers
  build/fuzz/fuzz/make_seeds build/fuzz/corpus
  seconds=${ORVALE_FUZZ_SECONDS:-5}
  # One fuzzer per core at a time; a failing one shows the end of its log and fails the run.
  fuzz_one() {
    local fuzzer=$1 name
    name=$(basename "$fuzzer")
    mkdir -p "build/fuzz/corpus/$name" "build/fuzz/findings/$name"
    echo "fuzzing $name for ${seconds}s"
    "$fuzzer" -max_total_time="$seconds" -rss_limit_mb=2048 -artifact_prefix="build/fuzz/findings/$name/" \
      "build/fuzz/corpus/$name" 2>"build/fuzz/findings/$name.log" ||
      { tail -n 40 "build/fuzz/findings/$name.log"; echo "$name failed"; return 1; }
  }
  export -f fuzz_one
  export seconds
  printf '%s\0' build/fuzz/fuzz/*_fuzz | xargs -0 -n1 -P"$jobs" bash -c 'fuzz_one "$0"'
else
  echo "clang++ not found: fuzzers skipped"
fi
echo "all tests passed"
