#!/bin/bash
# Tries the floor checks on a scratch copy of the tree: the copy with freshly seeded lists must
# pass, and each flaw put into it alone must fail with its message. Takes about twenty seconds,
# most of it configuring the copy; run it after changing tools/layering/.
set -euo pipefail
cd "$(dirname "$0")/../.."

copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' path; do [ -e "$path" ] && printf '%s\0' "$path"; done |
    tar -c --null -T - | tar -x -C "$copy"
cd "$copy"
git init -q
python3 tools/layering/seed.py --fresh >/dev/null || true
sed -i 's/# TODO reason$/# the scratch copy/' tools/layering/allowed-*.txt
git add -A
git -c user.name=test -c user.email=test@localhost commit -qm copy

failures=0
# expect <what> <message>: the check fails and prints the message; the copy is restored after.
expect() {
    local output
    if output=$(tools/check-layering 2>&1); then
        echo "FAIL $1: the check passed"
        failures=$((failures + 1))
    elif ! grep -qF -- "$2" <<<"$output"; then
        echo "FAIL $1: no \"$2\" in:"
        sed 's/^/    /' <<<"$output"
        failures=$((failures + 1))
    else
        echo "ok   $1"
    fi
    git checkout -q . && git clean -qfd
}

if output=$(tools/check-layering 2>&1); then echo "ok   the seeded copy passes"; else
    echo "FAIL the seeded copy:"
    sed 's/^/    /' <<<"$output"
    failures=$((failures + 1))
fi

sed -i '1i #include "statements/chunks/chunk.h"' foundation/values/value.cpp
expect "an upward include" \
    'foundation/values/value.cpp:1: #include "statements/chunks/chunk.h"  (floor 2 "foundation" -> floor 10'

mkdir -p unplaced && echo '#include "foundation/values/value.h"' >unplaced/file.cpp
expect "a file on no floor" "unplaced/file.cpp"

echo 'objects/gone.cpp -> exec/gone.h  # it was once' >>tools/layering/allowed-includes.txt
expect "a stale include entry" "objects/gone.cpp -> exec/gone.h no longer exists"

echo 'objects/dispatch/dispatch.cpp -> stack/core/stack.h  # the link group' >>tools/layering/allowed-includes.txt
expect "an entry the link group makes needless" "objects/dispatch/dispatch.cpp -> stack/core/stack.h needs no entry"

echo 'target_link_libraries(ry_graphics INTERFACE ry_stack)' >>graphics/CMakeLists.txt
expect "an upward interface link" 'ry_graphics -> ry_stack  (floor 3 "graphics, vm" -> floor 7'

echo 'target_link_libraries(arithmetic_tests PRIVATE ry_script)' >>modules/arithmetic/CMakeLists.txt
expect "a test linking above its floor" "arithmetic_tests -> ry_script  (a test in modules/arithmetic/"

echo 'target_link_libraries(ry_vm PRIVATE ry_objects)' >>vm/CMakeLists.txt
echo 'ry_vm -> ry_objects' >>tools/layering/allowed-links.txt
expect "an entry without a reason" "ry_vm -> ry_objects needs a one-line reason"

echo 'target_link_libraries(ry_vm PRIVATE ry_objects)' >>vm/CMakeLists.txt
echo 'ry_vm -> ry_objects  # TODO reason' >>tools/layering/allowed-links.txt
expect "an entry with a TODO reason" "ry_vm -> ry_objects needs a one-line reason"

echo 'ry_vm -> ry_script  # it was once' >>tools/layering/allowed-links.txt
expect "a stale link entry" "ry_vm -> ry_script no longer exists"

sed -i 's/`ry_app`, `vantrel`/`ry_app`, `ry_gone`, `vantrel`/' CONTRIBUTING.md
expect "a table library the build lacks" "the floor table names ry_gone"

[ "$failures" -eq 0 ] || { echo "$failures failed"; exit 1; }
