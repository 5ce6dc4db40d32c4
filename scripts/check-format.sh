#!/usr/bin/env bash
# Fails when a C++ file of ours differs from what .clang-format makes of it:
#   scripts/check-format.sh          check
#   scripts/check-format.sh --fix    format the files in place
set -euo pipefail
cd "$(dirname "$0")/.."
clang_format=${CLANG_FORMAT:-clang-format-14}
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [[ ${1:-} == --fix ]]; then
  exec "$clang_format" -i "${files[@]}"
fi
bad=0
for f in "${files[@]}"; do
  if ! "$clang_format" "$f" | cmp -s - "$f"; then
    echo "check-format: $f"
    bad=$((bad + 1))
  fi
done
if ((bad > 0)); then
  echo "check-format: $bad file(s) above differ from .clang-format; run scripts/check-format.sh --fix"
  exit 1
fi
echo "check-format: ${#files[@]} files as .clang-format has them"
