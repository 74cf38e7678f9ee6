#!/bin/sh
# brask beside whichever of nano, vim, mcedit, joe and jstar are installed, on one 80 x 25
# pseudo-terminal: bytes and writes per screen and per key, peak memory, quit time, idle wake-ups.
# The other editors are not installed here; the table says which were skipped.
# Usage: bench/peers/run.sh [path/to/brask] [measure.py options, e.g. --runs 10 --sessions 5]
set -e
here=$(cd "$(dirname "$0")" && pwd)
if [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; then
    brask=$1
    shift
else
    # The program as a user runs it: the optimised build of scripts/setup run.
    root=$here/../..
    cmake -S "$root" -B "$root/build-run" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRASK_TESTS=OFF \
        -DBRASK_BENCH=OFF >/dev/null
    cmake --build "$root/build-run" --target brask >/dev/null
    brask=$root/build-run/app/brask
fi
# The floor program, where a C compiler can link it statically.
floor_dir=$(mktemp -d)
trap 'rm -rf "$floor_dir"' EXIT
if cc -O2 -static -o "$floor_dir/floor" "$here/floor.c" 2>/dev/null; then
    set -- --floor "$floor_dir/floor" "$@"
fi
python3 "$here/measure.py" "$brask" "$@"
