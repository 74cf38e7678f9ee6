#!/bin/sh
# Measures brask's start-up time and memory beside nano and vim -u NONE on one pseudo-terminal.
# Usage: bench/startup/run.sh [path/to/brask] [runs]
set -e
here=$(dirname "$0")
brask=${1:-$here/../../build/app/brask}
if ! command -v nano >/dev/null 2>&1; then
    apt-get update >/dev/null && apt-get install -y nano >/dev/null
fi
exec python3 "$here/measure.py" "$brask" "${2:-10}"
