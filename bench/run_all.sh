#!/usr/bin/env bash
# Runs every benchmark program of a build folder.
# Usage: bench/run_all.sh BUILD_DIR
set -euo pipefail
build=${1:?build folder}
for program in "$build"/bench/Bench*; do
    [ -x "$program" ] || continue
    echo "== $(basename "$program")"
    QT_QPA_PLATFORM=offscreen "$program" --benchmark_min_time=0.2
done
