#!/usr/bin/env bash
# Installs what is missing, builds and runs every test; in CI also the
# sanitizer build of the unit tests and the fuzz targets.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
bash scripts/deps.sh
jobs=$(nproc)

bash scripts/build.sh build
(cd build && ctest --output-on-failure -j"$jobs")

if [ "${CI:-}" = true ] || [ "${FULL:-}" = 1 ]; then
  bash scripts/build.sh build-asan -DSANITIZE=address,undefined -DXE_BENCH=OFF
  (cd build-asan && ctest --output-on-failure -j"$jobs")
  if ls fuzz/*_fuzz.cpp >/dev/null 2>&1 && command -v clang++ >/dev/null; then
    bash scripts/build.sh build-fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DXE_FUZZ=ON -DXE_TESTS=OFF -DSANITIZE=address,undefined
    (cd build-fuzz && ctest --output-on-failure -j"$jobs")
  fi
fi
