#!/usr/bin/env bash
# vorlake-cli export-all against a plain Python loop with Pillow writing the same bitmaps
# (pillow_export.py): the 2200 glyphs of a sample FONT.BIN and the 160 faces of a sample
# WLDFACE.BIN. Ours is timed as the whole process (start, reading the game file, drawing, the
# durable write of every file); Pillow's as its write loop alone, the pictures already in
# memory. Medians of RUNS runs (5 unless given), each into a fresh folder on the build folder's
# disk, and for ours also in memory (/dev/shm), where syncing costs nothing.
# Usage: bench/cli.sh BUILD_DIR [RUNS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?build folder}" && pwd)
runs=${2:-5}
cli=$build/editor/vorlake-cli

# The Debian interpreter has the Debian Pillow; another one first in PATH may not.
python=
for candidate in python3 /usr/bin/python3; do
    if command -v "$candidate" >/dev/null && "$candidate" -c 'import PIL' 2>/dev/null; then
        python=$candidate
        break
    fi
done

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

# Median microseconds of export-all PAGE GAMEFILE into fresh folders under ROOT.
ours() {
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
    done | median
}

# Median microseconds of the Pillow loop writing the bitmaps of SOURCE into fresh folders.
pillow() {
    local source=$1 root=$2
    for run in $(seq "$runs"); do
        "$python" "$here/pillow_export.py" "$source" "$root/pil$run" | awk '{ printf "%d\n", $1 * 1e6 }'
        rm -rf "$root/pil$run"
    done | median
}

ms() {
    awk -v us="$1" 'BEGIN { printf "%.0f", us / 1000 }'
}

echo "export-all, milliseconds for the whole batch, median of $runs runs"
printf '%-26s %6s %8s %8s %8s %12s\n' "Export" "files" "ours" "memory" "Pillow" "ours/Pillow"
for job in "font FONT.BIN 2200 glyphs" "wldface WLDFACE.BIN 160 faces"; do
    read -r page file files what <<<"$job"
    disk=$(ours "$page" "$work/$file" "$files" "$work")
    inMemory=-
    if [ -n "$memory" ]; then
        inMemory=$(ms "$(ours "$page" "$work/$file" "$files" "$memory")")
    fi
    theirs=-
    ratio="-"
    if [ -n "$python" ]; then
        "$cli" export-all "$page" "$work/$file" "$work/source" >/dev/null
        theirs=$(pillow "$work/source" "$work")
        rm -rf "$work/source"
        ratio=$(awk -v a="$disk" -v b="$theirs" 'BEGIN { printf "%.2f", a / b }')
        theirs=$(ms "$theirs")
    fi
    printf '%-26s %6s %8s %8s %8s %12s\n' "$file ($what)" "$files" "$(ms "$disk")" "$inMemory" \
        "$theirs" "$ratio"
done
[ -n "$python" ] || echo "Pillow: skipped, no python3 with PIL (Debian: python3-pil)"
