#!/usr/bin/env bash
# Installs the Debian packages that are missing: scripts/setup.sh [play|test|cross-armhf|cross-arm64]
#   play: what building and playing the game needs;
#   test (the default): that and what the tests, benchmarks and JNI library need;
#   cross-armhf, cross-arm64: what play needs (the native build makes the asset pack) and the
#     cross build for that processor (scripts/test-cross.sh): Debian's cross toolchain, the
#     target's libraries as multiarch packages, qemu-user to run the tests.
set -euo pipefail
set_name=${1:-test}

play_packages=(
  build-essential cmake ninja-build pkg-config
  # The compiler cache every build goes through (cmake/Ccache.cmake).
  ccache
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  # An install without recommends drops the software OpenGL silently.
  libgl1-mesa-dri libegl-mesa0
  libsqlite3-dev libpugixml-dev nlohmann-json3-dev libcurl4-openssl-dev zlib1g-dev libpng-dev libdeflate-dev
  # The asset pack: its fonts, drawing, mp3 and ogg encoders.
  fonts-dejavu-core fonts-noto-cjk libcairo2-dev libpango1.0-dev lame vorbis-tools
  # Desktop notifications for the push preference.
  libnotify-dev
  # Core X fonts: SDL's native message box (the desktop's quit question) draws with them.
  xfonts-base
)
test_packages=(
  git ca-certificates
  # The JNI library and the JVM tests; the library draws with OpenGL ES 2, which the JVM tests
  # get from Mesa through EGL (surfaceless pbuffer, llvmpipe).
  default-jdk-headless libgles-dev libegl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # What the tests' servers need: the feed's HTTP(S) server and its certificate.
  python3 openssl
  # The save fault scenarios inject errors into the system calls themselves.
  strace
  # The desktop notification test: a session bus of its own and a notification server on it.
  dbus-daemon python3-dbus python3-gi
  # The balance simulator's plots; its sweeps' tasks on a Dask cluster and their grid files.
  gnuplot-nox python3-distributed python3-yaml
  # Real windows in tests: the X server, keys typed into it, the screen read back.
  xvfb xauth xdotool x11-apps x11-utils netpbm
  # The clang configuration (sanitizers, libFuzzer).
  clang-14 libclang-rt-14-dev
  # The formatter and the linter the test command runs.
  clang-format-14 clang-tidy-14
)

# The cross build's target libraries (ARCH appended): the engine's, the null backend's text
# (SDL_ttf), SDL_image to read pictures in tests, GoogleTest, the C library the emulator runs, and
# libfaketime for the 32-bit clock test. No SDL_mixer: the window's sound is left out (its armhf
# package also conflicts with the installed JACK libraries).
cross_target_packages=(
  libc6 libstdc++6 libsqlite3-dev libpugixml-dev zlib1g-dev libcurl4-openssl-dev libpng-dev libdeflate-dev
  libsdl2-ttf-dev libsdl2-image-dev libgtest-dev libgmock-dev libfaketime
  # The phone's renderer in the JNI library: OpenGL ES 2 and EGL.
  libgles-dev libegl-dev
  # The headless pelko's desktop notifications: only the headers, the library is opened when used.
  libnotify-dev
)

sudo=()
if (( EUID != 0 )); then sudo=(sudo); fi

case $set_name in
  play) packages=("${play_packages[@]}") ;;
  test) packages=("${play_packages[@]}" "${test_packages[@]}") ;;
  cross-armhf | cross-arm64)
    arch=${set_name#cross-}
    # jni.h comes from the host's JDK: it holds nothing of the processor.
    packages=("${play_packages[@]}" git ca-certificates default-jdk-headless qemu-user "crossbuild-essential-$arch")
    for p in "${cross_target_packages[@]}"; do packages+=("$p:$arch"); done
    if ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
      echo "setup: adding the $arch architecture"
      "${sudo[@]}" dpkg --add-architecture "$arch"
    fi
    ;;
  *) echo "setup: usage: scripts/setup.sh [play|test|cross-armhf|cross-arm64]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if (( ${#missing[@]} == 0 )); then
  exit 0
fi

echo "setup: installing ${missing[*]}"
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
