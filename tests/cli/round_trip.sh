#!/usr/bin/env bash
# A short round trip through both command-line tools as a user types them: samples, an export
# and its import back in place (BMP and PNG), every entry at once, the font transfer and a sheet
# of the viewer, all in a folder with a Japanese name. Under Wine this also passes the names
# through the Windows command line.
#
#   round_trip.sh WORK_FOLDER VORLAKE_CLI QUINDLE_CLI [RUNNER...]
#
# RUNNER is what starts the programs (wine64 for the cross build); nothing for native ones.
set -euo pipefail

work=$1 vorlake=$2 quindle=$3
shift 3
runner=("$@")
# The Japanese names reach Wine through the locale's encoding.
export LC_ALL=C.UTF-8

dir="$work/改造 データ"
rm -rf "$work"
mkdir -p "$dir"
cd "$dir"

v() { "${runner[@]}" "$vorlake" "$@"; }
q() { "${runner[@]}" "$quindle" "$@"; }
fail() {
    echo "round trip: $*" >&2
    exit 1
}

v sample unit ユニット.BIN
v sample font フォント.BIN
v sample world ワールド.BIN
q sample evtchr イベント.BIN
cp ユニット.BIN 元.BIN
cp イベント.BIN 元イベント.BIN

# An exported entry goes back in unchanged, the game file replaced in place.
v export unit ユニット.BIN 70 "勇者 46.bmp" --palette 2
v import unit ユニット.BIN 70 "勇者 46.bmp" --palette 2
cmp 元.BIN ユニット.BIN || fail "import of an export changed ユニット.BIN"
v export unit ユニット.BIN 71 "勇者 47.png" --palette 2
[ "$(head -c 4 "勇者 47.png" | tail -c 3)" = PNG ] || fail "勇者 47.png is not a PNG file"
v import unit ユニット.BIN 71 "勇者 47.png" --palette 2
cmp 元.BIN ユニット.BIN || fail "import of a PNG export changed ユニット.BIN"

# Every entry out and back in, written elsewhere.
v export-all unit ユニット.BIN 書き出し
count=$(find 書き出し -name '*.bmp' | wc -l)
[ "$count" -eq 82 ] || fail "export-all wrote $count pictures, not 82"
v import-all unit ユニット.BIN 書き出し --output 写し.BIN
cmp 元.BIN 写し.BIN || fail "import-all of export-all changed the entries"

# The font lands at the built-in offset of WORLD.BIN and nowhere else.
: > 設定.ini
cp ワールド.BIN 元ワールド.BIN
v font-transfer フォント.BIN ワールド.BIN --into world --settings 設定.ini
font_size=$(stat -c %s フォント.BIN)
cmp -n "$font_size" フォント.BIN <(tail -c +379625 ワールド.BIN) || fail "the font is not at 379624"
cmp -n 379624 元ワールド.BIN ワールド.BIN || fail "bytes before the font changed"
after=$((379624 + font_size + 1))
cmp <(tail -c +"$after" 元ワールド.BIN) <(tail -c +"$after" ワールド.BIN) ||
    fail "bytes after the font changed"

# The viewer's sheet, out and back in place.
q export イベント.BIN 2 一枚目.bmp --palette 5
q import イベント.BIN 2 一枚目.bmp --palette 5
cmp 元イベント.BIN イベント.BIN || fail "import of an exported sheet changed イベント.BIN"

echo "round trip passed"
