#!/usr/bin/env bash
# package-check.sh OUT JOBS [CHECK...]: Debian's own checks on the package that
# scripts/build-package.sh left in OUT. CHECK is any of
#   lintian       lintian on the .changes (both .debs): no error, no warning
#   hardening     hardening-check on every binary, and the distribution's
#                 hardening flags on every compile of the build
#   reproducible  two clean builds of HEAD give the same bytes
#   piuparts      install, remove and purge in a clean root of this machine's
#                 Debian release (12 here)
#   autopkgtest   debian/tests against the installed package, in such a root
# (all of them by default). The clean root is made with debootstrap from this
# machine's Debian mirror once and kept in RUVUD_CHECK_CACHE
# (/var/cache/ruvud-zelvo-checks), outside the clone.
set -euo pipefail
out=$(cd "$1" && pwd)
jobs=$2
shift 2
checks=("$@")
[ ${#checks[@]} -gt 0 ] || checks=(lintian hardening reproducible piuparts autopkgtest)
here=$(cd "$(dirname "$0")/.." && pwd)
cache=${RUVUD_CHECK_CACHE:-/var/cache/ruvud-zelvo-checks}
deb=$(ls "$out"/ruvud-zelvo_*.deb)
changes=$(ls "$out"/ruvud-zelvo_*.changes)
release=$(. /etc/os-release && echo "$VERSION_CODENAME")
failed=()

step() { echo; echo "== $1"; }
as_root() {
    [ "$(id -u)" = 0 ] || { echo "$1 needs root (chroot, mounts): run make package-check as root"; return 1; }
}

# The autopkgtest root's mounts go even when the run is cut short.
testbed=""
unmount_testbed() {
    [ -n "$testbed" ] || return 0
    for fs in dev/pts dev sys proc; do
        if grep -q " $testbed/$fs " /proc/mounts; then
            umount "$testbed/$fs" || umount -l "$testbed/$fs" || true
        fi
    done
    # Nothing may stay mounted in what is removed.
    grep -q " $testbed/" /proc/mounts || rm -rf "$testbed"
    testbed=""
}
trap unmount_testbed EXIT

check_lintian() {
    # There is no override; one would go in debian/ruvud-zelvo.lintian-overrides,
    # with its reason in a comment above it.
    lintian --fail-on error,warning --display-info --info "$changes"
}

check_hardening() {
    local work status=0
    work=$(mktemp -d)
    dpkg-deb -x "$deb" "$work"
    # Debian 12's C library start files carry no control flow protection
    # marking, so the linker drops it from every program and library made on
    # it, Debian's own included; the compiler flag is still given (debian/rules).
    # The libraries call only memcpy, memmove and memset with sizes known at
    # run time, which the fortified headers leave as they are: the report then
    # says "only unprotected functions" with or without them, so fortification
    # is checked in the compile commands below instead.
    hardening-check --nocfprotection "$work/usr/bin/ruvud-zelvo" || status=1
    hardening-check --nocfprotection --nofortify "$work"/usr/lib/ruvud-zelvo/*.so || status=1
    rm -rf "$work"
    # Every compile of the package build, from CMake's list of them.
    local commands="$out/src/obj-$(dpkg-architecture -qDEB_HOST_GNU_TYPE)/compile_commands.json"
    python3 - "$commands" <<'PY' || status=1
import json, sys
commands = json.load(open(sys.argv[1]))
flags = ["-D_FORTIFY_SOURCE=2", "-fstack-protector-strong", "-fstack-clash-protection",
         "-fcf-protection", "-ffile-prefix-map="]
bad = 0
for entry in commands:
    lacking = [f for f in flags if f not in entry["command"]]
    if lacking:
        bad += 1
        print(f"{entry['file']}: compiled without {' '.join(lacking)}")
print(f"{len(commands)} compile commands, {len(commands) - bad} with every hardening flag")
sys.exit(1 if bad or not commands else 0)
PY
    return $status
}

check_reproducible() {
    bash "$here/scripts/check-reproducible.sh" HEAD "$jobs"
}

mirror() {
    apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 2>/dev/null |
        awk -v release="$release" '$2 == release { print $1; exit }'
}

base_tarball() {
    local tarball="$cache/$release-minbase.tar.gz"
    if [ ! -s "$tarball" ]; then
        local root m
        m=$(mirror)
        [ -n "$m" ] || { echo "no $release mirror in apt's sources" >&2; return 1; }
        mkdir -p "$cache"
        root=$(mktemp -d "$cache/root.XXXXXX")
        echo "making the $release base root from $m" >&2
        debootstrap --variant=minbase "$release" "$root" "$m" >"$cache/debootstrap.log" 2>&1 ||
            { tail -n 20 "$cache/debootstrap.log" >&2; rm -rf "$root"; return 1; }
        tar -C "$root" -czf "$tarball.part" . && mv "$tarball.part" "$tarball"
        rm -rf "$root"
    fi
    echo "$tarball"
}

check_piuparts() {
    as_root piuparts || return 1
    local tarball m
    tarball=$(base_tarball)
    m=$(mirror)
    # Without the recommended packages: with them, CUPS brings systemd and
    # scanner support, whose own state folders (/var/lib/systemd/coredump,
    # /var/lib/saned, ...) stay after the purge and would hide what this
    # package leaves. Nothing is ignored here.
    piuparts --basetgz="$tarball" --distribution="$release" --mirror="$m main" \
        --tmpdir="${TMPDIR:-/tmp}" --log-file="$out/piuparts.log" "$deb" >/dev/null ||
        { grep -E "ERROR|FAIL" "$out/piuparts.log" | head -n 40; return 1; }
    tail -n 1 "$out/piuparts.log"
}

check_autopkgtest() {
    # A throw-away copy of the clean root, with the kernel's file systems
    # mounted in it, as the chroot testbed needs (the user namespace testbed
    # wants subordinate ids for root, which this machine does not give).
    as_root autopkgtest || return 1
    local tarball status=0
    tarball=$(base_tarball)
    testbed=$(mktemp -d "${TMPDIR:-/tmp}/ruvud-autopkgtest.XXXXXX")
    tar -C "$testbed" -xzf "$tarball"
    cp /etc/resolv.conf "$testbed/etc/resolv.conf"
    for fs in proc sys dev dev/pts; do
        mount --bind "/$fs" "$testbed/$fs"
    done
    rm -rf "$out/autopkgtest"
    autopkgtest --output-dir="$out/autopkgtest" "$deb" "$out/src" -- chroot "$testbed" || status=$?
    unmount_testbed
    return $status
}

for check in "${checks[@]}"; do
    step "$check"
    start=$(date +%s)
    if "check_$check"; then
        echo "-- $check: passed ($(($(date +%s) - start)) s)"
    else
        echo "-- $check: FAILED ($(($(date +%s) - start)) s)"
        failed+=("$check")
    fi
done
echo
if [ ${#failed[@]} -gt 0 ]; then
    echo "package checks failed: ${failed[*]}"
    exit 1
fi
echo "package checks passed: ${checks[*]}"
