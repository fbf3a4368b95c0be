#!/usr/bin/env bash
# Installs what is missing, builds and runs every test; in CI (or with
# FULL=1) also the sanitizer builds of the tests and the fuzz targets.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
bash scripts/deps.sh
jobs=$(nproc)
tidy() { if [ "${CI:-}" = true ]; then rm -rf "$1"; fi; }

# Line tables are all a test report needs; full debug info for every
# statically linked test program would need tens of gigabytes of disk. In
# CI each tree goes once its tests pass, so only one of them is on disk at
# a time; a developer's own build keeps its full debug info.
lines=(-DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
       -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG")

if [ "${CI:-}" = true ]; then
  bash scripts/build.sh build "${lines[@]}"
else
  bash scripts/build.sh build
fi
(cd build && ctest --output-on-failure -j"$jobs")
tidy build

if [ "${CI:-}" = true ] || [ "${FULL:-}" = 1 ]; then

  bash scripts/build.sh build-asan -DSANITIZE=address,undefined -DXE_BENCH=OFF "${lines[@]}"
  (cd build-asan && ctest --output-on-failure -j"$jobs")
  tidy build-asan

  # ThreadSanitizer over the tests that start threads, built alone. A test
  # that asks for more memory than there is expects a null, not an abort.
  cmake -S "$top" -B build-tsan -G Ninja -DSANITIZE=thread -DXE_BENCH=OFF "${lines[@]}" >/dev/null
  cmake --build build-tsan -j"$jobs" --target threaded_tests
  (cd build-tsan && TSAN_OPTIONS="${TSAN_OPTIONS:+$TSAN_OPTIONS:}allocator_may_return_null=1" \
    ctest --output-on-failure -j"$jobs" -L threads)
  tidy build-tsan

  if ls fuzz/*_fuzz.cpp >/dev/null 2>&1 && command -v clang++ >/dev/null; then
    bash scripts/build.sh build-fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DXE_FUZZ=ON -DXE_TESTS=OFF -DSANITIZE=address,undefined "${lines[@]}"
    (cd build-fuzz && ctest --output-on-failure -j"$jobs")
    tidy build-fuzz
  fi
fi
