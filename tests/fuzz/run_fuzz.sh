#!/usr/bin/env bash
# Runs one libFuzzer target on its seeds: run_fuzz.sh TARGET smoke|long RUNS ARTIFACTS [DIR PATTERN]...
# smoke: RUNS inputs; long: RUNS inputs or 10 minutes, whichever comes first. An input that takes
# over 10 s is a hang and fails the run, as a crash does; either is kept in ARTIFACTS.
set -euo pipefail
target=$1 mode=$2 runs=$3 artifacts=$4
shift 4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus" "$work/seeds" "$artifacts"
while (( $# >= 2 )); do
  if [[ -d $1 ]]; then
    # Not `find | head`: head leaving early would fail the pipeline (and the run) on a big folder.
    mapfile -t found < <(find "$1" -type f -name "$2" -size -64k | sort)
    for f in "${found[@]:0:200}"; do
      cp "$f" "$work/seeds/$(echo "$f" | md5sum | cut -c1-16)"
    done
  fi
  shift 2
done
# A smoke run is the same inputs every time (a fixed seed), so the test command's verdict is the
# tree's and not the draw's; the long runs explore with a new seed each time.
time_limit=120
seed=(-seed=1)
if [[ $mode == long ]]; then time_limit=600; seed=(); fi
start=$(date +%s)
set +e
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1} \
UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
  "$target" "${seed[@]}" -runs="$runs" -max_total_time="$time_limit" -timeout=10 -max_len=4096 \
  -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$artifacts/$(basename "$target")-" \
  "$work/corpus" "$work/seeds" >"$work/log" 2>&1
rc=$?
set -e
grep -E '^(stat::|#[0-9]+ +DONE|==[0-9]+==|SUMMARY|.*ERROR:|.*Timeout|.*deadly)' "$work/log" | tail -n 40 || true
echo "fuzz: $(basename "$target") $mode: exit $rc after $(( $(date +%s) - start )) s"
exit $rc
