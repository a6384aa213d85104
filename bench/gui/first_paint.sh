#!/usr/bin/env bash
# Median wall time, over several runs, from starting the program to its first painted window.
# Usage: bench/gui/first_paint.sh BUILD_DIR [RUNS]   (offscreen unless QT_QPA_PLATFORM is set)
set -euo pipefail
probe="$1/app/flexiscan_first_paint"
runs="${2:-15}"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
"$probe"  # warm the file cache once
for ((i = 0; i < runs; i++)); do
  start=$(date +%s%N)
  "$probe"
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
done | sort -n | awk '{ t[NR] = $1 } END { printf "first paint: median %d ms over %d runs (min %d, max %d)\n", t[int((NR + 1) / 2)], NR, t[1], t[NR] }'
