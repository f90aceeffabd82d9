#!/usr/bin/env bash
# Sets up, builds and starts zor. Arguments go to the program (default: show).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup-deps.sh
cmake --preset run >/dev/null
cmake --build --preset run
if [[ $# -eq 0 ]]; then set -- show; fi
exec build/run/bin/zorctl "$@"
