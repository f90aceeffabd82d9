#!/usr/bin/env bash
# Sets up, builds and starts zor against the virtual mouse (zorsim), which keeps its memory in
# $XDG_STATE_HOME/zor/zorsim-memory.bin between runs. With ZOR_HID_BACKEND=hidraw in the
# environment the real mouse is used instead. `monitor` runs the tray monitor zormon in the
# foreground; other arguments go to zorctl (default: show).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup-deps.sh
cmake --preset run >/dev/null
cmake --build --preset run
bin=build/run/bin
if [[ $# -eq 0 ]]; then set -- show; fi

if [[ "${ZOR_HID_BACKEND:-sim}" == sim ]]; then
  export ZOR_HID_BACKEND=sim
  if ! "$bin/zorsim" ctl read 0 1 >/dev/null 2>&1; then
    state="${XDG_STATE_HOME:-$HOME/.local/state}/zor/zorsim-memory.bin"
    mkdir -p "$(dirname "$state")"
    "$bin/zorsim" --state "$state" &
    sim=$!
    trap 'kill "$sim" 2>/dev/null; wait "$sim" 2>/dev/null || true' EXIT
    for _ in $(seq 100); do
      "$bin/zorsim" ctl read 0 1 >/dev/null 2>&1 && break
      sleep 0.05
    done
  fi
fi
if [[ "$1" == monitor ]]; then
  shift
  "$bin/zormon" "$@"
else
  "$bin/zorctl" "$@"
fi
