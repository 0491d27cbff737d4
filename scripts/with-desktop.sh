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
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    [ -n "$wm_pid" ] && wait "$wm_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 143' TERM INT

# The server writes its display number to the given descriptor once it
# accepts clients. The number is picked at random among high ones, not the
# lowest free one: with many lanes starting and ending at once, a number just
# given up by an ending server could still be held by its last connections.
# A number in use makes the server stop at once; then another is tried.
started=""
for _ in $(seq 20); do
    number=$((RANDOM % 30000 + 100))
    rm -f "$tmp/display"
    Xvfb ":$number" -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$tmp/display" \
        >"$tmp/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$tmp/display" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    if [ -s "$tmp/display" ] && kill -0 "$xvfb_pid" 2>/dev/null; then
        started=yes
        break
    fi
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
done
[ -n "$started" ] || { cat "$tmp/xvfb.log" >&2; echo "with-desktop: the X server did not start" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$tmp/display")"

# The window manager keeps its configuration and cache in the temporary
# folder, not in the user's home.
mkdir -p "$tmp/config" "$tmp/cache"
XDG_CONFIG_HOME="$tmp/config" XDG_CACHE_HOME="$tmp/cache" \
    openbox --sm-disable >"$tmp/openbox.log" 2>&1 &
wm_pid=$!
# It is managing the screen once the root window names it.
for _ in $(seq 100); do
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
        break
    fi
    kill -0 "$wm_pid" 2>/dev/null || { cat "$tmp/openbox.log" >&2; exit 1; }
    sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
    { echo "with-desktop: the window manager did not start" >&2; exit 1; }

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
