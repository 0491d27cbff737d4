#!/usr/bin/env bash
# build-package.sh OUT [JOBS]: builds the Debian package of this tree (debian/)
# with dpkg-buildpackage, unsigned, and leaves ruvud-zelvo_<version>_<arch>.deb
# and its debug symbols package in OUT.
#
# dpkg-buildpackage writes next to the source tree it builds, so the tree's
# files (those git knows, as they are now in the work tree; outside git, all
# but the build folders) are copied to OUT/src first. The copy keeps the
# files' times and its build folder, so that a second run builds only what
# changed; set RUVUD_PACKAGE_CLEAN=1 to start from nothing.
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
# A tree that is not a git work tree (an unpacked source tarball, a copy)
# gives every file but what .gitignore leaves out: the build folders and the
# editor's caches.
tree_files() {
    if git -C "$here" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git -C "$here" ls-files -z --cached --others --exclude-standard
    else
        (cd "$here" && find . -mindepth 1 \( -path './build*' -o -path ./.cache -o -path ./.git \
            -o -name compile_commands.json \) -prune -o ! -type d -printf '%P\0')
    fi
}
(
    cd "$here"
    tree_files |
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
