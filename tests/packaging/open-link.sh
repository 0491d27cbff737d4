#!/usr/bin/env bash
# open-link.sh PROGRAM WORK: on a desktop (run it through scripts/with-desktop.sh)
# starts PROGRAM, chooses File > Internet > "Ruvud Result's Site." with the
# keyboard and waits for the browser window to show the page by its title.
# The page comes from a server of our own on 127.0.0.1: the web engine is
# told to use it as its proxy, so no request leaves the machine. WORK is a
# scratch folder for the program's home and the logs.
set -euo pipefail
program=$1
work=$2
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$work/home" "$work/run"
chmod 700 "$work/run"
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done' EXIT
fail() { echo "FAIL: $*"; cat "$work/program.log" 2>/dev/null || true; exit 1; }

python3 "$here/pageserver.py" "$work/port" "$work/requests.log" &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.1; done
[ -s "$work/port" ] || fail "the page server did not start"
proxy="http://127.0.0.1:$(cat "$work/port")"

HOME="$work/home" XDG_RUNTIME_DIR="$work/run" http_proxy="$proxy" https_proxy="$proxy" \
    no_proxy= "$program" >"$work/program.log" 2>&1 &
pid=$!
pids+=("$pid")

# Polls up to 30 s until COMMAND prints something; prints that.
await() {
    local found
    for _ in $(seq 150); do
        found=$("$@" 2>/dev/null | head -n 1 || true)
        if [ -n "$found" ]; then
            echo "$found"
            return 0
        fi
        kill -0 "$pid" 2>/dev/null || fail "the program ended early"
        sleep 0.2
    done
    return 1
}
visible() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l; }
# Polls until more than N windows of the program are visible (a menu opened).
await_more() {
    for _ in $(seq 150); do
        [ "$(visible)" -gt "$1" ] && return 0
        sleep 0.2
    done
    return 1
}

main=$(await xdotool search --name "^Dalvent's Ruvud Zelvo Generator\$") || fail "no main window"
xdotool windowactivate --sync "$main"
n=$(visible)
xdotool key --window "$main" --clearmodifiers alt+f
await_more "$n" || fail "the File menu did not open"
n=$(visible)
xdotool key --clearmodifiers i
await_more "$n" || fail "the Internet submenu did not open"
xdotool key --clearmodifiers Return

for _ in $(seq 150); do
    if xdotool search --name '^Loopback page$' >/dev/null 2>&1; then
        grep -q "GET http://" "$work/requests.log" || fail "the page did not come from the loopback server"
        echo "PASS: the link opened the browser on the loopback page"
        exit 0
    fi
    if xdotool search --name '^Web Browser$' >/dev/null 2>&1; then
        fail "the browser could not be started (a \"Web Browser\" message box)"
    fi
    kill -0 "$pid" 2>/dev/null || fail "the program ended early"
    sleep 0.2
done
fail "no browser window titled \"Loopback page\" within 30 s"
