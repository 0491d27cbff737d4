#!/usr/bin/env bash
# with-desktop.sh [--kwin] COMMAND [ARG...]
#
# Runs COMMAND on a private X display of its own (Xvfb) with a real window
# manager (openbox; KDE's KWin with --kwin, which composites and runs on a
# private session bus of its own), as on a user's desktop, and ends both
# afterwards. The
# display number is picked at random among the free ones. Everything the
# server and the window manager write stays in a temporary folder that is
# removed at the end. COMMAND gets DISPLAY and QT_QPA_PLATFORM=xcb, and a home,
# XDG folders and a runtime folder of its own in that temporary folder; its
# exit status is this script's. With --kwin it also gets RUVUD_WINDOW_MANAGER=kwin,
# the session bus (DBUS_SESSION_BUS_ADDRESS) KWin answers on, and KWin's log in
# RUVUD_WINDOW_MANAGER_LOG (its scripts print there).
set -euo pipefail

window_manager=openbox
if [ "${1:-}" = "--kwin" ]; then
    window_manager=kwin
    shift
fi
if [ $# -eq 0 ]; then
    echo "usage: $0 [--kwin] COMMAND [ARG...]" >&2
    exit 2
fi
source "$(dirname "${BASH_SOURCE[0]}")/session-bus.sh"

tmp=$(mktemp -d "${TMPDIR:-/tmp}/ruvud-desktop.XXXXXX")
xvfb_pid=""
wm_pid=""
cleanup() {
    stop_desktop
    rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP

# The server writes its display number to the given descriptor once it
# accepts clients. The number is picked at random among high ones, not the
# lowest free one: with many lanes starting and ending at once, a number just
# given up by an ending server could still be held by its last connections.
# A number in use makes the server stop at once; then another is tried.
# Clients reach a display first through its abstract socket, which every X
# server in the same network namespace shares, inside a chroot too: a number
# whose abstract socket is held is skipped, and a display the window manager
# cannot open (another server answered it) is given up for another.
stop_desktop() {
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
    stop_session_bus
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    [ -n "$wm_pid" ] && wait "$wm_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null || true
    wm_pid=""
    xvfb_pid=""
}

# Starts Xvfb on display $1; true once it accepts clients.
start_server() {
    rm -f "$tmp/display"
    Xvfb ":$1" -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$tmp/display" \
        >"$tmp/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$tmp/display" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    [ -s "$tmp/display" ] && kill -0 "$xvfb_pid" 2>/dev/null
}

# Starts the window manager on $DISPLAY; true once it manages the screen (the
# root window names it). It keeps its configuration and cache in the
# temporary folder, not in the user's home.
start_window_manager() {
    mkdir -p "$tmp/config" "$tmp/cache"
    if [ "$window_manager" = kwin ]; then
        mkdir -p "$tmp/wm"
        start_session_bus "$tmp/wm" || return 1
        # Its shortcut service reads the display from the bus's activation
        # environment. Its screenshot interface answers any client.
        dbus-update-activation-environment DISPLAY >/dev/null 2>&1 || true
        XDG_CONFIG_HOME="$tmp/config" XDG_CACHE_HOME="$tmp/cache" \
            KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 setpriv --pdeathsig TERM \
            kwin_x11 --replace >"$tmp/wm.log" 2>&1 </dev/null &
    else
        XDG_CONFIG_HOME="$tmp/config" XDG_CACHE_HOME="$tmp/cache" \
            openbox --sm-disable >"$tmp/wm.log" 2>&1 &
    fi
    wm_pid=$!
    for _ in $(seq 100); do
        if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
            return 0
        fi
        kill -0 "$wm_pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

abstract_socket_held() {
    grep -q "@/tmp/.X11-unix/X$1\$" /proc/net/unix 2>/dev/null
}

started=""
for _ in $(seq 20); do
    number=$((RANDOM % 30000 + 100))
    abstract_socket_held "$number" && continue
    if ! start_server "$number"; then
        stop_desktop
        continue
    fi
    export DISPLAY=":$(head -n 1 "$tmp/display")"
    if start_window_manager; then
        started=yes
        break
    fi
    echo "with-desktop: the window manager could not use display $DISPLAY; trying another" >&2
    sed "s/^/  $window_manager: /" "$tmp/wm.log" >&2
    stop_desktop
done
if [ -z "$started" ]; then
    cat "$tmp/xvfb.log" "$tmp/wm.log" >&2 2>/dev/null || true
    echo "with-desktop: no display could be started with its window manager" >&2
    # KWin may not start on a machine (a sandbox, an old release): its rows
    # are skipped then.
    [ "$window_manager" = kwin ] && exit 77
    exit 1
fi

# The command's home, desktop folders and runtime folder are fresh ones in
# the temporary folder too, so nothing it writes outlives the run.
mkdir -p "$tmp/home" "$tmp/home/config" "$tmp/home/cache" "$tmp/home/data" "$tmp/home/state" \
    "$tmp/runtime"
chmod 700 "$tmp/runtime"
export HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home/config" XDG_CACHE_HOME="$tmp/home/cache" \
    XDG_DATA_HOME="$tmp/home/data" XDG_STATE_HOME="$tmp/home/state" XDG_RUNTIME_DIR="$tmp/runtime"
export QT_QPA_PLATFORM=xcb RUVUD_WINDOW_MANAGER="$window_manager"
[ "$window_manager" = kwin ] && export RUVUD_WINDOW_MANAGER_LOG="$tmp/wm.log"
status=0
"$@" || status=$?
exit "$status"
