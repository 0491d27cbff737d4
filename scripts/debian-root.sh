#!/usr/bin/env bash
# debian-root.sh SUITE [COMMAND...]
#
# Runs the README's `make test` (or COMMAND, run by bash in the source folder)
# in a root of the Debian suite SUITE (trixie, forky, ...), as on a fresh
# machine of that release. The root is made with debootstrap from the package
# mirror of this machine's apt sources and kept between runs outside the clone
# (RUVUD_DEBIAN_ROOT_CACHE, by default /var/cache/ruvud-zelvo, one folder per
# suite), together with its build folder; it is made again from nothing when it
# is older than RUVUD_DEBIAN_ROOT_MAX_AGE_DAYS (7).
#
# A suite debootstrap has no script for (a testing release newer than this
# machine's debootstrap) is made with the script for sid, which fits every
# release since. The mirror may be a snapshot whose testing Release file is
# past its Valid-Until date: the root's apt accepts that.
#
# The clone's files (tracked, and untracked ones git does not ignore) are
# copied into the root. /proc, /sys, /dev and /dev/pts are bind-mounted; the
# packages are installed with the network, and the tests then run in a network
# namespace of their own that has only loopback: no test can reach another
# machine, and the X servers of the desktop lane have abstract sockets of
# their own, apart from those of this machine's displays. CI (the variable) is
# handed on, so warnings are fatal in the root exactly when they are here.
# Every mount is undone and every process left in the root is ended when the
# run ends, fails or is interrupted. Needs root (or sudo); the exit status is
# COMMAND's.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
if [ "$(id -u)" -ne 0 ]; then
    exec sudo --preserve-env=RUVUD_DEBIAN_ROOT_CACHE,RUVUD_DEBIAN_ROOT_MAX_AGE_DAYS,RUVUD_DEBIAN_MIRROR,JOBS,CI \
        bash "$here/scripts/debian-root.sh" "$@"
fi

if [ $# -eq 0 ] || [[ ! "$1" =~ ^[a-z][a-z0-9-]*$ ]]; then
    echo "usage: $0 SUITE [COMMAND...]   (SUITE: a Debian suite, e.g. trixie or forky)" >&2
    exit 2
fi
suite=$1
shift
cache=${RUVUD_DEBIAN_ROOT_CACHE:-/var/cache/ruvud-zelvo}/$suite
max_age_days=${RUVUD_DEBIAN_ROOT_MAX_AGE_DAYS:-7}
root=$cache/root
tree=/home/ci/ruvud-zelvo
started=$SECONDS

say() { echo "debian-root ($suite): $*" >&2; }
stage() { say "$1 ($((SECONDS - started)) s)"; }

for tool in debootstrap unshare ip; do
    command -v "$tool" >/dev/null || {
        say "$tool is missing; scripts/install-deps.sh installs it"
        exit 1
    }
done

# The Debian mirror of this machine: the first URI that serves its own
# release, in the one-line or the deb822 form of the apt sources.
host_suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
mirror=${RUVUD_DEBIAN_MIRROR:-}
if [ -z "$mirror" ]; then
    mirror=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null \
        | awk -v s="$host_suite" '$1 == "deb" { for (i = 2; i < NF; i++) if ($i !~ /^\[/ && $(i + 1) == s) { print $i; exit } }' || true)
fi
if [ -z "$mirror" ]; then
    mirror=$(cat /etc/apt/sources.list.d/*.sources 2>/dev/null | awk -v s="$host_suite" '
        /^[ \t]*$/ { if (uri != "" && found) { print uri; exit } uri = ""; found = 0; next }
        tolower($1) == "uris:" { uri = $2 }
        tolower($1) == "suites:" { for (i = 2; i <= NF; i++) if ($i == s) found = 1 }
        END { if (uri != "" && found) print uri }' | head -n 1 || true)
fi
[ -n "$mirror" ] || { say "no Debian mirror found in /etc/apt (set RUVUD_DEBIAN_MIRROR)"; exit 1; }
security_mirror=${mirror%/debian}/debian-security

mkdir -p "$cache"
# One run at a time per root.
exec 9>"$cache/lock"
flock 9

mounted=()
cleanup() {
    local status=$?
    trap - EXIT INT TERM HUP
    # Whatever still runs inside the root (a server a test left, a build) is
    # ended first, or its mounts stay busy.
    local pids=() p
    for p in /proc/[0-9]*; do
        [ "$(readlink "$p/root" 2>/dev/null)" = "$root" ] && pids+=("${p#/proc/}")
    done
    if [ ${#pids[@]} -gt 0 ]; then
        kill -TERM "${pids[@]}" 2>/dev/null || true
        sleep 2
        kill -KILL "${pids[@]}" 2>/dev/null || true
    fi
    local i
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}" 2>/dev/null \
            || say "could not unmount ${mounted[i]}"
    done
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

# A root older than the limit, or one whose making did not finish, is made
# again from nothing.
if [ -f "$root/.ruvud-ready" ] \
    && [ -n "$(find "$root/.ruvud-ready" -mtime "+$((max_age_days - 1))" 2>/dev/null)" ]; then
    say "the root is older than $max_age_days days; making it again"
    rm -f "$root/.ruvud-ready"
fi
if [ ! -f "$root/.ruvud-ready" ]; then
    stage "making a $suite root from $mirror"
    # Nothing may be mounted below a root that is removed.
    if grep -q " $root/" /proc/self/mounts; then
        say "something is still mounted below $root; unmount it first"
        exit 1
    fi
    rm -rf "$root" "$root.new"
    script=()
    [ -e "/usr/share/debootstrap/scripts/$suite" ] || script=(/usr/share/debootstrap/scripts/sid)
    debootstrap --variant=minbase --include=git,make,ca-certificates,sudo \
        "$suite" "$root.new" "$mirror" "${script[@]}" >"$cache/debootstrap.log" 2>&1 || {
        tail -n 30 "$cache/debootstrap.log" >&2
        say "debootstrap failed; its log is $cache/debootstrap.log"
        exit 1
    }
    # The suite's updates and security suites, where the mirror has them
    # (unstable has neither).
    {
        echo "deb $mirror $suite main"
        for extra in "$mirror $suite-updates" "$security_mirror $suite-security"; do
            read -r uri name <<<"$extra"
            /usr/lib/apt/apt-helper -qq download-file "$uri/dists/$name/InRelease" "$cache/probe" \
                >/dev/null 2>&1 && echo "deb $uri $name main"
            rm -f "$cache/probe"
        done
    } >"$root.new/etc/apt/sources.list"
    echo 'Acquire::Check-Valid-Until "false";' >"$root.new/etc/apt/apt.conf.d/80ruvud-snapshot"
    mv "$root.new" "$root"
    touch "$root/.ruvud-ready"
    stage "root made"
fi

bind() {
    mkdir -p "$root$1"
    mount --bind "$1" "$root$1"
    mounted+=("$root$1")
}
bind /proc
bind /sys
bind /dev
bind /dev/pts
# A shared-memory folder of the root's own (the web engine needs one).
mount -t tmpfs -o mode=1777,nosuid,nodev tmpfs "$root/dev/shm"
mounted+=("$root/dev/shm")
cp /etc/resolv.conf "$root/etc/resolv.conf"
[ -s "$root/etc/hosts" ] || printf '127.0.0.1\tlocalhost\n::1\tlocalhost ip6-localhost ip6-loopback\n' >"$root/etc/hosts"

# The clone's files replace the last run's; the build folder stays, so that a
# later run builds only what changed (the copies keep their times).
stage "copying the clone into the root"
mkdir -p "$root$tree"
find "$root$tree" -mindepth 1 -maxdepth 1 ! -name build -exec rm -rf {} +
git -C "$here" ls-files -z --cached --others --exclude-standard \
    | (cd "$here" && xargs -0 -r sh -c 'for f; do [ -e "$f" ] || [ -L "$f" ] && printf "%s\0" "$f"; done' sh) \
    | tar -C "$here" --null --no-recursion -T - -cf - \
    | tar -C "$root$tree" -xf -

in_root() {
    env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        TERM="${TERM:-dumb}" LANG=C.UTF-8 ${JOBS:+JOBS="$JOBS"} ${CI:+CI="$CI"} \
        chroot "$root" "$@"
}

# Packages are installed with the network; the tests run without it.
stage "installing what is missing"
in_root bash -c "cd $tree && bash scripts/install-deps.sh" &
wait $!

if [ $# -eq 0 ]; then
    set -- make test ${JOBS:+JOBS="$JOBS"}
fi
stage "running $* in the root"
# Waited for in the background, so that a signal to this script ends the run
# at once (the clean-up ends what runs in the root).
status=0
unshare --net bash -c 'ip link set lo up && exec "$@"' sh \
    env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    TERM="${TERM:-dumb}" LANG=C.UTF-8 ${CI:+CI="$CI"} \
    chroot "$root" bash -c 'cd "$0" && exec "$@"' "$tree" "$@" &
wait $! || status=$?
stage "done, status $status"
exit "$status"
