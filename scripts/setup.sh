#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need (only what is missing).
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git ca-certificates
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libgl1-mesa-dri libegl-mesa0
  libsqlite3-dev libpugixml-dev nlohmann-json3-dev libcurl4-openssl-dev zlib1g-dev
  default-jdk-headless
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core lame vorbis-tools
  xvfb xauth
  clang-14 libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if (( ${#missing[@]} == 0 )); then
  exit 0
fi

sudo=()
if (( EUID != 0 )); then sudo=(sudo); fi
echo "setup: installing ${missing[*]}"
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
