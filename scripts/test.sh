#!/usr/bin/env bash
# Sets up, builds the normal, the address + undefined-behaviour (GCC, then clang) and the thread-sanitizer
# configurations, and runs every test in them.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh test

jobs=$(nproc)
export SDL_AUDIODRIVER=dummy
# The include graph first: it needs no build.
scripts/check-layers.sh
# What the play command builds, warning-free, and a short run of it.
scripts/build-play.sh -DPELKO_WERROR=ON
build-play/pelko --headless --frames 120
# Benchmarks are built but not run here; the sanitizer builds skip them to save time.
scripts/build.sh build -DPELKO_BUILD_JNI=ON
ctest --test-dir build --output-on-failure -j "$jobs"
scripts/check-tidy.sh build

# A phone's 32-bit processor: the armhf cross build (no window, no JVM) and a representative part of
# its tests under qemu-user; `scripts/test-cross.sh armhf|arm64` without --quick runs them all.
scripts/test-cross.sh armhf --quick

scripts/build.sh build-asan -DPELKO_SANITIZE=address -DPELKO_BUILD_BENCH=OFF
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

# The thread sanitizer runs the tests that cross threads.
scripts/build.sh build-tsan -DPELKO_SANITIZE=thread -DPELKO_BUILD_BENCH=OFF
TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build-tsan --output-on-failure -j "$jobs" -L threads

# Clang's address + undefined-behaviour build adds float-to-int overflow and implicit
# conversions that drop bits, and builds the fuzz targets, whose smoke runs are tests here.
# The game's shared library is left to the GCC builds: clang links no sanitizer runtime into it.
CC=clang-14 CXX=clang++-14 scripts/build.sh build-clang -DPELKO_SANITIZE=address -DPELKO_BUILD_BENCH=OFF -DPELKO_FUZZ=ON \
  -DPELKO_BUILD_SHARED=OFF
# The tests that open a window or SDL's display drivers are left to the GCC build above: under
# clang's leak checker Mesa's GL driver and SDL's D-Bus connection report allocations they make
# and keep, after their modules are unloaded, so they cannot be named.
window_tests='^(SdlWindowTest|DesktopWindow|DesktopOffer|DesktopNotificationBus)\.|^CaptureScreenTest\.AWindowIsCaptured|^Failure\.NoDisplay'
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-clang --output-on-failure -j "$jobs" -LE long -E "$window_tests"
# Last, so a formatting slip does not hide a failing test.
scripts/check-format.sh
