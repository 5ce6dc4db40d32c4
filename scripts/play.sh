#!/usr/bin/env bash
# Sets up, builds and plays: scripts/play.sh [pelko options...]
# Only what playing needs: no tests, benchmarks or JNI library (and so no JDK), and only the
# pelko program (with its asset pack). Its build folder is build-play, apart from the test
# command's configurations.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh play
cmake -S . -B build-play -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPELKO_BUILD_TESTS=OFF -DPELKO_BUILD_BENCH=OFF -DPELKO_BUILD_JNI=OFF >/dev/null
cmake --build build-play -j "$(nproc)" --target pelko
exec ./build-play/pelko "$@"
