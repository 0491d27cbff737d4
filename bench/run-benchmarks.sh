#!/usr/bin/env bash
# run-benchmarks.sh BUILD_DIR
#
# Runs every benchmark three times: under Qt's offscreen platform, on a private
# X display with a window manager (scripts/with-desktop.sh, xcb), and on a
# private headless sway (scripts/with-wayland.sh, wayland). Each run's
# whole output goes to BUILD_DIR/bench/logs; at the end the table lines of all
# runs (see bench/bench_startup.cpp) are printed as one table, which is also
# written with bench/benchmarks.md.in into docs/benchmarks.md. A figure whose
# name does not say its platform gets it added. The start-up figures are also
# taken on GNOME and KDE: mutter on Wayland and its Xwayland, KWin on Wayland
# and on X11 (scripts/with-wayland.sh --mutter or --kwin, with-desktop.sh
# --kwin), the program against the bare one in the same session.
set -euo pipefail

benchmarks=(bench_drawnumbers bench_paste bench_startup)

here=$(cd "$(dirname "$0")" && pwd)

# run-benchmarks.sh --lane NAME BUILD_DIR: one platform, in this environment.
if [ "${1:-}" = "--lane" ]; then
    lane=$2
    build=$(cd "$3" && pwd)
    logs="$build/bench/logs"
    # A desktop session's lane: its start-up alone.
    [ -n "${RUVUD_BENCH_SESSION:-}" ] && benchmarks=(bench_startup)
    for name in "${benchmarks[@]}"; do
        program="$build/bench/$name"
        log="$logs/$name-$lane.txt"
        if [ ! -x "$program" ]; then
            echo "== $name ($lane): not built, left out" | tee "$log"
            continue
        fi
        echo "== $name ($lane)"
        status=0
        "$program" >"$log" 2>&1 || status=$?
        grep -v $'^TABLE\t' "$log" || true
        [ "$status" -eq 0 ] || echo "== $name ($lane) ended with status $status"
    done
    exit 0
fi

build=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
logs="$build/bench/logs"
rm -rf "$logs"
mkdir -p "$logs"
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen \
    bash "$here/run-benchmarks.sh" --lane offscreen "$build"
bash "$here/../scripts/with-desktop.sh" bash "$here/run-benchmarks.sh" --lane xcb "$build" ||
    echo "== the private X display did not start; the xcb figures are left out"
bash "$here/../scripts/with-wayland.sh" bash "$here/run-benchmarks.sh" --lane wayland "$build" ||
    echo "== the private Wayland compositor did not start; the wayland figures are left out"
sessions=(gnome-wayland gnome-x11 kde-wayland kde-x11)
declare -A session_name=([gnome-wayland]="GNOME, mutter, Wayland" [gnome-x11]="GNOME, mutter's Xwayland"
    [kde-wayland]="KDE, KWin, Wayland" [kde-x11]="KDE, KWin, X11")
declare -A session_start=([gnome-wayland]="with-wayland.sh --mutter"
    [gnome-x11]="with-wayland.sh --mutter --x11" [kde-wayland]="with-wayland.sh --kwin"
    [kde-x11]="with-desktop.sh --kwin")
for session in "${sessions[@]}"; do
    read -r -a start <<<"${session_start[$session]}"
    RUVUD_BENCH_SESSION="${session_name[$session]}" bash "$here/../scripts/${start[0]}" "${start[@]:1}" \
        bash "$here/run-benchmarks.sh" --lane "$session" "$build" ||
        echo "== the $session session did not start; its figures are left out"
done

measured="Measured by \`make bench\` on $(nproc) cores, $(date -u '+%Y-%m-%d %H:%M UTC'), load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)."
table="$logs/table.md"
{
for lane in offscreen xcb wayland "${sessions[@]}"; do
    for name in "${benchmarks[@]}"; do
        log="$logs/$name-$lane.txt"
        [ -f "$log" ] || continue
        awk -F'\t' -v lane="$lane" '
            $1 == "TABLE" && NF >= 6 {
                figure = $2
                if (figure !~ /\((offscreen|xcb|wayland|GNOME|KDE)/)
                    figure = figure " (" lane ")"
                print figure "\t" $3 "\t" $4 "\t" $5 "\t" $6
            }' "$log"
    done
done
# The memory at the splash on Wayland against the same on X11.
peak() {
    awk -F'\t' '$1 == "TABLE" && $2 ~ /^Peak memory at the first window/ { split($3, v, " "); print v[1] }' \
        "$logs/bench_startup-$1.txt" 2>/dev/null | head -n 1
}
wayland=$(peak wayland)
x11=$(peak xcb)
if [ -n "$wayland" ] && [ -n "$x11" ]; then
    awk -v w="$wayland" -v x="$x11" 'BEGIN {
        printf "Peak memory at the first window (splash), Wayland against X11\t%.1f MiB\t%.1f MiB\t%.2f\t≤ 1.30\n", w, x, w / x }'
fi
} | awk -F'\t' '
    BEGIN { n = 0; w[1] = length("Figure"); w[2] = length("Ours"); w[3] = length("Reference");
            w[4] = length("Ratio") }
    { n++; for (i = 1; i <= 5; i++) { cell[n, i] = $i; if (i < 5 && length($i) > w[i]) w[i] = length($i) } }
    END {
        printf "| %-*s | %*s | %*s | %*s | %s |\n", w[1], "Figure", w[2], "Ours", w[3], "Reference", w[4], "Ratio", "Goal"
        printf "| %s | %s: | %s: | %s: | %s |\n", dashes(w[1]), dashes(w[2] - 1), dashes(w[3] - 1), dashes(w[4] - 1), "------"
        for (r = 1; r <= n; r++)
            printf "| %-*s | %*s | %*s | %*s | %s |\n", w[1], cell[r, 1], w[2], cell[r, 2], w[3], cell[r, 3], w[4], cell[r, 4], cell[r, 5]
    }
    function dashes(k,   s) { s = ""; while (k-- > 0) s = s "-"; return s }' >"$table"

echo
echo "$measured"
cat "$table"

# The figures whose ratio is above their goal ("≤ 1.20").
# A figure without a goal ("(part of the above)") explains the one above it.
missed=$(awk -F'|' 'NR > 2 { goal = $6; if (goal !~ /≤/) next; sub(/^ *≤ */, "", goal); ratio = $5 + 0
    if (ratio > goal + 0) { name = $2; gsub(/^ +| +$/, "", name); print name } }' "$table")
if [ -z "$missed" ]; then
    verdict="Every figure meets its goal in this run."
else
    verdict="These figures miss their goal in this run: $(echo "$missed" | paste -sd ';' | sed 's/;/; /g')."
fi
page="$here/../docs/benchmarks.md"
awk -v measured="$measured" -v verdict="$verdict" -v table="$table" '
    $0 == "@MEASURED@" { print measured; next }
    $0 == "@VERDICT@" { print verdict; next }
    $0 == "@TABLE@" { while ((getline line < table) > 0) print line; next }
    { print }' "$here/benchmarks.md.in" >"$page"
echo "Written to docs/benchmarks.md"
