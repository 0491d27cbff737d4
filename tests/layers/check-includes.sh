#!/bin/bash
# check-includes.sh BUILD_DIR CASE...
# Each CASE is one of
#   PROBE:HEADER:builds   the probe target builds
#   PROBE:HEADER:fails    the probe fails, the compiler saying that it cannot
#                         find HEADER (in GCC's or clang's words)
#   scan:DIR:clean        no source under DIR includes a path with a ".."
#                         part, which would reach past the include roots
#   scan:DIR:dirty        some source under DIR does (the scan's own fixture)
set -u
build=$1
shift
failed=0

# The line a compiler prints when it cannot find a header: GCC says
# "HEADER: No such file or directory", clang "'HEADER' file not found".
not_found() {
    grep -F -e "$1: No such file or directory" -e "'$1' file not found"
}

# Every include whose path climbs out of the folder it is written in.
relative_includes() {
    grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]([^">]*/)?\.\./' \
        --include='*.h' --include='*.cpp' "$1"
}

for case in "$@"; do
    IFS=: read -r target subject outcome <<<"$case"
    if [ "$target" = scan ]; then
        found=$(relative_includes "$subject")
        case $outcome in
        clean)
            if [ -n "$found" ]; then
                echo "FAIL scan $subject: includes that climb out of their folder:"
                echo "$found"
                failed=1
            else
                echo "ok   scan $subject: no include climbs out of its folder"
            fi
            ;;
        dirty)
            if [ -z "$found" ]; then
                echo "FAIL scan $subject: the fixture's climbing include was not found"
                failed=1
            else
                echo "ok   scan $subject: finds $found"
            fi
            ;;
        esac
        continue
    fi
    header=$subject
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
        elif ! not_found "$header" <<<"$output" >/dev/null; then
            echo "FAIL $target: including $header failed for another reason:"
            echo "$output"
            failed=1
        else
            echo "ok   $target: $header is not found"
            not_found "$header" <<<"$output" | head -n 1
        fi
        ;;
    esac
done
exit $failed
