#!/usr/bin/env bash
# Unpacks the Debian package into a scratch root (dpkg -x: nothing is installed on the machine)
# and checks what a user would get: the command-line tools run from there and answer --help,
# the binaries carry no debug information, and the manual pages, copyright and changelog are
# where Debian puts them.
# Usage: packaging/debian/install_test.sh PACKAGE.deb
set -euo pipefail
deb=${1:?the .deb to test}
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"

fail() {
    echo "install test: $*" >&2
    exit 1
}

for tool in vorlake-cli quindle-cli; do
    out=$("$root/usr/bin/$tool" --help) || fail "$tool --help failed"
    grep -q "^Usage: $tool" <<<"$out" || fail "$tool --help shows no usage: $out"
done
for program in Vorlake Quindle vorlake-cli quindle-cli; do
    [ -x "$root/usr/bin/$program" ] || fail "usr/bin/$program is missing"
    if readelf -S "$root/usr/bin/$program" | grep -q '\.debug_'; then
        fail "usr/bin/$program is not stripped"
    fi
done
for file in usr/share/man/man1/vorlake-cli.1.gz usr/share/man/man1/quindle-cli.1.gz \
    usr/share/doc/vorlake-quindle/copyright usr/share/doc/vorlake-quindle/changelog.gz \
    usr/share/applications/vorlake.desktop usr/share/applications/quindle.desktop; do
    [ -f "$root/$file" ] || fail "$file is missing"
done
echo "install test: passed ($(du -sh "$root/usr" | cut -f1) installed)"
