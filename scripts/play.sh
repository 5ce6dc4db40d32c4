#!/usr/bin/env bash
# Sets up, builds and plays: scripts/play.sh [pelko options...]
# Only what playing needs: no tests, benchmarks or JNI library (and so no JDK), and only the
# pelko program (with its asset pack). Its build folder is build-play, apart from the test
# command's configurations.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh play
scripts/build-play.sh
exec ./build-play/pelko "$@"
