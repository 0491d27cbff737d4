#!/usr/bin/env bash
# check-reproducible.sh [COMMIT] [JOBS]: builds the Debian package of COMMIT
# (default HEAD) twice, from two fresh clones at different paths, one after the
# other, with different umasks and time zones, and checks that the .deb files
# are the same bytes. On a difference it prints diffoscope's first lines of it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
commit=$(git -C "$here" rev-parse "${1:-HEAD}")
jobs=${2:-$(nproc)}
work=$(mktemp -d "${TMPDIR:-/tmp}/ruvud-reproducible.XXXXXX")
trap 'rm -rf "$work"' EXIT

build() { # build CLONE_DIR UMASK TZ
    git clone -q --no-hardlinks "$here" "$1"
    git -C "$1" checkout -q --detach "$commit"
    (umask "$2" && cd "$1" && TZ=$3 RUVUD_PACKAGE_CLEAN=1 \
        bash scripts/build-package.sh "$1/out" "$jobs" >/dev/null)
}
first="$work/a/ruvud-zelvo"
second="$work/second-clone/at/a/longer/path/ruvud-zelvo"
build "$first" 022 UTC
build "$second" 002 Pacific/Auckland

status=0
for deb in "$first"/out/*.deb; do
    name=$(basename "$deb")
    other="$second/out/$name"
    if [ ! -e "$other" ]; then
        echo "FAIL: the second build made no $name"
        status=1
    elif cmp -s "$deb" "$other"; then
        echo "same: $name ($(sha256sum <"$deb" | cut -c1-16))"
    else
        echo "FAIL: $name differs between the two builds; diffoscope's first differences:"
        diffoscope --no-progress --text - "$deb" "$other" 2>&1 | head -n 80 || true
        status=1
    fi
done
exit $status
