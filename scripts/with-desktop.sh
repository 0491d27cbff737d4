#!/usr/bin/env bash
# with-desktop.sh COMMAND [ARG...]
#
# Runs COMMAND on a private X display of its own (Xvfb) with a real window
# manager (openbox), as on a user's desktop, and ends both afterwards. The
# display number is picked at random among the free ones. Everything the
# server and the window manager write stays in a temporary folder that is
# removed at the end. COMMAND gets DISPLAY and QT_QPA_PLATFORM=xcb, and a home,
# XDG folders and a runtime folder of its own in that temporary folder; its
# exit status is this script's.
set -euo pipefail

if [ $# -eq 0 ]; then
    echo "usage: $0 COMMAND [ARG...]" >&2
    exit 2
fi

tmp=$(mktemp -d "${TMPDIR:-/tmp}/ruvud-desktop.XXXXXX")
xvfb_pid=""
wm_pid=""
cleanup() {
    stop_desktop
    rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 143' TERM INT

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
    XDG_CONFIG_HOME="$tmp/config" XDG_CACHE_HOME="$tmp/cache" \
        openbox --sm-disable >"$tmp/openbox.log" 2>&1 &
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
    sed 's/^/  openbox: /' "$tmp/openbox.log" >&2
    stop_desktop
done
if [ -z "$started" ]; then
    cat "$tmp/xvfb.log" "$tmp/openbox.log" >&2 2>/dev/null || true
    echo "with-desktop: no display could be started with its window manager" >&2
    exit 1
fi

# The command's home, desktop folders and runtime folder are fresh ones in
# the temporary folder too, so nothing it writes outlives the run.
mkdir -p "$tmp/home" "$tmp/home/config" "$tmp/home/cache" "$tmp/home/data" "$tmp/home/state" \
    "$tmp/runtime"
chmod 700 "$tmp/runtime"
export HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home/config" XDG_CACHE_HOME="$tmp/home/cache" \
    XDG_DATA_HOME="$tmp/home/data" XDG_STATE_HOME="$tmp/home/state" XDG_RUNTIME_DIR="$tmp/runtime"
export QT_QPA_PLATFORM=xcb
status=0
"$@" || status=$?
exit "$status"
