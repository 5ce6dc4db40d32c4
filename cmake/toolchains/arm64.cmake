# 64-bit ARM (a phone's arm64-v8a).
#   cmake -B build-arm64 --toolchain cmake/toolchains/arm64.cmake ...  (scripts/test-cross.sh arm64)
set(PELKO_CROSS_TRIPLET aarch64-linux-gnu)
set(PELKO_CROSS_PROCESSOR aarch64)
set(PELKO_CROSS_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/cross-debian.cmake)
