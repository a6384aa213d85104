#!/usr/bin/env bash
# Builds everything with the core's tests under AddressSanitizer and UBSan, runs the example
# command lines and a bounded fuzzing session, then every test with ctest (its summary closes
# the output).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DFLEXISCAN_SANITIZE=ON >/dev/null
cmake --build build/test
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 QT_QPA_PLATFORM=offscreen

# The command lines of docs/examples/README.md must all succeed; they run on a copy.
cli="$PWD/build/test/cli/flexiscan-cli"
examples=$(mktemp -d)
cp docs/examples/*.txt docs/examples/*.csv "$examples"
grep '^flexiscan-cli ' docs/examples/README.md | while read -r line; do
  echo "Example: $line"
  (cd "$examples" && eval "\"$cli\" ${line#flexiscan-cli }" >/dev/null)
done
rm -rf "$examples"

# The project-file reader and the number text under libFuzzer with ASan and UBSan, for a
# bounded time each (FUZZ_SECONDS, 60 by default), starting from the seeds in tests/data.
cmake -S . -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DFLEXISCAN_FUZZ=ON -DFLEXISCAN_SANITIZE=ON -DFLEXISCAN_GUI=OFF -DFLEXISCAN_TESTS=OFF \
  -DFLEXISCAN_BENCH=OFF >/dev/null
cmake --build build/fuzz --target fuzz_project_reader fuzz_number_text
for name in project_reader number_text; do
  mkdir -p "build/fuzz/corpus/$name"
  log="build/fuzz/$name.log"
  if ! "build/fuzz/fuzz/fuzz_$name" -max_total_time="${FUZZ_SECONDS:-60}" -timeout=10 \
       -artifact_prefix="build/fuzz/" \
       "build/fuzz/corpus/$name" "tests/data/fuzz-seeds/$name" >"$log" 2>&1; then
    tail -n 60 "$log"
    exit 1
  fi
  echo "fuzz_$name: $(tail -n 1 "$log")"
done

ctest --test-dir build/test --output-on-failure -j "$(nproc)"
