#!/usr/bin/env bash
# Start-up of Vorlake and Quindle until their window is first painted, against a bare Qt window
# with the same widgets (bench/BareWindow.cpp), all under one Xvfb server. With
# VQ_EXIT_AFTER_FIRST_PAINT=1 each program prints the time of its first complete paint and quits,
# so the figure runs from launch to that paint (loading, building the window, painting it once)
# and leaves out the way out (Vorlake writes its settings then). Peak memory is the largest
# resident set over the whole run (GNU time). Medians over RUNS runs (10 unless given), the
# programs taking turns.
# Usage: bench/startup.sh BUILD_DIR [RUNS]
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
runs=${2:-10}

if [ -z "${VQ_STARTUP_UNDER_XVFB:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" env VQ_STARTUP_UNDER_XVFB=1 "$0" "$@"
fi

runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR=$runtime VQ_EXIT_AFTER_FIRST_PAINT=1

names=(Vorlake "bare window (Vorlake's widgets)" Quindle "bare window (Quindle's widgets)")
commands=("$build/editor/Vorlake" "$build/bench/BareWindow vorlake"
          "$build/viewer/Quindle" "$build/bench/BareWindow quindle")

# Peak memory needs GNU time (Debian's package "time"); without it the column stays empty.
measure=(/usr/bin/time -f %M -o "$runtime/rss")
if [ ! -x /usr/bin/time ]; then
    echo "(no /usr/bin/time: peak memory not measured)"
    measure=()
    echo 0 >"$runtime/rss"
fi

# One launch: prints "microseconds-to-first-paint peak-kilobytes".
launch() {
    local start painted
    start=$(date +%s%N)
    # shellcheck disable=SC2086 # the command carries its argument
    "${measure[@]}" $1 >"$runtime/out" 2>&1 || {
        echo "failed: $1" >&2
        cat "$runtime/out" >&2
        exit 1
    }
    painted=$(sed -n 's/^first paint at \([0-9]*\) us$/\1/p' "$runtime/out")
    if [ -z "$painted" ]; then
        echo "no first paint reported: $1" >&2
        exit 1
    fi
    echo "$(( painted - start / 1000 )) $(tail -n 1 "$runtime/rss")"
}

median() {
    sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

for i in "${!commands[@]}"; do
    launch "${commands[$i]}" >/dev/null  # warm the file cache
    : >"$runtime/times$i"
    : >"$runtime/rss$i"
done
for _ in $(seq "$runs"); do
    for i in "${!commands[@]}"; do
        read -r micros kilobytes < <(launch "${commands[$i]}")
        echo "$micros" >>"$runtime/times$i"
        echo "$kilobytes" >>"$runtime/rss$i"
    done
done

echo "Start-up until the first paint, median of $runs runs under Xvfb"
printf '%-34s %10s %10s %12s %12s\n' "Program" "ms" "peak MB" "time / bare" "memory / bare"
for i in "${!commands[@]}"; do
    time_ms[i]=$(median <"$runtime/times$i" | awk '{ printf "%.1f", $1 / 1000 }')
    rss_mb[i]=$(median <"$runtime/rss$i" | awk '{ printf "%.1f", $1 / 1024 }')
done
for i in "${!commands[@]}"; do
    bare=$(( i - i % 2 + 1 ))
    printf '%-34s %10s %10s %12s %12s\n' "${names[$i]}" "${time_ms[$i]}" "${rss_mb[$i]}" \
        "$(awk -v a="${time_ms[$i]}" -v b="${time_ms[$bare]}" 'BEGIN { printf "%.2f", a / b }')" \
        "$(awk -v a="${rss_mb[$i]}" -v b="${rss_mb[$bare]}" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }')"
done
