#!/usr/bin/env bash
# make-configure.sh SOURCE_DIR
#
# `make configure` on build folders that have a CMake cache but no generated
# build system, as a failed configure leaves them:
# - a cache left by a configure that failed for a cause since mended is
#   configured again, and gets its build system;
# - a configure that fails again says so, with how to recover, and fails;
# - warnings are not fatal in a user's build folder, and are once CI (the
#   variable) asks for them to be.
set -euo pipefail
src=$1
tmp=$(mktemp -d "${TMPDIR:-/tmp}/ruvud-make-configure.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
status=0

mkdir -p "$tmp/mended"
printf 'CMAKE_HOME_DIRECTORY:INTERNAL=%s\n' "$src" >"$tmp/mended/CMakeCache.txt"
if ! env -u CI make -s -C "$src" configure BUILD="$tmp/mended" >"$tmp/mended.log" 2>&1; then
    cat "$tmp/mended.log"
    echo "FAIL: a cache left by a failed configure: make configure failed"
    status=1
elif [ ! -f "$tmp/mended/Makefile" ]; then
    echo "FAIL: a cache left by a failed configure: still no Makefile after make configure"
    status=1
elif ! grep -qx 'RUVUD_WERROR:BOOL=OFF' "$tmp/mended/CMakeCache.txt"; then
    echo "FAIL: a user's build folder: warnings are fatal ($(grep RUVUD_WERROR "$tmp/mended/CMakeCache.txt"))"
    status=1
elif ! CI=true make -s -C "$src" configure BUILD="$tmp/mended" >"$tmp/ci.log" 2>&1 \
    || ! grep -qx 'RUVUD_WERROR:BOOL=ON' "$tmp/mended/CMakeCache.txt"; then
    cat "$tmp/ci.log"
    echo "FAIL: the same folder in CI: warnings are not fatal ($(grep RUVUD_WERROR "$tmp/mended/CMakeCache.txt"))"
    status=1
fi

mkdir -p "$tmp/failing"
printf 'CMAKE_HOME_DIRECTORY:INTERNAL=%s\nCMAKE_CXX_COMPILER:FILEPATH=/nonexistent/c++\n' "$src" \
    >"$tmp/failing/CMakeCache.txt"
if make -s -C "$src" configure BUILD="$tmp/failing" >"$tmp/failing.log" 2>&1; then
    echo "FAIL: a configure that fails: make configure succeeded"
    status=1
elif ! grep -q 'configuring .* failed.*make clean' <(tr '\n' ' ' <"$tmp/failing.log"); then
    cat "$tmp/failing.log"
    echo "FAIL: a configure that fails: no word on how to recover"
    status=1
fi

[ $status -ne 0 ] || echo "PASS: the three build folders"
exit $status
