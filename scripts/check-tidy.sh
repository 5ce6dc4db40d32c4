#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy) over our sources in a build's compile_commands.json:
#   scripts/check-tidy.sh [BUILD_DIR]   (default: build)
# Units found clean before, with the same source, headers, flags, configuration and tool, are
# not linted again (scripts/tidy_cache.py; its cache is $PELKO_TIDY_CACHE, by default
# ${XDG_CACHE_HOME:-~/.cache}/pelko-tidy).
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
python3 scripts/tidy_cache.py --build "$build" --root "$root" --jobs "$(nproc)" "${files[@]}" \
  >"$build/clang-tidy.log" 2>&1 || {
  grep -E 'warning:|error:' "$build/clang-tidy.log" | sort -u
  head -1 "$build/clang-tidy.log"
  echo "check-tidy: findings above (whole log in $build/clang-tidy.log)"
  exit 1
}
head -1 "$build/clang-tidy.log"
echo "check-tidy: clean"
