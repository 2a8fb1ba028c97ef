#!/usr/bin/env bash
# Installs what is missing, builds orvale and starts it on the bundled demo game.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh

cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVALE_TESTS=OFF -DORVALE_BENCH=OFF
cmake --build build/release -j"$(nproc)"

# orvale reads settings.txt from its working directory; the run folder holds one that points at
# the demo game (keep your own settings.txt there to change anything).
run_dir=build/run
mkdir -p "$run_dir"
if [ ! -f "$run_dir/settings.txt" ]; then
  printf 'GAME_DIR "%s"\nRENDERER 1\n' "$(pwd)/build/release/demo" > "$run_dir/settings.txt"
fi
cd "$run_dir"
exec ../release/orvale
