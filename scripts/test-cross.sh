#!/usr/bin/env bash
# Builds what a phone runs for another processor and runs its tests under qemu-user:
#   scripts/test-cross.sh armhf|arm64 [--quick]
# armhf is 32-bit ARM (a phone's armeabi-v7a: 32-bit pointers, long and time_t), arm64 a phone's
# arm64-v8a. The build is build-ARCH (cmake/toolchains/ARCH.cmake); the asset pack comes from the
# native build (build/ when it has one, otherwise build-assets/, which builds only the generator).
# --quick builds and runs a representative part (the test command's armhf stage); without it every
# test that needs neither a window nor a JVM runs.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() { echo "usage: scripts/test-cross.sh armhf|arm64 [--quick]" >&2; exit 2; }
(( $# >= 1 && $# <= 2 )) || usage
arch=$1
case $arch in armhf | arm64) ;; *) usage ;; esac
quick=0
if (( $# == 2 )); then
  [[ $2 == --quick ]] || usage
  quick=1
fi

scripts/setup.sh "cross-$arch"

jobs=${PELKO_JOBS:-$(nproc)}
# Compiles go through the project's ccache launcher (cmake/Ccache.cmake), as the native builds do.
export SDL_AUDIODRIVER=dummy
start=$SECONDS

# The asset pack is made on the host: the generator draws with cairo and encodes with lame and
# oggenc, and what it writes holds nothing of the processor.
if [[ -f build/CMakeCache.txt ]]; then
  pack_build=build
else
  pack_build=build-assets
  cmake -S . -B "$pack_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELKO_WERROR=ON \
    -DPELKO_BUILD_TESTS=OFF -DPELKO_BUILD_BENCH=OFF -DPELKO_BUILD_JNI=OFF >/dev/null
fi
cmake --build "$pack_build" -j "$jobs" --target assets_button_font >/dev/null
echo "test-cross: asset pack from $pack_build/assets ($((SECONDS - start)) s)"

dir=build-$arch
# Optimised as a phone's build is; line tables are all a failure under the emulator needs, and
# cost a quarter less compile time than full debug information.
cmake -S . -B "$dir" -G Ninja --toolchain "cmake/toolchains/$arch.cmake" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
  -DPELKO_WERROR=ON -DPELKO_BUILD_JNI=ON -DPELKO_BUILD_BENCH=OFF -DPELKO_ASSET_PACK="$PWD/$pack_build/assets" \
  >/dev/null

# The quick part: the store on the failing file system, the state and its saturating counters, the
# clock's edges from 1970 past 2038 to the game's limit (and the system clock past 2038 on armhf),
# the offer's cooldown across 2^31 s, the handle table, the host bridge and the activity driver,
# the house's scenarios and the simulator's scripted days. The JNI library is built to show it links.
quick_targets=(engine_core_tests engine_host_tests engine_store_tests state_tests activity_driver_tests scenario_tests sim_tests
  pelko_shared)
quick_tests='^(SettingsStoreTest\.|PowerLoss\.|StoredCount\.|ClockEdge\.|SystemClock\.|clock_past_2038$|Offer\.TheCooldown|HandleTableTest\.|HostBridgeTest\.|ActivityDriverTest\.|HouseScenario\.|sim\.SimRun\.)'

build_start=$SECONDS
if (( quick )); then
  cmake --build "$dir" -j "$jobs" --target "${quick_targets[@]}"
else
  cmake --build "$dir" -j "$jobs"
fi
echo "test-cross: $arch built in $((SECONDS - build_start)) s"

test_start=$SECONDS
select=()
if (( quick )); then select=(-R "$quick_tests"); fi
# Under emulation a test runs several times slower than natively: a timeout to match.
ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 900 --no-tests=error "${select[@]}"
echo "test-cross: $arch tests ran under qemu-user in $((SECONDS - test_start)) s (all: $((SECONDS - start)) s)"
