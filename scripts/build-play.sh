#!/usr/bin/env bash
# Builds what playing needs into build-play: the pelko program and its asset pack, without tests,
# benchmarks or the JNI library (and so without a JDK). Used by play.sh, and by the test command
# (with -DPELKO_WERROR=ON) so that this configuration cannot break unseen.
# scripts/build-play.sh [extra cmake options...]
set -euo pipefail
cd "$(dirname "$0")/.."
# Position-independent as in the test command's normal build (which also makes the game's shared
# library), so that the compiler cache serves the objects they share to both.
cmake -S . -B build-play -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_POSITION_INDEPENDENT_CODE=ON \
  -DPELKO_BUILD_TESTS=OFF -DPELKO_BUILD_BENCH=OFF -DPELKO_BUILD_JNI=OFF -DPELKO_WERROR=OFF "$@" >/dev/null
cmake --build build-play -j "$(nproc)" --target pelko
