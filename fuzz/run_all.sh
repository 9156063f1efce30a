#!/usr/bin/env bash
# Runs every fuzz target for the given number of seconds, seeded from tests/data.
# Usage: fuzz/run_all.sh BUILD_DIR SECONDS
set -euo pipefail
build=${1:?build folder}
seconds=${2:-30}
root=$(cd "$(dirname "$0")/.." && pwd)
status=0
for target in "$build"/fuzz/Fuzz*; do
    [ -x "$target" ] || continue
    name=$(basename "$target")
    corpus="$build/fuzz/corpus-$name"
    mkdir -p "$corpus"
    dict=()
    case "$name" in
        *Bmp*|*Import*) dict=(-dict="$root/fuzz/bmp.dict") ;;
    esac
    echo "== $name for ${seconds}s"
    "$target" "${dict[@]}" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$build/fuzz/$name-" "$corpus" "$root/tests/data" || status=1
done
exit $status
