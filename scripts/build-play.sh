#!/usr/bin/env bash
# Builds what playing needs into build-play: the pelko program and its asset pack, without tests,
# benchmarks or the JNI library (and so without a JDK). Used by play.sh, and by the test command
# (with -DPELKO_WERROR=ON) so that this configuration cannot break unseen.
# scripts/build-play.sh [extra cmake options...]
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-play -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPELKO_BUILD_TESTS=OFF -DPELKO_BUILD_BENCH=OFF -DPELKO_BUILD_JNI=OFF -DPELKO_WERROR=OFF "$@" >/dev/null
cmake --build build-play -j "$(nproc)" --target pelko
