#!/usr/bin/env bash
# package-test.sh BUILD_DIR SOURCE_DIR: builds the Debian package as
# `make package` does (into BUILD_DIR/deb, again only what changed since the
# last run), unpacks it into a scratch root, checks its files and starts the
# installed program;
# then opens a link in it, and in a `cmake --install` into a scratch prefix,
# on a private desktop.
set -euo pipefail
build=$1
source=$2
work=$(mktemp -d)
trap 'kill "${pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

bash "$source/scripts/build-package.sh" "$build/deb" "${RUVUD_PACKAGE_JOBS:-6}" >/dev/null || fail "building the package"
deb=$(ls "$build"/deb/ruvud-zelvo_*.deb)
root="$work/root"
dpkg-deb -x "$deb" "$root"

id=com.orvanesoftware.ruvudzelvo
for f in usr/bin/ruvud-zelvo usr/lib/ruvud-zelvo/libruvud.so usr/lib/ruvud-zelvo/libruvud_browser.so \
         usr/share/applications/$id.desktop usr/share/metainfo/$id.metainfo.xml \
         usr/share/icons/hicolor/scalable/apps/$id.svg usr/share/man/man1/ruvud-zelvo.1.gz \
         usr/share/doc/ruvud-zelvo/copyright usr/share/doc/ruvud-zelvo/changelog.gz; do
    [ -e "$root/$f" ] || fail "missing $f"
done
for size in 16 22 24 32 48 64 128 256; do
    png="$root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
    [ -e "$png" ] || fail "missing $size px icon"
    file "$png" | grep -q "$size x $size" || fail "icon $png is not $size x $size"
done
desktop-file-validate "$root/usr/share/applications/$id.desktop" || fail "desktop entry"
# Software centres read the metainfo: it must pass even the pedantic checks.
report=$(appstreamcli validate --pedantic --no-net "$root/usr/share/metainfo/$id.metainfo.xml") ||
    fail "metainfo: $report"
grep -E '^ *[EWIP]: ' <<<"$report" && fail "metainfo: the validator has remarks"
grep -q "<release version=\"$(dpkg-deb -f "$deb" Version)\" date=\"" "$root/usr/share/metainfo/$id.metainfo.xml" ||
    fail "the metainfo's release is not the package's version"

# The browser module's web engine is recommended, not required: without it a
# link says so and the program goes on.
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libqt6svg6 libc6; do
    grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
grep -q libqt6webengine <<<"$depends" && fail "Depends holds the web engine: $depends"
recommends=$(dpkg-deb -f "$deb" Recommends)
for lib in libqt6webenginewidgets6 libqt6webenginecore6-bin; do
    grep -q "$lib" <<<"$recommends" || fail "Recommends lacks $lib: $recommends"
done
# The binaries are stripped; their symbols are in the debug package.
file -L "$root/usr/lib/ruvud-zelvo/libruvud.so" | grep -q ", stripped" || fail "libruvud.so is not stripped"
ls "$build"/deb/ruvud-zelvo-dbgsym_*.deb >/dev/null || fail "no debug symbols package"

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
