#!/usr/bin/env bash
# Sets up, builds and plays: scripts/play.sh [pelko options...]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh build
exec ./build/pelko "$@"
