#!/usr/bin/env bash
# tst_withwayland.sh WITH-WAYLAND-SCRIPT
#
# The Wayland lane starts even when its compositor crashes while it starts
# (as sway did in fresh roots and on busy machines): it is started again, and
# the command runs on the one that came up.
set -euo pipefail
script="$1"

work=$(mktemp -d "${TMPDIR:-/tmp}/ruvud-withwayland.XXXXXX")
trap 'rm -rf "$work"' EXIT
# The compositor runs as nobody when this runs as root: it must reach the
# stand-in and leave its mark.
chmod 755 "$work"
mkdir -m 1777 "$work/marks"

# A sway that crashes on its first start, and is the real one after that.
mkdir "$work/bin"
cat >"$work/bin/sway" <<SH
#!/bin/sh
if [ ! -e "$work/marks/crashed-once" ]; then
    : >"$work/marks/crashed-once"
    kill -SEGV \$\$
fi
exec $(command -v sway) "\$@"
SH
chmod 755 "$work/bin" "$work/bin/sway"

status=0
output=$(PATH="$work/bin:$PATH" bash "$script" \
    sh -c 'swaymsg -t get_version >/dev/null && echo "ran on $WAYLAND_DISPLAY"' 2>&1) || status=$?
if [ ! -e "$work/marks/crashed-once" ]; then
    echo "FAIL: the stand-in compositor never ran:"
    echo "$output"
    exit 1
fi
case "$status:$output" in
0:*"did not start (attempt 1)"*"ran on "*)
    echo "PASS: sway crashed at its first start; the lane started it again and ran" ;;
*)
    echo "FAIL: the lane did not come up after the crash (status $status):"
    echo "$output"
    exit 1 ;;
esac
