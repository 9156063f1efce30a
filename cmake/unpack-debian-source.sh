#!/usr/bin/env bash
# Unpacks a Debian source package, with Debian's patches applied, into a new folder: the newest
# version apt knows of that the mirror still serves (a mirror may list a security update whose
# files it does not hold). apt checks the files against the archive's signed index. Needs
# deb-src entries (add-debian-source-lines.sh); no root.
set -euo pipefail
package=$1
target=$2
if [ -e "$target" ]; then
    echo "$target exists already" >&2
    exit 1
fi

versions=()
for version in $(apt-cache showsrc "$package" | sed -n 's/^Version: //p' | sort -u); do
    at=0
    while [ "$at" -lt "${#versions[@]}" ] && dpkg --compare-versions "${versions[$at]}" gt "$version"; do
        at=$((at + 1))
    done
    versions=("${versions[@]:0:$at}" "$version" "${versions[@]:$at}")
done

download=$(mktemp -d "$target.download.XXXXXX")
trap 'rm -rf "$download"' EXIT
for version in "${versions[@]}"; do
    if (cd "$download" && apt-get source --download-only "$package=$version"); then
        dpkg-source --no-copy -x "$download/${package}_${version#*:}.dsc" "$target"
        exit 0
    fi
done
echo "no version of the source of $package could be fetched" >&2
exit 1
