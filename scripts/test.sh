#!/usr/bin/env bash
# Installs what is missing, builds and runs every test; in CI (or with
# FULL=1) also the sanitizer builds of the tests and the fuzz targets. Ends
# with one line per stage: its time and how many tests it ran.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
bash scripts/deps.sh
jobs=$(nproc)
# Compiler results are shared between clones of the tree: paths below the
# top folder are taken as relative, and the build folder's own path is left
# out of the cache key.
export CCACHE_BASEDIR="$top" CCACHE_NOHASHDIR=true
tidy() { if [ "${CI:-}" = true ]; then rm -rf "$1"; fi; }

summary=()
stage_start=0
stage=""
begin() { stage=$1; stage_start=$(date +%s); }
# end NAME LOG: the stage's line from its ctest output (one or more runs).
end() {
  local count
  count=$(sed -n 's/.*tests passed, [0-9]* tests failed out of \([0-9]*\).*/\1/p' "$2" | awk '{n += $1} END {print n + 0}')
  summary+=("$(printf '%-18s %5d s  %s tests' "$1" $(($(date +%s) - stage_start)) "${count:-0}")")
  stage=""
}
report() {
  if [ -n "$stage" ]; then
    summary+=("$(printf '%-18s %5d s  failed' "$stage" $(($(date +%s) - stage_start)))")
  fi
  echo
  echo "Stages:"
  printf '  %s\n' "${summary[@]}"
}
trap 'report' EXIT
# run_ctest DIR LOG ARGS...: ctest in DIR, its output also kept in LOG.
run_ctest() {
  local dir=$1 log=$2; shift 2
  (cd "$dir" && ctest --output-on-failure -j"$jobs" "$@") 2>&1 | tee -a "$log"
}
logs=$(mktemp -d)

# Line tables are all a test report needs; full debug info for every
# statically linked test program would need many gigabytes of disk. In CI
# each tree goes once its tests pass, so only one of them is on disk at a
# time; a developer's own build keeps its full debug info.
lines=(-DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
       -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG")

begin "build and tests"
if [ "${CI:-}" = true ]; then
  bash scripts/build.sh build "${lines[@]}"
else
  bash scripts/build.sh build
fi
run_ctest build "$logs/build.txt"
end "build and tests" "$logs/build.txt"
tidy build

if [ "${CI:-}" = true ] || [ "${FULL:-}" = 1 ]; then

  # Linked at fixed addresses: a position-independent program keeps a
  # relocation for every pointer of the sanitizer's instrumented data, a
  # third of each program's size.
  begin AddressSanitizer
  bash scripts/build.sh build-asan -DSANITIZE=address,undefined -DXE_BENCH=OFF -DCMAKE_EXE_LINKER_FLAGS=-no-pie \
    "${lines[@]}"
  run_ctest build-asan "$logs/asan.txt"
  end "AddressSanitizer" "$logs/asan.txt"
  tidy build-asan

  # ThreadSanitizer over the tests that start threads, built alone. A test
  # that asks for more memory than there is expects a null, not an abort.
  begin ThreadSanitizer
  cmake -S "$top" -B build-tsan -G Ninja -DSANITIZE=thread -DXE_BENCH=OFF "${lines[@]}" >/dev/null
  cmake --build build-tsan -j"$jobs" --target threaded_tests
  TSAN_OPTIONS="${TSAN_OPTIONS:+$TSAN_OPTIONS:}allocator_may_return_null=1" \
    run_ctest build-tsan "$logs/tsan.txt" -L threads
  end "ThreadSanitizer" "$logs/tsan.txt"
  tidy build-tsan

  if ls fuzz/*_fuzz.cpp >/dev/null 2>&1 && command -v clang++ >/dev/null; then
    begin fuzz
    fuzz_options=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
                  -DXE_FUZZ=ON -DXE_TESTS=OFF -DSANITIZE=address,undefined "${lines[@]}")
    if [ "${CI:-}" = true ]; then
      # Every target links the whole game under the sanitizers: built all at
      # once they would outgrow CI's disk, so the seeds are written first and
      # the targets are built, run and removed a batch at a time.
      cmake -S "$top" -B build-fuzz -G Ninja "${fuzz_options[@]}" >/dev/null
      cmake --build build-fuzz -j"$jobs" --target fuzz_corpus_makers
      run_ctest build-fuzz "$logs/fuzz.txt" -L fuzz -E '_fuzz(_by_name)?$'
      mapfile -t targets < <(ls fuzz/*_fuzz.cpp | sed 's|.*/||; s|\.cpp$||')
      for ((i = 0; i < ${#targets[@]}; i += 32)); do
        batch=("${targets[@]:i:32}")
        cmake --build build-fuzz -j"$jobs" --target "${batch[@]}"
        run_ctest build-fuzz "$logs/fuzz.txt" -FS fuzz_corpus -R "^($(IFS='|'; echo "${batch[*]}"))(_by_name)?\$"
        (cd build-fuzz/fuzz && rm -f "${batch[@]}")
      done
    else
      bash scripts/build.sh build-fuzz "${fuzz_options[@]}"
      run_ctest build-fuzz "$logs/fuzz.txt"
    fi
    end "fuzz" "$logs/fuzz.txt"
    tidy build-fuzz
  fi
fi
