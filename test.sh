#!/usr/bin/env bash
# Builds everything with the core's tests under AddressSanitizer and UBSan, runs the example
# command lines and a bounded fuzzing session, then every test with ctest (its summary closes
# the output).
set -euo pipefail
cd "$(dirname "$0")"
# The time each stage took, so that a slow run shows where it went.
stage() { echo "Stage done at ${SECONDS} s: $1"; }
scripts/install-deps.sh
stage "dependencies"
# Line tables are all the sanitizers' reports need, and they cost a fraction of full debug data.
# The tree is built in batches of files (a unity build: each header compiled once per batch,
# half the time of file by file); for the edit-compile loop, configure a tree of your own
# without it (docs/architecture.md, "The edit loop").
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
  -DFLEXISCAN_SANITIZE=ON -DCMAKE_UNITY_BUILD=ON >/dev/null
cmake --build build/test
stage "sanitized build"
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
stage "examples"

# The project-file reader and the number text under libFuzzer with ASan and UBSan, for a
# bounded time each (FUZZ_SECONDS, 60 by default), side by side on two cores, starting from the
# seeds in tests/data.
cmake -S . -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DFLEXISCAN_FUZZ=ON -DFLEXISCAN_SANITIZE=ON -DFLEXISCAN_GUI=OFF -DFLEXISCAN_TESTS=OFF \
  -DFLEXISCAN_BENCH=OFF >/dev/null
cmake --build build/fuzz --target fuzz_project_reader fuzz_number_text
stage "fuzzing build"
fuzzers=(project_reader number_text)
for name in "${fuzzers[@]}"; do
  mkdir -p "build/fuzz/corpus/$name"
  "build/fuzz/fuzz/fuzz_$name" -max_total_time="${FUZZ_SECONDS:-60}" -timeout=10 \
    -artifact_prefix="build/fuzz/$name-" \
    "build/fuzz/corpus/$name" "tests/data/fuzz-seeds/$name" >"build/fuzz/$name.log" 2>&1 &
done
for name in "${fuzzers[@]}"; do
  if ! wait -n; then
    kill $(jobs -p) 2>/dev/null || true
    for log in "${fuzzers[@]/#/build/fuzz/}"; do tail -n 60 "$log.log"; done
    exit 1
  fi
done
for name in "${fuzzers[@]}"; do echo "fuzz_$name: $(tail -n 1 "build/fuzz/$name.log")"; done
stage "fuzzing"

# docs/examples/batch.sh over the example projects, two at a time: one row per project, and the
# axial limits of the start-up section (20 x 40 cm, fck 30, four bars of 1 cm2) as worked out
# by hand: Nmax = 0.85 fcd Ac + As Es 2 per mille = 0.85 (3/1.4) 800 + 4 x 42 = 1625.143 kN,
# Nmin = -As fyd = -4 x 50/1.15 = -173.913 kN. A file that is no project fails alone.
# The same table comes from docs/examples/batch_dask.py below.
check_elu_table() {
  awk -F, -v projects="$(ls docs/examples/*.txt | wc -l)" -v script="$1" '
    NR > 1 { rows++; gsub(/"/, "", $1) }
    $1 == "startup.txt" { found = 1; bad = ($3 - 1625.143) ^ 2 > 1e-6 || ($4 + 173.913) ^ 2 > 1e-6 }
    END { if (rows != projects || !found || bad) { print script ": wrong table"; exit 1 } }' "$2"
}
batch=$(mktemp -d)
FLEXISCAN_CLI="$cli" JOBS=2 docs/examples/batch.sh "$batch/all" docs/examples/*.txt
check_elu_table batch.sh "$batch/all/elu.csv"
printf 'nenhum projeto\r\n' >"$batch/ruim.flexiscan"
if FLEXISCAN_CLI="$cli" docs/examples/batch.sh "$batch/one" docs/examples/startup.txt \
     "$batch/ruim.flexiscan" 2>/dev/null ||
   ! grep -Fqx "$batch/ruim.flexiscan" "$batch/one/falhas.txt" ||
   [[ $(wc -l <"$batch/one/elu.csv") != 2 ]]; then
  echo "batch.sh: a failing project is not reported alone"
  exit 1
fi
echo "Batch: $(($(wc -l <"$batch/all/elu.csv") - 1)) projects in one table"
rm -rf "$batch"
stage "batch"

# The Debian package, built as a user would (Release, no tests or benchmarks) and unpacked into
# a scratch root: its Qt dependencies computed, its command line answering --help outside this
# build's paths without loading Qt and writing a report through the program installed beside it,
# its manual page covering every subcommand and option, its desktop entry valid.
# Nobody edits in this tree, so it is built in batches of files (a unity build): each header is
# compiled once per batch rather than once per file.
cmake -S . -B build/package -G Ninja -DCMAKE_BUILD_TYPE=Release -DFLEXISCAN_TESTS=OFF \
  -DFLEXISCAN_BENCH=OFF -DCMAKE_UNITY_BUILD=ON >/dev/null
cmake --build build/package
stage "package build"
rm -f build/package/flexiscan_*.deb
(cd build/package && cpack -G DEB >cpack.log 2>&1) || { cat build/package/cpack.log; exit 1; }
stage "package"
deb=$(echo build/package/flexiscan_*.deb)
root=$(mktemp -d)
dpkg -x "$deb" "$root"
dpkg-deb -f "$deb" Depends | grep -q libqt6widgets6 || { echo "$deb: no Qt in Depends"; exit 1; }
env -u LD_LIBRARY_PATH "$root/usr/bin/flexiscan-cli" --help >/dev/null
if ldd "$root/usr/bin/flexiscan-cli" | grep -i qt; then echo "$deb: flexiscan-cli links Qt"; exit 1; fi
env -u LD_LIBRARY_PATH "$root/usr/bin/flexiscan-cli" relatorio --pdf "$root/r.pdf" --nd 0 >/dev/null
[[ $(head -c 4 "$root/r.pdf") == %PDF ]] || { echo "$deb: no report from the installed relatorio"; exit 1; }
packaging/check-manpage.sh "$root/usr/bin/flexiscan-cli" "$root/usr/share/man/man1/flexiscan-cli.1.gz"
desktop-file-validate --no-hints "$root/usr/share/applications/flexiscan.desktop"
icons=(scalable/apps/flexiscan.svg {16x16,32x32,48x48,64x64,128x128,256x256}/apps/flexiscan.png)
for file in usr/bin/flexiscan usr/share/mime/packages/flexiscan.xml usr/share/doc/flexiscan/README.md "${icons[@]/#/usr/share/icons/hicolor/}"; do
  [[ -s $root/$file ]] || { echo "$deb: no $file"; exit 1; }
done
# Its Python module, with the system's python3 from the unpacked tree: docs/examples/batch_dask.py
# takes the example projects through a LocalCluster of two threads (one of worker processes takes
# seconds more to start) into the table batch.sh writes; a file that is no project fails alone.
dpkg-deb -f "$deb" Depends | grep -q python3-numpy || { echo "$deb: no python3-numpy in Depends"; exit 1; }
dask=$(mktemp -d)
printf 'nenhum projeto\r\n' >"$dask/ruim.flexiscan"
if env -u LD_LIBRARY_PATH PYTHONPATH="$root/usr/lib/python3/dist-packages" /usr/bin/python3 \
     docs/examples/batch_dask.py --threads 2 "$dask" docs/examples/*.txt "$dask/ruim.flexiscan" \
     2>"$dask/stderr.txt" || ! grep -Fqx "$dask/ruim.flexiscan" "$dask/falhas.txt"; then
  cat "$dask/stderr.txt"
  echo "batch_dask.py: a failing project is not reported alone"
  exit 1
fi
check_elu_table batch_dask.py "$dask/elu.csv"
echo "Dask batch: $(($(wc -l <"$dask/elu.csv") - 1)) projects in one table"
rm -rf "$dask"
echo "Package: $deb"
rm -rf "$root"
stage "package checks and Dask batch"

ctest --test-dir build/test --output-on-failure -j "$(nproc)"
