#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: first the optimised build, then the debug
# build with AddressSanitizer and UndefinedBehaviorSanitizer, so memory and undefined-behaviour
# faults fail the run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)
for preset in release dev; do
  echo "== $preset: configure and build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset: test"
  ctest --preset "$preset" -j "$jobs"
done
