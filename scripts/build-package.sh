#!/usr/bin/env bash
# build-package.sh OUT [JOBS]: builds the Debian package of this tree (debian/)
# with dpkg-buildpackage, unsigned, and leaves ruvud-zelvo_<version>_<arch>.deb
# and its debug symbols package in OUT.
#
# dpkg-buildpackage writes next to the source tree it builds, so the tree's
# files (those git knows, as they are now in the work tree) are copied to
# OUT/src first. The copy keeps the files' times and its build folder, so that
# a second run builds only what changed; set RUVUD_PACKAGE_CLEAN=1 to start
# from nothing.
set -euo pipefail
out=$1
jobs=${2:-$(nproc)}
here=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$out"
out=$(cd "$out" && pwd)
src="$out/src"

if [ "${RUVUD_PACKAGE_CLEAN:-0}" = 1 ]; then
    rm -rf "$src"
fi
mkdir -p "$src"
# Everything but the build folder of the last run goes, so that a file removed
# from the tree is not packaged from an old copy.
find "$src" -mindepth 1 -maxdepth 1 ! -name 'obj-*' -exec rm -rf {} +
(
    cd "$here"
    git ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' f; do
            [ -e "$f" ] && printf '%s\0' "$f"
        done |
        tar --null -T - -cf -
) | tar -xf - -C "$src"

rm -f "$out"/*.deb "$out"/*.buildinfo "$out"/*.changes
cd "$src"
DEB_BUILD_OPTIONS="parallel=$jobs ${DEB_BUILD_OPTIONS:-}" \
    dpkg-buildpackage --build=binary --no-sign --no-pre-clean >"$out/build.log" 2>&1 ||
    { tail -n 60 "$out/build.log"; echo "dpkg-buildpackage failed; the whole log is $out/build.log" >&2; exit 1; }
ls "$out"/*.deb
