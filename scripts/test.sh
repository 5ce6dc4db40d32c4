#!/usr/bin/env bash
# Sets up, builds the normal, the address + undefined-behaviour (GCC, then clang) and the thread-sanitizer
# configurations, and runs every test in them. Each stage's time is printed at the end, also when
# one fails (the README's "Time budget" says what it should be).
set -euo pipefail
cd "$(dirname "$0")/.."

stage_names=()
stage_seconds=()
run_started=$SECONDS
print_stage_times() {
  local status=${1:-$?} i
  echo
  echo "test.sh: stage times (seconds)"
  for i in "${!stage_names[@]}"; do
    printf '  %-24s %6s\n' "${stage_names[$i]}" "${stage_seconds[$i]}"
  done
  printf '  %-24s %6s\n' total $((SECONDS - run_started))
  if ((status != 0)); then
    echo "test.sh: failed in stage '${current_stage:-}' (exit status $status)"
  fi
}
trap print_stage_times EXIT
# stage NAME COMMAND [ARGS...]: runs one step of the test command and keeps its time.
stage() {
  local name=$1 started=$SECONDS status=0
  shift
  current_stage=$name
  echo "test.sh: == $name"
  "$@" || status=$?
  stage_names+=("$name")
  stage_seconds+=($((SECONDS - started)))
  if ((status != 0)); then
    stage_names[-1]+=" (failed)"
    return "$status"
  fi
}

jobs=$(nproc)
# The disk is shared on CI machines: a full one fails every compile with "No space left on device".
# Say so first, with what a run needs, rather than leave it to be found in the compiler's errors.
free_kb=$(df -Pk . | awk 'NR == 2 { print $4 }')
if ((free_kb < 12 * 1024 * 1024)); then
  echo "test.sh: warning: $((free_kb / 1024)) MB free here; a run takes up to ~8 GB of build folders and 8 GB of compiler cache"
fi
# On CI a configuration's folder is removed once its tests have passed (the compiler cache keeps
# what a rebuild needs), so the run's peak on disk is about one sanitizer build over the normal one.
drop_on_ci() {
  if [[ ${CI:-} == true ]]; then rm -rf "$@"; fi
}
export SDL_AUDIODRIVER=dummy
asan_env=(env ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 LSAN_OPTIONS=print_suppressions=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1)

stage setup scripts/setup.sh test
# The include graph first: it needs no build.
stage layers scripts/check-layers.sh
# What the play command builds, warning-free, and a short run of it.
stage play-build scripts/build-play.sh -DPELKO_WERROR=ON
stage play-run build-play/pelko --headless --frames 120
# Benchmarks are built but not run here; the sanitizer builds skip them to save time.
stage build scripts/build.sh build -DPELKO_BUILD_JNI=ON
# clang-tidy needs only the normal build: it runs from here beside the later stages at the lowest
# priority, on the time their tests and links leave idle, and is waited for at the end (stage
# "tidy" is that wait).
# Its own process group (job control), so that a failing run can end all of it; not its own
# session, where the scheduler would give it a share of its own whatever its niceness.
set -m
nice -n 19 scripts/check-tidy.sh build >build/check-tidy.out 2>&1 &
tidy_pid=$!
set +m
tidy_started=$SECONDS
trap 'rc=$?; kill -- "-$tidy_pid" 2>/dev/null || true; print_stage_times "$rc"' EXIT
finish_tidy() {
  local status=0
  wait "$tidy_pid" || status=$?
  cat build/check-tidy.out
  echo "test.sh: clang-tidy ran beside the stages for $((SECONDS - tidy_started)) s"
  return "$status"
}

stage test ctest --test-dir build --output-on-failure -j "$jobs"

# A phone's 32-bit processor: the armhf cross build (no window, no JVM) and a representative part of
# its tests under qemu-user; `scripts/test-cross.sh armhf|arm64` without --quick runs them all.
stage armhf scripts/test-cross.sh armhf --quick
drop_on_ci build-armhf

stage asan-build scripts/build.sh build-asan -DPELKO_SANITIZE=address -DPELKO_BUILD_BENCH=OFF
stage asan-test "${asan_env[@]}" ctest --test-dir build-asan --output-on-failure -j "$jobs"
drop_on_ci build-asan

# The thread sanitizer runs the tests that cross threads, and builds only what they need.
stage tsan-build scripts/build.sh build-tsan -DPELKO_SANITIZE=thread -DPELKO_BUILD_BENCH=OFF --target threads_tests
stage tsan-test env TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build-tsan --output-on-failure -j "$jobs" -L threads
drop_on_ci build-tsan

# Clang's address + undefined-behaviour build adds float-to-int overflow and implicit
# conversions that drop bits, and builds the fuzz targets, whose smoke runs are tests here.
# The game's shared library is left to the GCC builds: clang links no sanitizer runtime into it.
stage clang-build env CC=clang-14 CXX=clang++-14 scripts/build.sh build-clang -DPELKO_SANITIZE=address \
  -DPELKO_BUILD_BENCH=OFF -DPELKO_FUZZ=ON -DPELKO_BUILD_SHARED=OFF
# The tests that open a window or SDL's display drivers are left to the GCC build above: under
# clang's leak checker Mesa's GL driver and SDL's D-Bus connection report allocations they make
# and keep, after their modules are unloaded, so they cannot be named.
window_tests='^(SdlWindowTest|DesktopWindow|DesktopOffer|DesktopNotificationBus)\.|^CaptureScreenTest\.AWindowIsCaptured|^Failure\.NoDisplay'
stage clang-test "${asan_env[@]}" ctest --test-dir build-clang --output-on-failure -j "$jobs" -LE long \
  -E "$window_tests"
stage tidy finish_tidy
# Last, so a formatting slip does not hide a failing test.
stage format scripts/check-format.sh
