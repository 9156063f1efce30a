#!/usr/bin/env bash
# Runs every benchmark program of a build folder (further arguments go to each program, for
# example --benchmark_repetitions=5 --benchmark_report_aggregates_only=true), then the start-up
# comparison under Xvfb (startup.sh) and the command-line export timings (cli.sh).
# Usage: bench/run_all.sh BUILD_DIR [BENCHMARK_OPTIONS...]
set -euo pipefail
build=${1:?build folder}
shift
here=$(dirname "$0")
echo "Machine: $(nproc) cores, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)"
for program in "$build"/bench/Bench*; do
    # Qt's moc leaves folders named after the programs beside them.
    [ -f "$program" ] && [ -x "$program" ] || continue
    echo "== $(basename "$program")"
    QT_QPA_PLATFORM=offscreen "$program" --benchmark_min_time=0.2 "$@"
done
echo "== startup.sh"
if command -v xvfb-run >/dev/null && [ -x "$build/bench/BareWindow" ]; then
    "$here/startup.sh" "$build"
else
    echo "skipped: needs xvfb-run and the programs built with their windows"
fi
echo "== cli.sh"
"$here/cli.sh" "$build"
