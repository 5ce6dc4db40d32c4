#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy) over our sources in a build's compile_commands.json:
#   scripts/check-tidy.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
if [[ ! -f $build/compile_commands.json ]]; then
  echo "check-tidy: no $build/compile_commands.json; configure the build first (scripts/build.sh $build)"
  exit 1
fi
root=$(pwd)
# Our translation units only: not the generated or system ones.
mapfile -t files < <(git ls-files '*.cpp' | sed "s|^|$root/|")
run-clang-tidy-14 -quiet -p "$build" -j "$(nproc)" "${files[@]}" >"$build/clang-tidy.log" 2>&1 || {
  grep -E 'warning:|error:' "$build/clang-tidy.log" | sort -u
  echo "check-tidy: findings above (whole log in $build/clang-tidy.log)"
  exit 1
}
echo "check-tidy: clean"
