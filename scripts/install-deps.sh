#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need,
# and only those that are missing. Never asks a question.
set -euo pipefail

packages=(
    # toolchain, and the formatter CI checks the sources with
    cmake g++ make pkg-config clang-format
    # Qt 6, and its platform plugins (offscreen for the tests, xcb for the
    # desktop)
    qt6-base-dev qt6-svg-dev qt6-webengine-dev libqt6svg6
    qt6-qpa-plugins
    # libraries: the random engine, the benchmarks, and the X connection the
    # window titles are written on
    libpcg-cpp-dev libbenchmark-dev libxcb1-dev
    # printing to a private scheduler and reading back what was printed
    cups cups-client poppler-utils
    # fonts: metric twins and free look-alikes of the faces the windows use
    fonts-liberation fonts-comic-neue fonts-kaushanscript fonts-rampart
    # the package test's local page server, and the self-signed certificate
    # of the tests' https page
    python3 openssl
    # the desktop lane: a private X server with a real window manager, and
    # X clients that read what the window manager shows and click
    xvfb openbox x11-utils xdotool
    # the desktop lane's screen-reader walk: a session bus, the accessibility
    # bus and its registry, the reader's side of AT-SPI for python, and GLib's
    # main context, which delivers the walk the announcement events
    dbus-daemon dbus-bin at-spi2-core python3-pyatspi python3-gi
    # the desktop lane's session-bus check: the bus launcher a desktop
    # without a session bus starts on demand
    dbus-x11
    # the desktop lane's real screen reader: Orca, speaking through
    # speech-dispatcher and its espeak-ng voice (to a null sound card; the
    # rows read what Orca said from its debug log), and the settings tools
    # its start needs (gsettings, and the dconf back end it keeps them in)
    orca speech-dispatcher speech-dispatcher-espeak-ng libglib2.0-bin dconf-gsettings-backend
    # the Wayland lane: the Wayland platform plugin and the client library the
    # program asks the compositor with, two headless compositors (sway draws
    # the title bars, weston leaves them to the program), and the clients
    # that take screenshots and type
    qt6-wayland libwayland-dev sway weston grim wtype
    # installing and packaging: validators and the Debian package tools
    appstream desktop-file-utils dpkg-dev file
    # the Debian package and its checks (make package, make package-check):
    # debhelper builds it (dpkg-buildpackage also wants build-essential
    # itself installed, as every Debian build does), lintian and
    # hardening-check (devscripts) judge it, diffoscope shows where two builds
    # differ, piuparts and autopkgtest try it installed in a clean root that
    # debootstrap makes; xwd (x11-apps) takes the window pictures of the
    # installed-program test
    build-essential debhelper lintian devscripts diffoscope-minimal piuparts autopkgtest debootstrap
    x11-apps
    # CI's Debian 13 lane (scripts/debian13-root.sh): the network namespace
    # its tests run in (debootstrap, above, makes the root)
    iproute2
)

# Debian 13 moved Qt's SVG icon engine (the tests' reference drawings) out of
# libqt6svg6 into a package of its own.
debian_release=$(. /etc/os-release && echo "${VERSION_ID%%.*}")
if [ "${debian_release:-0}" -ge 13 ] 2>/dev/null; then
    packages+=(qt6-svg-plugins)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
# Another apt (an update, a second build beside this one) may hold the
# package lock for a while: wait for it rather than fail.
apt_options=(-o DPkg::Lock::Timeout=600)
"${sudo[@]}" apt-get "${apt_options[@]}" update -q
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "${apt_options[@]}" install -y -q \
    --no-install-recommends "${missing[@]}"
