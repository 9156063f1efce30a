#!/usr/bin/env bash
# Lets apt fetch source packages: beside each entry of Debian's own archive (the main
# archive and the security archive, on whichever mirror the machine uses) that apt reads for
# binary packages, adds the same entry for sources, with the same options and keys. Running it
# again writes the same files. Needs root; ends with an apt-get update.
set -euo pipefail

name=vq-debian-sources
debian_uri='/debian(-security)?/?'

# The contents of the files given that exist, but for the ones this script writes.
existing() {
    for file in "$@"; do
        case $file in */$name.*) continue ;; esac
        if [ -f "$file" ]; then cat "$file"; echo; fi
    done
}

# One-line entries: "deb [options] uri suite components".
shopt -s nullglob
existing /etc/apt/sources.list /etc/apt/sources.list.d/*.list |
    sed -n -E "s#^deb[ \t]+((\[[^]]*\][ \t]+)?[^ \t]+$debian_uri[ \t].*)\$#deb-src \1#p" \
        >/etc/apt/sources.list.d/$name.list

# deb822 entries: paragraphs of fields; a "Types" field that holds deb.
existing /etc/apt/sources.list.d/*.sources | awk -v uri="$debian_uri" '
    function flush() {
        if (binary && debian && enabled) printf "%s\n", paragraph
        paragraph = ""; binary = 0; debian = 0; enabled = 1
    }
    BEGIN { enabled = 1 }
    /^[ \t]*$/ { flush(); next }
    /^#/ { next }
    /^Types:/ { binary = $0 ~ /[ \t]deb([ \t]|$)/; paragraph = paragraph "Types: deb-src\n"; next }
    /^URIs:/ { debian = $0 ~ (uri "([ \t]|$)") }
    /^Enabled:[ \t]*[Nn]o/ { enabled = 0 }
    { paragraph = paragraph $0 "\n" }
    END { flush() }
' >/etc/apt/sources.list.d/$name.sources

for file in /etc/apt/sources.list.d/$name.list /etc/apt/sources.list.d/$name.sources; do
    [ -s "$file" ] || rm -f "$file"
done
if [ ! -e /etc/apt/sources.list.d/$name.list ] && [ ! -e /etc/apt/sources.list.d/$name.sources ]; then
    echo "apt reads no Debian archive to take source packages from" >&2
    exit 1
fi
apt-get update
