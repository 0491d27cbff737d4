#!/usr/bin/env bash
# check-subjects.sh: fails when a commit since the rule began has a subject
# longer than 72 characters (git log --oneline, git shortlog and review tools
# cut there; the why goes in the body). Commits before 1e0c681 are history
# that has been published and is left as it is. Where that commit is not in
# the clone (a shallow one), there is nothing to compare against: it says so.
set -euo pipefail
cd "$(dirname "$0")/.."
since=1e0c681
limit=72
if ! git rev-parse -q --verify "$since^{commit}" >/dev/null; then
    echo "check-subjects: $since is not in this clone; nothing checked" >&2
    exit 0
fi
# Lengths in characters, not bytes: a subject may hold a dash or a letter
# beyond ASCII.
export LC_ALL=C.UTF-8
long=
while IFS=$'\t' read -r hash subject; do
    [ "${#subject}" -gt "$limit" ] && long+="$hash $subject"$'\n'
done < <(git log --format='%h%x09%s' "$since..HEAD")
if [ -n "$long" ]; then
    echo "check-subjects: subjects longer than $limit characters:" >&2
    printf %s "$long" >&2
    exit 1
fi
