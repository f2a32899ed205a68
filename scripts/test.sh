#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: first the optimised build, then the debug
# build with AddressSanitizer and UndefinedBehaviorSanitizer, so memory and undefined-behaviour
# faults fail the run.
#
#   bash scripts/test.sh          the test run (what CI runs)
#   bash scripts/test.sh --long   the same, then the fuzz preset (clang and libFuzzer, installed on
#                                 first use): every fuzz target runs for JETFLIGHT_FUZZ_RUNS
#                                 executions (200000 unless set) from the seeds and regressions
set -euo pipefail
cd "$(dirname "$0")/.."
long=false
for arg in "$@"; do
  case "$arg" in
    --long) long=true ;;
    *) echo "test.sh: unknown option $arg (only --long)" >&2; exit 2 ;;
  esac
done
if $long; then bash scripts/install-deps.sh --fuzz; else bash scripts/install-deps.sh; fi
jobs=$(nproc)
for preset in release dev; do
  echo "== $preset: configure and build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset: test"
  ctest --preset "$preset" -j "$jobs"
done
if $long; then
  echo "== fuzz: configure and build"
  cmake --preset fuzz ${JETFLIGHT_FUZZ_RUNS:+-DJETFLIGHT_FUZZ_RUNS=$JETFLIGHT_FUZZ_RUNS} >/dev/null
  cmake --build --preset fuzz -j "$jobs"
  echo "== fuzz: run each target"
  ctest --preset fuzz -j "$jobs"
fi
