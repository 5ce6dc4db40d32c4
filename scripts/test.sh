#!/usr/bin/env bash
# Sets up, builds the normal, the address + undefined-behaviour and the thread-sanitizer
# configurations, and runs every test in them.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

jobs=$(nproc)
export SDL_AUDIODRIVER=dummy
# The include graph first: it needs no build.
scripts/check-layers.sh
# Benchmarks are built but not run here; the sanitizer builds skip them to save time.
scripts/build.sh build
ctest --test-dir build --output-on-failure -j "$jobs"
scripts/check-tidy.sh build

scripts/build.sh build-asan -DPELKO_SANITIZE=address -DPELKO_BUILD_BENCH=OFF
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

# The thread sanitizer runs the tests that cross threads.
scripts/build.sh build-tsan -DPELKO_SANITIZE=thread -DPELKO_BUILD_BENCH=OFF
TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build-tsan --output-on-failure -j "$jobs" -L threads

# Last, so a formatting slip does not hide a failing test.
scripts/check-format.sh
