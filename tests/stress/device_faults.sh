#!/bin/bash
# Device faults, run by hand: for every N of a full apply's transfers the virtual mouse unplugs
# after N of them (`zorsim ctl unplug-after N`) during `zorctl apply --all`. Each time
#   - zorctl ends by itself (no crash) with "not fully written" (3) or "no mouse" (2) and says why,
#   - with the mouse back, the same apply again (each zorctl is a new process, so what it marks as
#     changed lives only as long as it does) leaves the mouse's memory equal to a clean one's.
# The apply's time stamp in the mouse (8 bytes at 0x10) differs from run to run and is not compared.
#
# usage: tests/stress/device_faults.sh [bin folder]     (default build/ci/bin)
set -u
BIN=$(realpath "${1:-build/ci/bin}")
WORK=$(mktemp -d)
SIM=
trap 'stop_sim; rm -rf "$WORK"' EXIT

stop_sim() {
    [ -n "$SIM" ] && kill "$SIM" 2>/dev/null && wait "$SIM" 2>/dev/null
    SIM=
}

# A fresh user and a fresh mouse for run $1.
fresh() {
    stop_sim
    export HOME=$WORK/$1/home XDG_CONFIG_HOME=$WORK/$1/home/.config XDG_RUNTIME_DIR=$WORK/$1/run
    export ZOR_HID_BACKEND=sim ZOR_SIM_SOCKET=$WORK/$1/run/zorsim.sock
    mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
    "$BIN/zorsim" --socket "$ZOR_SIM_SOCKET" >/dev/null 2>&1 &
    SIM=$!
    for _ in $(seq 100); do [ -S "$ZOR_SIM_SOCKET" ] && return 0; sleep 0.05; done
    echo "zorsim did not start"
    exit 1
}

# The mouse's memory as hex, without the apply's time stamp.
memory() {
    local hex
    hex=$("$BIN/zorsim" ctl read 0 32768)$("$BIN/zorsim" ctl read 32768 32768)
    hex=$(echo "$hex" | tr -d ' \n')
    echo "${hex:0:32}0000000000000000${hex:48}"
}

transfers() {
    "$BIN/zorsim" ctl dump | grep -o '"transfer_count": *[0-9]*' | grep -o '[0-9]*$'
}

fresh clean
"$BIN/zorctl" apply --all >/dev/null || { echo "the clean apply failed"; exit 1; }
TOTAL=$(transfers)
memory >"$WORK/memory.clean"
echo "a clean full apply makes $TOTAL transfers"

failures=0
declare -A EXITS
for n in $(seq 0 $((TOTAL - 1))); do
    fresh "n$n"
    "$BIN/zorsim" ctl unplug-after "$n" >/dev/null
    "$BIN/zorctl" apply --all >/dev/null 2>"$WORK/told"
    code=$?
    EXITS[$code]=$((${EXITS[$code]:-0} + 1))
    if [ "$code" -ne 2 ] && [ "$code" -ne 3 ]; then
        echo "unplug after $n: zorctl ended with $code"
        failures=$((failures + 1))
    elif [ ! -s "$WORK/told" ]; then
        echo "unplug after $n: zorctl said nothing"
        failures=$((failures + 1))
    fi
    "$BIN/zorsim" ctl plug >/dev/null
    if ! "$BIN/zorctl" apply --all >/dev/null 2>&1; then
        echo "unplug after $n: the apply with the mouse back failed"
        failures=$((failures + 1))
    elif ! diff -q <(memory) "$WORK/memory.clean" >/dev/null; then
        echo "unplug after $n: the mouse's memory differs from a clean apply's"
        failures=$((failures + 1))
    fi
done

echo "unplugged after 0..$((TOTAL - 1)) transfers; zorctl's exit codes:"
for code in "${!EXITS[@]}"; do echo "  $code: ${EXITS[$code]} times"; done
echo "failures: $failures"
[ "$failures" -eq 0 ]
