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
    # libraries: the random engine, the benchmarks, the X connection the
    # window titles are written on, and ICU's spoof checker, which decides
    # which web hosts the browser shows in their own letters
    libpcg-cpp-dev libbenchmark-dev libxcb1-dev libicu-dev
    # the printing library, which File > Print hands its page to itself, so
    # that a queue's refusal is seen and no copy of the page goes to disk
    libcups2-dev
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
    # KWin's fake-input protocol, which the tests type through on its Wayland
    # session (its client code is made with wayland-scanner, in libwayland-dev)
    plasma-wayland-protocols
    # the GNOME and KDE lanes: mutter headless with its Xwayland, and KWin on
    # Wayland and on X11 with its Breeze title bars; the session bus tool
    # (gdbus) they are read and driven through
    mutter xwayland kwin-wayland kwin-x11 kwin-style-breeze libglib2.0-bin
    # mutter's screen cast, which the GNOME lane reads the screen through:
    # PipeWire with its session manager, and GStreamer's PipeWire source and
    # PNG encoder, which take a frame of the cast
    pipewire wireplumber gstreamer1.0-pipewire gstreamer1.0-tools gstreamer1.0-plugins-good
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
    # CI's lanes in the roots of other Debian releases (scripts/debian-root.sh):
    # the network namespace their tests run in (debootstrap, above, makes the
    # root)
    iproute2
    # the second compiler CI builds and tests with (make test-clang)
    clang
)

# Packages that only some releases have, installed where this system's
# archive has them: Debian 13 moved Qt's SVG icon engine (the tests'
# reference drawings) out of libqt6svg6 into a package of its own. The
# archive is asked, never a release number guessed at: testing and unstable
# have none.
where_available=(qt6-svg-plugins)

installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}
# Whether apt's lists offer a version of the package.
in_archive() {
    local candidate
    candidate=$(apt-cache policy "$1" 2>/dev/null | awk '$1 == "Candidate:" { print $2 }')
    [ -n "$candidate" ] && [ "$candidate" != "(none)" ]
}
lists_present() {
    compgen -G '/var/lib/apt/lists/*_Packages*' >/dev/null
}

missing=()
for p in "${packages[@]}"; do
    installed "$p" || missing+=("$p")
done
maybe=()
for p in "${where_available[@]}"; do
    installed "$p" || maybe+=("$p")
done

sudo=()
if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
fi
# Another apt (an update, a second build beside this one) may hold the
# package lock for a while: wait for it rather than fail.
apt_options=(-o DPkg::Lock::Timeout=600)
export DEBIAN_FRONTEND=noninteractive

# apt's lists are fetched when something is missing or when there are none
# yet (a fresh root); a package that is only wanted where the archive has it
# does not make every run fetch them.
if [ ${#missing[@]} -gt 0 ] || { [ ${#maybe[@]} -gt 0 ] && ! lists_present; }; then
    "${sudo[@]}" apt-get "${apt_options[@]}" update -q
fi
for p in "${maybe[@]}"; do
    in_archive "$p" && missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi
absent=()
for p in "${missing[@]}"; do
    in_archive "$p" || absent+=("$p")
done
if [ ${#absent[@]} -gt 0 ]; then
    echo "install-deps: this system's archive has no ${absent[*]}" >&2
    exit 1
fi

echo "Installing: ${missing[*]}"
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "${apt_options[@]}" install -y -q \
    --no-install-recommends "${missing[@]}"
