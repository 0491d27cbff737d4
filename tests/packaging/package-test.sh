#!/usr/bin/env bash
# package-test.sh BUILD_DIR SOURCE_DIR: builds the package with CPack, unpacks
# it into a scratch root, checks its files and starts the installed program;
# then opens a link in it, and in a `cmake --install` into a scratch prefix,
# on a private desktop.
set -euo pipefail
build=$1
source=$2
work=$(mktemp -d)
trap 'kill "${pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/out/*.deb)
root="$work/root"
dpkg-deb -x "$deb" "$root"

id=com.orvanesoftware.RuvudZelvo
for f in usr/bin/ruvud-zelvo usr/lib/ruvud-zelvo/libruvud.so usr/lib/ruvud-zelvo/libruvud_browser.so \
         usr/share/applications/$id.desktop usr/share/metainfo/$id.metainfo.xml \
         usr/share/icons/hicolor/scalable/apps/$id.svg; do
    [ -e "$root/$f" ] || fail "missing $f"
done
for size in 16 22 24 32 48 64 128 256; do
    png="$root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
    [ -e "$png" ] || fail "missing $size px icon"
    file "$png" | grep -q "$size x $size" || fail "icon $png is not $size x $size"
done
desktop-file-validate "$root/usr/share/applications/$id.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" >/dev/null || fail "metainfo"

depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libqt6svg6 libqt6webenginewidgets6 libc6; do
    grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done

# The installed program finds its library inside the scratch root, not in
# the build folder.
ldd "$root/usr/bin/ruvud-zelvo" | grep libruvud | grep -q "$root" || fail "libruvud not found in the package"

log="$work/run.log"
QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES="ruvud.startup.info=true" \
    HOME="$work/home" XDG_RUNTIME_DIR="$work/run" \
    "$root/usr/bin/ruvud-zelvo" >"$log" 2>&1 &
pid=$!
for _ in $(seq 1 150); do
    grep -q "main window shown" "$log" && break
    kill -0 "$pid" 2>/dev/null || { cat "$log"; fail "the installed program ended early"; }
    sleep 0.1
done
grep -q "main window shown" "$log" || { cat "$log"; fail "no main window within 15 s"; }
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
echo "PASS: package installs into a scratch root and its program shows the main window"

# The browser module is found relative to the program, wherever the tree is.
bash "$source/scripts/with-desktop.sh" \
    bash "$source/tests/packaging/open-link.sh" "$root/usr/bin/ruvud-zelvo" "$work/link-package" ||
    fail "link in the unpacked package"
cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; fail "cmake --install"; }
bash "$source/scripts/with-desktop.sh" \
    bash "$source/tests/packaging/open-link.sh" "$work/prefix/bin/ruvud-zelvo" "$work/link-install" ||
    fail "link in the tree installed with cmake --install --prefix"
