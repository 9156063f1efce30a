#!/usr/bin/env bash
# Time per file of vorlake-cli export-all: the 2200 glyphs of a sample FONT.BIN and the 160 faces
# of a sample WLDFACE.BIN, each written as a BMP file by the safe save (temporary file, flush,
# rename, flush of the folder). Medians of RUNS runs (5 unless given), each into a fresh folder:
# once on the build folder's disk and, where /dev/shm exists, once in memory, where flushing
# costs nothing, which shows the share of the flushing.
# Usage: bench/cli.sh BUILD_DIR [RUNS]
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
runs=${2:-5}
cli=$build/editor/vorlake-cli

work=$(mktemp -d "$build/cli-bench.XXXXXX")
memory=
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    memory=$(mktemp -d /dev/shm/vq-cli-bench.XXXXXX)
fi
trap 'rm -rf "$work" ${memory:+"$memory"}' EXIT

"$cli" sample font "$work/FONT.BIN" >/dev/null
"$cli" sample wldface "$work/WLDFACE.BIN" >/dev/null

median() {
    sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# Median milliseconds per file of export-all PAGE GAMEFILE into fresh folders under ROOT.
per_file() {
    local page=$1 file=$2 files=$3 root=$4 start end
    for run in $(seq "$runs"); do
        start=$(date +%s%N)
        "$cli" export-all "$page" "$file" "$root/out$run" >/dev/null
        end=$(date +%s%N)
        [ "$(find "$root/out$run" -name '*.bmp' | wc -l)" -eq "$files" ] || {
            echo "export-all $page wrote the wrong number of files" >&2
            exit 1
        }
        rm -rf "$root/out$run"
        echo $(( (end - start) / 1000 ))
    done | median | awk -v n="$files" '{ printf "%.3f", $1 / 1000 / n }'
}

echo "vorlake-cli export-all, milliseconds per file, median of $runs runs"
printf '%-28s %6s %10s %10s\n' "Export" "files" "disk" "memory"
for job in "font FONT.BIN 2200 glyphs" "wldface WLDFACE.BIN 160 faces"; do
    read -r page file files what <<<"$job"
    disk=$(per_file "$page" "$work/$file" "$files" "$work")
    inMemory=-
    if [ -n "$memory" ]; then
        inMemory=$(per_file "$page" "$work/$file" "$files" "$memory")
    fi
    printf '%-28s %6s %10s %10s\n' "$file ($what)" "$files" "$disk" "$inMemory"
done
