#!/usr/bin/env bash
# with-wayland.sh [--weston|--mutter|--kwin] [--x11] COMMAND [ARG...]
#
# Runs COMMAND on a private headless Wayland compositor of its own, as on a
# user's Wayland desktop, and ends the compositor afterwards. The default is
# sway, which draws the title bars itself; --weston starts weston instead,
# where the program draws its own; --mutter starts GNOME's mutter (no title
# bars of its own for Wayland clients, an Xwayland for X11 ones) and --kwin
# KDE's KWin (Breeze title bars), each with a session bus of its own that
# their interfaces answer on.
# They refuse or should not run as root: run as root, the compositor runs as
# the unprivileged user nobody, in a runtime folder of its own; COMMAND stays
# the caller and connects to its socket. Everything lives in a temporary
# folder that is removed at the end.
#
# COMMAND gets WAYLAND_DISPLAY (the socket's full path), QT_QPA_PLATFORM=wayland
# (xcb with --x11, on mutter's Xwayland, whose display is DISPLAY),
# RUVUD_COMPOSITOR (sway, weston, mutter or kwin), SWAYSOCK under sway,
# DBUS_SESSION_BUS_ADDRESS and the compositor's log in RUVUD_COMPOSITOR_LOG
# under mutter and KWin, and a home, XDG folders and a runtime folder of its
# own; its exit status is this script's.
set -euo pipefail

compositor=sway
platform=wayland
while [ $# -gt 0 ]; do
    case "$1" in
    --weston) compositor=weston ;;
    --mutter) compositor=mutter ;;
    --kwin) compositor=kwin ;;
    --x11) platform=xcb ;;
    *) break ;;
    esac
    shift
done
if [ $# -eq 0 ]; then
    echo "usage: $0 [--weston|--mutter|--kwin] [--x11] COMMAND [ARG...]" >&2
    exit 2
fi
source "$(dirname "${BASH_SOURCE[0]}")/session-bus.sh"

tmp=$(mktemp -d "${TMPDIR:-/tmp}/ruvud-wayland.XXXXXX")
compositor_pid=""
cleanup() {
    if [ -n "$compositor_pid" ]; then
        # The compositor leads a session of its own; its helper clients
        # (weston's panel and keyboard) are its children, in a session of
        # their own: they are ended by their ids with it.
        local helpers
        helpers=$(pgrep -P "$compositor_pid" 2>/dev/null || true)
        kill -TERM -- "-$compositor_pid" $helpers 2>/dev/null || true
        for _ in $(seq 50); do
            alive=""
            for pid in "$compositor_pid" $helpers; do
                kill -0 "$pid" 2>/dev/null && alive=yes
            done
            [ -z "$alive" ] && break
            sleep 0.1
        done
        kill -KILL -- "-$compositor_pid" "$compositor_pid" $helpers 2>/dev/null || true
        wait "$compositor_pid" 2>/dev/null || true
    fi
    stop_session_bus
    rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP PIPE

# The compositor's own folder: its runtime folder (socket, lock) and home.
# The compositor ends with this script even when the script is killed
# outright (a test runner's time-out): it gets SIGTERM when its parent goes.
as_user=(setpriv --pdeathsig TERM)
chmod 711 "$tmp"
mkdir -p "$tmp/compositor/runtime" "$tmp/compositor/home"
chmod 700 "$tmp/compositor/runtime"
if [ "$(id -u)" -eq 0 ]; then
    chown -R nobody:nogroup "$tmp/compositor"
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups --pdeathsig TERM)
fi
compositor_env=(env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME="$tmp/compositor/home"
    XDG_RUNTIME_DIR="$tmp/compositor/runtime" XDG_CONFIG_HOME="$tmp/compositor/home")
if [ "$compositor" = mutter ] || [ "$compositor" = kwin ]; then
    # Their interfaces (screen cast, remote desktop, scripting, screenshots)
    # are on the session bus; the bus runs as the compositor's user.
    start_session_bus "$tmp/compositor" "${as_user[@]}" || exit 1
    compositor_env+=(DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS")
fi

case "$compositor" in
sway)
    # No bar, no background, no Xwayland: only the windows under test.
    cat >"$tmp/sway.conf" <<'EOF'
output HEADLESS-1 resolution 1280x1024
xwayland disable
focus_follows_mouse no
EOF
    chmod 644 "$tmp/sway.conf"
    setsid "${as_user[@]}" "${compositor_env[@]}" WLR_BACKENDS=headless WLR_RENDERER=pixman \
        WLR_LIBINPUT_NO_DEVICES=1 sway -c "$tmp/sway.conf" </dev/null >"$tmp/compositor.log" 2>&1 &
    compositor_pid=$!
    ;;
weston)
    setsid "${as_user[@]}" "${compositor_env[@]}" weston --backend=headless-backend.so \
        --socket=wayland-1 --width=1280 --height=1024 --no-config --idle-time=0 \
        </dev/null >"$tmp/compositor.log" 2>&1 &
    compositor_pid=$!
    ;;
mutter)
    setsid "${as_user[@]}" "${compositor_env[@]}" GSETTINGS_BACKEND=memory \
        mutter --headless --wayland --virtual-monitor 1280x1024 --wayland-display=wayland-1 \
        </dev/null >"$tmp/compositor.log" 2>&1 &
    compositor_pid=$!
    ;;
kwin)
    # The binary carries a file capability (to raise its own limits), which a
    # sandbox that does not grant it refuses to run: a copy without it runs
    # there.
    kwin=$(command -v kwin_wayland)
    if ! "${as_user[@]}" "$kwin" --version >/dev/null 2>&1; then
        cp "$kwin" "$tmp/compositor/kwin_wayland"
        chmod 755 "$tmp/compositor/kwin_wayland"
        kwin="$tmp/compositor/kwin_wayland"
    fi
    setsid "${as_user[@]}" "${compositor_env[@]}" KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 \
        "$kwin" --virtual --socket wayland-1 --width 1280 --height 1024 \
        --no-lockscreen --no-global-shortcuts --no-kactivities \
        </dev/null >"$tmp/compositor.log" 2>&1 &
    compositor_pid=$!
    ;;
esac

# It accepts clients once its socket is there (and, for sway, its IPC socket).
socket="$tmp/compositor/runtime/wayland-1"
ready=""
for _ in $(seq 100); do
    if [ -S "$socket" ]; then
        if [ "$compositor" != sway ] || compgen -G "$tmp/compositor/runtime/sway-ipc.*.sock" >/dev/null; then
            ready=yes
            break
        fi
    fi
    kill -0 "$compositor_pid" 2>/dev/null || break
    sleep 0.1
done
if [ -z "$ready" ]; then
    cat "$tmp/compositor.log" >&2
    echo "with-wayland: $compositor did not start" >&2
    # GNOME's and KDE's compositors may not start headless on a machine
    # (a sandbox, an old release): their rows are skipped then.
    [ "$compositor" = mutter ] || [ "$compositor" = kwin ] && exit 77
    exit 1
fi
if [ "$compositor" = sway ]; then
    SWAYSOCK=$(compgen -G "$tmp/compositor/runtime/sway-ipc.*.sock" | head -n 1)
    export SWAYSOCK
    # Wait until sway answers on it.
    for _ in $(seq 50); do
        swaymsg -t get_version >/dev/null 2>&1 && break
        sleep 0.1
    done
fi

# mutter's Xwayland, for X11 clients: its display and the key it lets them in with.
if [ "$compositor" = mutter ] && [ "$platform" = xcb ]; then
    xwayland=""
    for _ in $(seq 100); do
        xwayland=$(pgrep -a -P "$compositor_pid" Xwayland || true)
        [ -n "$xwayland" ] && [ -S "/tmp/.X11-unix/X$(sed -n 's/.* :\([0-9]*\).*/\1/p' <<<"$xwayland")" ] && break
        sleep 0.1
    done
    number=$(sed -n 's/.* :\([0-9]*\).*/\1/p' <<<"$xwayland")
    if [ -z "$number" ]; then
        cat "$tmp/compositor.log" >&2
        echo "with-wayland: mutter started no Xwayland" >&2
        exit 77
    fi
    export DISPLAY=":$number"
    auth=$(sed -n 's/.* -auth \([^ ]*\).*/\1/p' <<<"$xwayland")
    if [ -n "$auth" ]; then
        cp "$auth" "$tmp/xauthority"
        export XAUTHORITY="$tmp/xauthority"
    fi
fi

# The command's home, desktop folders and runtime folder are fresh ones in
# the temporary folder too, so nothing it writes outlives the run.
mkdir -p "$tmp/home" "$tmp/home/config" "$tmp/home/cache" "$tmp/home/data" "$tmp/home/state" \
    "$tmp/runtime"
chmod 700 "$tmp/runtime"
export HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home/config" XDG_CACHE_HOME="$tmp/home/cache" \
    XDG_DATA_HOME="$tmp/home/data" XDG_STATE_HOME="$tmp/home/state" XDG_RUNTIME_DIR="$tmp/runtime"
export WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM="$platform" XDG_SESSION_TYPE=wayland \
    RUVUD_COMPOSITOR="$compositor" RUVUD_COMPOSITOR_LOG="$tmp/compositor.log"
[ "$platform" = xcb ] || unset DISPLAY
status=0
"$@" || status=$?
exit "$status"
