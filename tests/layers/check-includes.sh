#!/bin/bash
# check-includes.sh BUILD_DIR PROBE:HEADER:OUTCOME...
# Builds each probe target and checks its outcome: "builds", or "fails" with
# the compiler saying that it cannot find HEADER.
set -u
build=$1
shift
failed=0
for probe in "$@"; do
    IFS=: read -r target header outcome <<<"$probe"
    output=$(cmake --build "$build" --target "$target" 2>&1)
    status=$?
    case $outcome in
    builds)
        if [ $status -ne 0 ]; then
            echo "FAIL $target: including $header should build, but:"
            echo "$output"
            failed=1
        else
            echo "ok   $target: $header builds"
        fi
        ;;
    fails)
        if [ $status -eq 0 ]; then
            echo "FAIL $target: including $header built, though it points up"
            failed=1
        elif ! grep -qF "$header: No such file or directory" <<<"$output"; then
            echo "FAIL $target: including $header failed for another reason:"
            echo "$output"
            failed=1
        else
            echo "ok   $target: $header is not found"
            grep -F "$header: No such file or directory" <<<"$output" | head -n 1
        fi
        ;;
    esac
done
exit $failed
