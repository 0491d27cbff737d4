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
# own; its exit status is this script's. Under KWin, RUVUD_KWIN_KEYS may name
# the tests' fake-input client (tests/wayland/kwinkeys.c): COMMAND then gets
# in it a command that runs the client as KWin lets it type.
set -euo pipefail
kwin_keys=${RUVUD_KWIN_KEYS:-}
unset RUVUD_KWIN_KEYS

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
media_pids=""
cleanup() {
    if [ -n "$media_pids" ]; then
        kill -TERM $media_pids 2>/dev/null || true
        wait $media_pids 2>/dev/null || true
    fi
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
if [ "$(id -u)" -eq 0 ]; then
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups --pdeathsig TERM)
fi
if [ "$compositor" = mutter ] || [ "$compositor" = kwin ]; then
    # Their interfaces (screen cast, remote desktop, scripting, screenshots)
    # are on the session bus; the bus runs as the compositor's user.
    mkdir -p "$tmp/bus"
    [ "$(id -u)" -ne 0 ] || chown nobody:nogroup "$tmp/bus"
    start_session_bus "$tmp/bus" "${as_user[@]}" || exit 1
fi
# No bar, no background, no Xwayland: only the windows under test.
cat >"$tmp/sway.conf" <<'EOF'
output HEADLESS-1 resolution 1280x1024
xwayland disable
focus_follows_mouse no
EOF
chmod 644 "$tmp/sway.conf"

# What the compositor runs with, and the programs beside it (PipeWire).
compositor_env=(env -i PATH="$PATH" HOME="$tmp/compositor/home"
    XDG_RUNTIME_DIR="$tmp/compositor/runtime" XDG_CONFIG_HOME="$tmp/compositor/home")
if [ -n "${session_bus_pid:-}" ]; then
    compositor_env+=(DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS")
fi

# Starts the compositor in a fresh folder of its own; true once it accepts
# clients on its socket (sway: and answers on its IPC socket). A busy machine
# gets a minute for that.
start_compositor() {
    rm -rf "$tmp/compositor"
    mkdir -p "$tmp/compositor/runtime" "$tmp/compositor/home"
    chmod 700 "$tmp/compositor/runtime"
    if [ "$compositor" = kwin ] && [ -n "$kwin_keys" ]; then
        # KWin 5 offers its fake input only to a client that a desktop file
        # names, with the interface among those it asks for: KWin reads the
        # client's program from /proc, so the client runs as KWin's user.
        # KWin 6 finds no such file there; it trusts every client when told
        # to (KWIN_WAYLAND_NO_PERMISSION_CHECKS, below).
        mkdir -p "$tmp/compositor/home/.local/share/applications"
        install -m 755 "$kwin_keys" "$tmp/compositor/kwin-keys"
        cat >"$tmp/compositor/home/.local/share/applications/ruvud-kwin-keys.desktop" <<EOF
[Desktop Entry]
Type=Application
Name=Test keys
Exec=$tmp/compositor/kwin-keys
NoDisplay=true
X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input
EOF
    fi
    [ "$(id -u)" -ne 0 ] || chown -R nobody:nogroup "$tmp/compositor"
    case "$compositor" in
    sway)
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
        # The binary carries a file capability (to raise its own limits),
        # which a sandbox that does not grant it refuses to run: a copy
        # without it runs there.
        local kwin
        kwin=$(command -v kwin_wayland)
        if ! "${as_user[@]}" "$kwin" --version >/dev/null 2>&1; then
            cp "$kwin" "$tmp/compositor/kwin_wayland"
            chmod 755 "$tmp/compositor/kwin_wayland"
            kwin="$tmp/compositor/kwin_wayland"
        fi
        setsid "${as_user[@]}" "${compositor_env[@]}" KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 \
            KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 \
            "$kwin" --virtual --socket wayland-1 --width 1280 --height 1024 \
            --no-lockscreen --no-global-shortcuts --no-kactivities \
            </dev/null >"$tmp/compositor.log" 2>&1 &
        compositor_pid=$!
        ;;
    esac
    socket="$tmp/compositor/runtime/wayland-1"
    local deadline=$((SECONDS + 60)) ipc
    while [ $SECONDS -lt $deadline ]; do
        kill -0 "$compositor_pid" 2>/dev/null || return 1
        if [ -S "$socket" ]; then
            [ "$compositor" != sway ] && return 0
            ipc=$(compgen -G "$tmp/compositor/runtime/sway-ipc.*.sock" | head -n 1 || true)
            if [ -n "$ipc" ] && SWAYSOCK=$ipc swaymsg -t get_version >/dev/null 2>&1; then
                export SWAYSOCK=$ipc
                return 0
            fi
        fi
        sleep 0.1
    done
    return 1
}

# Ends the compositor of a start that failed.
stop_compositor() {
    [ -n "$compositor_pid" ] || return 0
    kill -KILL -- "-$compositor_pid" "$compositor_pid" 2>/dev/null || true
    wait "$compositor_pid" 2>/dev/null || true
    compositor_pid=""
}

# A compositor that fails or crashes while it starts (seen on busy machines
# and in fresh roots) is started again, up to five times.
ready=""
for attempt in 1 2 3 4 5; do
    if start_compositor; then
        ready=yes
        break
    fi
    echo "with-wayland: $compositor did not start (attempt $attempt); its output:" >&2
    sed 's/^/  /' "$tmp/compositor.log" >&2
    stop_compositor
done
if [ -z "$ready" ]; then
    echo "with-wayland: $compositor did not start" >&2
    # GNOME's and KDE's compositors may not start headless on a machine
    # (a sandbox, an old release): their rows are skipped then.
    if [ "$compositor" = mutter ] || [ "$compositor" = kwin ]; then
        exit 77
    fi
    exit 1
fi

# mutter's Xwayland, for X11 clients: its display and the key it lets them in with.
if [ "$compositor" = mutter ] && [ "$platform" = xcb ]; then
    xwayland=""
    for _ in $(seq 600); do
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

# mutter casts the screen over PipeWire, as to a screen-sharing program: a
# PipeWire of the session's own and its session manager, as mutter's user,
# with their sockets in mutter's runtime folder. COMMAND gets that folder in
# RUVUD_PIPEWIRE_RUNTIME_DIR once PipeWire answers there.
if [ "$compositor" = mutter ] && [ "$platform" = wayland ] && command -v pipewire >/dev/null \
    && command -v wireplumber >/dev/null; then
    "${as_user[@]}" "${compositor_env[@]}" pipewire </dev/null >"$tmp/pipewire.log" 2>&1 &
    media_pids=$!
    for _ in $(seq 600); do
        [ -S "$tmp/compositor/runtime/pipewire-0" ] && break
        kill -0 "$media_pids" 2>/dev/null || break
        sleep 0.1
    done
    if [ -S "$tmp/compositor/runtime/pipewire-0" ]; then
        "${as_user[@]}" "${compositor_env[@]}" wireplumber </dev/null >"$tmp/wireplumber.log" 2>&1 &
        media_pids="$media_pids $!"
        export RUVUD_PIPEWIRE_RUNTIME_DIR="$tmp/compositor/runtime"
    else
        echo "with-wayland: PipeWire did not start; its output:" >&2
        sed 's/^/  /' "$tmp/pipewire.log" >&2
    fi
fi

# The tests' keys on KWin: its fake-input client, started as KWin's user.
if [ "$compositor" = kwin ] && [ -n "$kwin_keys" ]; then
    cat >"$tmp/kwin-keys" <<EOF
#!/bin/sh
exec ${as_user[*]} env -i WAYLAND_DISPLAY=$socket "$tmp/compositor/kwin-keys" "\$@"
EOF
    chmod 755 "$tmp/kwin-keys"
    export RUVUD_KWIN_KEYS="$tmp/kwin-keys"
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
