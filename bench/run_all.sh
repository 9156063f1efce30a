#!/usr/bin/env bash
# Runs every benchmark program of a build folder; further arguments go to each program
# (for example --benchmark_repetitions=5 --benchmark_report_aggregates_only=true).
# Usage: bench/run_all.sh BUILD_DIR [BENCHMARK_OPTIONS...]
set -euo pipefail
build=${1:?build folder}
shift
echo "Machine: $(nproc) cores, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)"
for program in "$build"/bench/Bench*; do
    # Qt's moc leaves folders named after the programs beside them.
    [ -f "$program" ] && [ -x "$program" ] || continue
    echo "== $(basename "$program")"
    QT_QPA_PLATFORM=offscreen "$program" --benchmark_min_time=0.2 "$@"
done
