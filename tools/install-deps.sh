#!/usr/bin/env bash
# Installs the Debian packages Qel builds and tests with, when any is missing.
# As root it runs apt-get itself (one update, then one install); otherwise it
# prints the exact command to run and exits non-zero.
set -euo pipefail

PACKAGES=(
  # toolchain
  cmake ninja-build g++ clang pkg-config libclang-rt-14-dev clang-format
  # window, GPU drawing, text, sound
  libsdl2-dev libepoxy-dev libgl-dev libgl1-mesa-dri libsdl2-ttf-dev libfontconfig-dev fonts-dejavu-core
  libopenal-dev libsndfile1-dev
  # images, compression, hashing
  libpng-dev libwebp-dev libzstd-dev zlib1g-dev libxxhash-dev
  # crypto, network
  libssl-dev libsodium-dev libboost1.81-dev libenet-dev
  # records
  nlohmann-json3-dev
  # tests and benchmarks; a virtual X server for the screenshot tests
  googletest libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth libfuzzer-14-dev
)

missing=()
for pkg in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done

if [[ ${#missing[@]} -eq 0 ]]; then
  exit 0
fi

if [[ $(id -u) -ne 0 ]]; then
  echo "Qel needs these packages: ${missing[*]}" >&2
  echo "Run: sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
