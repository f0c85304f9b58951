#!/usr/bin/env bash
# Qel's one entry point for building.
#   ./build.sh            install what is missing, configure and build (release)
#   ./build.sh test       ... and run every test (also the cross-compiler determinism check)
#   ./build.sh dev        build and test with AddressSanitizer and UBSan (Debug)
#   ./build.sh bench      build and run the benchmarks
set -euo pipefail
cd "$(dirname "$0")"

JOBS=${JOBS:-$(nproc)}
PROBE_TARGETS=(qel-det-probe)

deps() { tools/install-deps.sh; }

configure_build() {  # preset [extra cmake args...]
  local preset=$1; shift
  cmake --preset "$preset" "$@" >/dev/null
  cmake --build --preset "$preset" -j "$JOBS"
}

# The determinism probe built by clang++ at -O0; the release test suite runs it
# beside its own g++ -O2 build and fails when the two print different hashes.
clang_probe() {
  cmake --preset clang-o0 >/dev/null
  local have=() targets
  # Read the whole list first: grep -q stopping early under pipefail would
  # make a present target look missing.
  targets=$(cmake --build --preset clang-o0 --target help)
  for t in "${PROBE_TARGETS[@]}"; do
    if grep -q "^$t:" <<<"$targets"; then have+=("$t"); fi
  done
  if [[ ${#have[@]} -gt 0 ]]; then
    cmake --build --preset clang-o0 -j "$JOBS" --target "${have[@]}"
  fi
}

cmd=${1:-build}
case "$cmd" in
  build)
    deps
    configure_build release
    ;;
  test)
    deps
    clang_probe
    probe=build/clang-o0/tools/det_probe/qel-det-probe
    # On CI the hundred test programs are linked without debug information:
    # with it they fill a small disk, and a failing run is read from its log.
    strip=()
    [[ -n ${CI:-} ]] && strip=(-DCMAKE_EXE_LINKER_FLAGS=-Wl,-S)
    configure_build release -DQEL_PROBE_REFERENCE="$([[ -x $probe ]] && realpath "$probe" || true)" "${strip[@]}"
    ctest --preset release
    ;;
  dev)
    deps
    configure_build dev
    ctest --preset dev
    ;;
  bench)
    deps
    configure_build release
    for b in $(find build/release/bench -type f -executable -name '*_bench' | sort); do
      echo "== $b"; "$b" --benchmark_min_time=0.2
    done
    ;;
  *)
    echo "usage: $0 [build|test|dev|bench]" >&2
    exit 2
    ;;
esac
