#!/usr/bin/env bash
# The linter cache (scripts/tidy_cache.py) on a small tree of its own: a clean unit is not linted
# again, and a finding planted in a header it includes, or a changed configuration, is.
#   tidy_cache_test.sh PATH/TO/tidy_cache.py
set -euo pipefail
driver=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
src=$work/src
mkdir -p "$src/inc"
cat >"$src/.clang-tidy" <<'CFG'
Checks: '-*,bugprone-integer-division'
WarningsAsErrors: '*'
HeaderFilterRegex: '.*/inc/'
CFG
cat >"$src/inc/half.h" <<'H'
#pragma once
inline double half(double x) {
    return x / 2;
}
H
cp "$src/inc/half.h" "$work/half.h.clean"
printf '#include "inc/half.h"\nint main() { return static_cast<int>(half(3)); }\n' >"$src/a.cpp"
printf 'int other() { return 1; }\n' >"$src/b.cpp"
cat >"$src/compile_commands.json" <<JSON
[{"directory": "$src", "file": "a.cpp", "arguments": ["clang++-14", "-I$src", "-c", "a.cpp", "-o", "a.o"]},
 {"directory": "$src", "file": "b.cpp", "arguments": ["clang++-14", "-I$src", "-c", "b.cpp", "-o", "b.o"]}]
JSON

fail() { echo "tidy_cache_test: $*" >&2; echo "--- last output:" >&2; cat "$work/out" >&2; exit 1; }
# run EXPECTED_STATUS: the driver over both units with the test's cache
run() {
  local status=0
  python3 "$driver" --build "$src" --root "$src" --cache "$work/cache" --jobs 2 "$src/a.cpp" "$src/b.cpp" \
    >"$work/out" 2>&1 || status=$?
  [[ $status == "$1" ]] || fail "exit status $status, expected $1"
}
expect() { grep -q -- "$1" "$work/out" || fail "no '$1' in the output"; }

run 0; expect "2 units, 0 clean from the cache, 2 linted, 0 with findings (0 not in this build)"
run 0; expect "2 units, 2 clean from the cache, 0 linted"
# An integer division where a double is wanted, in the header only.
sed -i 's|return x / 2;|return static_cast<int>(x) / 2;|' "$src/inc/half.h"
run 1; expect "1 clean from the cache, 1 linted, 1 with findings"; expect "inc/half.h:3:.*bugprone-integer-division"
# A finding is never kept: the next run reports it again.
run 1; expect "inc/half.h:3:.*bugprone-integer-division"
# A NOLINT is a change to the verdict's input, so it is linted again and found clean.
sed -i 's|return static_cast<int>(x) / 2;|return static_cast<int>(x) / 2;  // NOLINT|' "$src/inc/half.h"
run 0; expect "1 clean from the cache, 1 linted, 0 with findings"
cp "$work/half.h.clean" "$src/inc/half.h"
run 0; expect "2 clean from the cache"
# Another configuration lints everything again.
echo "# changed" >>"$src/.clang-tidy"
run 0; expect "0 clean from the cache, 2 linted"
echo "tidy_cache_test: passed"
