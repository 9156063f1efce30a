#!/usr/bin/env bash
# Runs every fuzz target of a build folder for the given number of seconds each. Seeds come from
# fuzz/corpus/<target> and tests/data; what a run learns stays in BUILD/fuzz/corpus-<target> for
# the next run, and an input that fails is written to BUILD/fuzz/<target>-crash-... (or -leak-,
# -timeout-, -oom-). A failing input becomes a fixture in the regular tests.
# Usage: fuzz/run_all.sh BUILD_DIR [SECONDS]
set -euo pipefail
build=${1:?build folder}
seconds=${2:-30}
root=$(cd "$(dirname "$0")/.." && pwd)
status=0
found=0
for target in "$build"/fuzz/Fuzz*; do
    [ -f "$target" ] && [ -x "$target" ] || continue
    found=1
    name=$(basename "$target")
    corpus="$build/fuzz/corpus-$name"
    mkdir -p "$corpus"
    seeds=()
    [ -d "$root/fuzz/corpus/$name" ] && seeds+=("$root/fuzz/corpus/$name")
    seeds+=("$root/tests/data")
    options=()
    case "$name" in
        FuzzBmpReader|FuzzImportBitmap16|FuzzPastePicture) options+=(-dict="$root/fuzz/bmp.dict") ;;
        FuzzPngImport) options+=(-dict="$root/fuzz/png.dict") ;;
        FuzzIniFile) options+=(-dict="$root/fuzz/ini.dict") ;;
    esac
    log="$build/fuzz/$name.log"
    echo "== $name for ${seconds}s"
    if "$target" "${options[@]}" -max_total_time="$seconds" -timeout=25 -print_final_stats=1 \
        -artifact_prefix="$build/fuzz/$name-" "$corpus" "${seeds[@]}" >"$log" 2>&1; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
        echo "   passed: ${runs:-?} inputs, corpus $(ls "$corpus" | wc -l) files"
    else
        tail -n 60 "$log"
        echo "   FAILED: see $log"
        status=1
    fi
done
if [ "$found" -eq 0 ]; then
    echo "no fuzz targets in $build/fuzz" >&2
    exit 1
fi
exit $status
