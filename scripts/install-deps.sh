#!/usr/bin/env bash
# Installs the Debian packages that building and testing Flexiscan need, when missing.
set -euo pipefail
packages=(build-essential cmake ninja-build libgtest-dev libgmock-dev libbenchmark-dev
          libcli11-dev nlohmann-json3-dev libboost-dev qt6-base-dev qt6-charts-dev qt6-svg-dev
          qt6-translations-l10n qt6-qpa-plugins fonts-dejavu-core poppler-utils
          help2man dpkg-dev desktop-file-utils jq
          clang libclang-rt-dev
          pybind11-dev python3-dev python3-numpy python3-pandas python3-dask python3-distributed)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    missing+=("$package")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}" >/dev/null
fi
