# Shared part of the Debian cross configurations (armhf.cmake, arm64.cmake set PELKO_CROSS_TRIPLET,
# PELKO_CROSS_PROCESSOR and PELKO_CROSS_QEMU first). The target's libraries are Debian's multiarch
# packages (libsqlite3-dev:armhf, ...) in /usr/lib/TRIPLET and /usr/include/TRIPLET; the tests run
# under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${PELKO_CROSS_PROCESSOR})
set(CMAKE_LIBRARY_ARCHITECTURE ${PELKO_CROSS_TRIPLET})
set(CMAKE_C_COMPILER ${PELKO_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${PELKO_CROSS_TRIPLET}-g++)

# Multiarch keeps the target's files under the host's root: search it for libraries, headers and
# packages, but take programs (javac, lame, ...) from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${PELKO_CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
# pkg-config's cross wrapper reads the target's .pc files only.
set(PKG_CONFIG_EXECUTABLE ${PELKO_CROSS_TRIPLET}-pkg-config CACHE FILEPATH "pkg-config for the target")

# The programs run on the target's own C library, libc6:ARCH at its multiarch place (what the -dev
# packages above link against, as on a device): "-L /" looks the loader up there. The cross
# toolchain's copy in /usr/TRIPLET (libc6-ARCH-cross, an older build) crashes (armhf) or hangs
# (arm64) at the first thread a program starts under Debian 12's qemu-user.
find_program(PELKO_CROSS_QEMU_PATH ${PELKO_CROSS_QEMU} REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${PELKO_CROSS_QEMU_PATH} -L /)
