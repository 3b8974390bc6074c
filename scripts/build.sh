#!/usr/bin/env bash
# build.sh [normal|asan] — configures and builds one configuration into build/ or build-asan/.
set -euo pipefail
cd "$(dirname "$0")/.."
kind="${1:-normal}"
jobs="$(nproc)"
case "$kind" in
  normal) dir=build;      flags=(-DQB_SANITIZE=OFF) ;;
  asan)   dir=build-asan; flags=(-DQB_SANITIZE=ON -DQB_BUILD_BENCH=OFF) ;;
  *) echo "build.sh: unknown configuration '$kind' (normal|asan)" >&2; exit 2 ;;
esac
# clang: GCC 12 destroys temporaries of a co_await expression twice, which our coroutines hit.
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQB_WERROR=ON \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 "${flags[@]}"
cmake --build "$dir" -j "$jobs"
