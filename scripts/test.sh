#!/usr/bin/env bash
# Installs what is missing, builds and runs every test; in CI (or with
# FULL=1) also the sanitizer builds of the tests and the fuzz targets.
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

  # ThreadSanitizer over the tests that start threads, built alone. A test
  # that asks for more memory than there is expects a null, not an abort.
  cmake -S "$top" -B build-tsan -G Ninja -DSANITIZE=thread -DXE_BENCH=OFF >/dev/null
  cmake --build build-tsan -j"$jobs" --target threaded_tests
  (cd build-tsan && TSAN_OPTIONS="${TSAN_OPTIONS:+$TSAN_OPTIONS:}allocator_may_return_null=1" \
    ctest --output-on-failure -j"$jobs" -L threads)

  if ls fuzz/*_fuzz.cpp >/dev/null 2>&1 && command -v clang++ >/dev/null; then
    bash scripts/build.sh build-fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DXE_FUZZ=ON -DXE_TESTS=OFF -DSANITIZE=address,undefined
    (cd build-fuzz && ctest --output-on-failure -j"$jobs")
  fi
fi
