# 32-bit ARM, hard float (a phone's armeabi-v7a): 32-bit pointers, long and time_t.
#   cmake -B build-armhf --toolchain cmake/toolchains/armhf.cmake ...  (scripts/test-cross.sh armhf)
set(PELKO_CROSS_TRIPLET arm-linux-gnueabihf)
set(PELKO_CROSS_PROCESSOR armv7l)
set(PELKO_CROSS_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/cross-debian.cmake)
# GCC notes that passing some structs changed in GCC 7.1; nothing here links code that old.
set(CMAKE_CXX_FLAGS_INIT -Wno-psabi)
