#!/usr/bin/env bash
# Sets up, builds and starts zor against the virtual mouse (zorsim), which keeps its memory in
# $XDG_STATE_HOME/zor/zorsim-memory.bin between runs. With ZOR_HID_BACKEND=hidraw in the
# environment the real mouse is used instead. Without arguments the configuration window zorcfg
# opens (it starts the tray monitor zormon beside it); on a machine without a display zorctl show
# stands in. `monitor` runs zormon in the foreground; other arguments go to zorctl.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup-deps.sh
cmake --preset run >/dev/null
cmake --build --preset run
bin=build/run/bin
if [[ $# -eq 0 ]]; then
  if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
    set -- window
  else
    echo "No display (DISPLAY and WAYLAND_DISPLAY are unset): the window cannot open here." >&2
    echo "Showing the mouse's settings with zorctl show instead." >&2
    set -- show
  fi
fi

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
if [[ "$1" == window ]]; then
  shift
  "$bin/zorcfg" "$@"
elif [[ "$1" == monitor ]]; then
  shift
  "$bin/zormon" "$@"
else
  "$bin/zorctl" "$@"
fi
