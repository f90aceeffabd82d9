#!/usr/bin/env bash
# Sets up, builds and starts zor against the real mouse when one is plugged in and this user can
# open it (zorctl doctor decides), else against the virtual mouse (zorsim), which keeps its
# memory in $XDG_STATE_HOME/zor/zorsim-memory.bin between runs; it says which.
# ZOR_HID_BACKEND=hidraw or =sim forces either. Without arguments the configuration window zorcfg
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

if [[ "${ZOR_HID_BACKEND:-}" == sim ]]; then
  echo "ZOR_HID_BACKEND=sim: using the virtual mouse (zorsim)." >&2
elif [[ "${ZOR_HID_BACKEND:-}" == hidraw ]]; then
  echo "ZOR_HID_BACKEND=hidraw: using the real mouse, whether or not this user can open it." >&2
else
  [[ -n "${ZOR_HID_BACKEND:-}" ]] && echo "ZOR_HID_BACKEND=$ZOR_HID_BACKEND names no backend." >&2
  # 35: it opens, though another program holds it too (doctor names it).
  code=0
  report=$(ZOR_HID_BACKEND=hidraw "$bin/zorctl" doctor) || code=$?
  if [[ $code -eq 0 || $code -eq 35 ]]; then
    export ZOR_HID_BACKEND=hidraw
    echo "Using the real mouse: $(grep -m1 '^this user can open' <<<"$report" | sed 's/^this user can open //')." >&2
    if [[ $code -eq 35 ]]; then grep '^problem:' <<<"$report" >&2; fi
  else
    export ZOR_HID_BACKEND=sim
    echo "Using the virtual mouse (zorsim). The real one cannot be used: $(grep -m1 '^problem:' <<<"$report" | sed 's/^problem: //')" >&2
    echo "See zorctl doctor." >&2
  fi
fi
if [[ "$ZOR_HID_BACKEND" == sim ]]; then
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
