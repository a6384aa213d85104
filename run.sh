#!/usr/bin/env bash
# Builds Flexiscan (Release) and starts it. With arguments, or on a machine without a
# display, it runs the command-line front end instead: ./run.sh --help lists its commands.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DFLEXISCAN_TESTS=OFF >/dev/null
cmake --build build/release
if (($# == 0)) && [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]] && [[ -x build/release/app/flexiscan ]]; then
  exec build/release/app/flexiscan
fi
if (($# == 0)); then
  echo "No display: running the command line on the start-up section (solicitacoes --eps1 3.5 --eps2 -10)."
  exec build/release/cli/flexiscan-cli solicitacoes --eps1 3.5 --eps2 -10
fi
exec build/release/cli/flexiscan-cli "$@"
