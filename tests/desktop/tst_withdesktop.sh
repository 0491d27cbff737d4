#!/usr/bin/env bash
# tst_withdesktop.sh WITH-DESKTOP-SCRIPT
#
# The desktop lane starts even when the window manager cannot open the first
# display it gets (as when another X server outside a chroot answers for the
# same number): it goes on to another display and runs the command there with
# its window manager.
set -euo pipefail
script="$1"

work=$(mktemp -d "${TMPDIR:-/tmp}/ruvud-withdesktop.XXXXXX")
trap 'rm -rf "$work"' EXIT

# A window manager that fails on the first display as openbox does, and is
# the real one after that.
mkdir "$work/bin"
cat >"$work/bin/openbox" <<SH
#!/bin/sh
if [ ! -e "$work/failed-once" ]; then
    echo "\$DISPLAY" >"$work/failed-once"
    echo "Openbox-Message: Failed to open the display from the DISPLAY environment variable." >&2
    exit 1
fi
exec $(command -v openbox) "\$@"
SH
chmod +x "$work/bin/openbox"

status=0
output=$(PATH="$work/bin:$PATH" bash "$script" \
    sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK && echo "ran on $DISPLAY"' 2>&1) || status=$?
if [ "$status" -ne 0 ] || [ ! -e "$work/failed-once" ]; then
    echo "FAIL: the lane did not start (status $status):"
    echo "$output"
    exit 1
fi
first=$(cat "$work/failed-once")
case "$output" in
*"ran on $first"*) echo "FAIL: the command ran on the display the window manager refused"; exit 1 ;;
*"window id"*"ran on "*) echo "PASS: the window manager refused $first; the lane went on to another display" ;;
*) echo "FAIL: no window manager on the display:"; echo "$output"; exit 1 ;;
esac
