#!/bin/bash
# Crash consistency, run by hand: kills zorctl (apply, apply --all, apply --restore-defaults,
# select-profile) with SIGKILL at random moments against zorsim, and after every kill checks that
#   - every stored file has the size it has after a clean run (nothing cut short or grown),
#   - no file is missing that a clean run leaves, and no unexpected file stays (temporary files of
#     an interrupted write are counted and reported, and must never be read),
#   - zorctl starts normally, and each part of what it reads (`zorctl show`: the header and each
#     profile) is one a clean run also leaves: every record is the old or the new version.
# The records carry the time they were saved, so their bytes differ from save to save; what the
# program reads back from them is what is compared. A kill between two records' writes leaves an
# old one beside a new one, so the parts are compared one by one, not the whole. Which profile
# and which DPI level are current is left out: the apply takes the level from the mouse, which
# keeps it from the commands before, so any level is a sound one.
#
# usage: tests/stress/crash_consistency.sh [bin folder] [kills]     (defaults: build/ci/bin 1000)
set -u
BIN=$(realpath "${1:-build/ci/bin}")
KILLS=${2:-1000}
WORK=$(mktemp -d)
trap 'kill "$SIM" 2>/dev/null; if [ "${failures:-1}" -eq 0 ]; then rm -rf "$WORK"; else echo "kept $WORK"; fi' EXIT

export HOME=$WORK/home XDG_CONFIG_HOME=$WORK/home/.config XDG_RUNTIME_DIR=$WORK/run
export ZOR_HID_BACKEND=sim ZOR_SIM_SOCKET=$WORK/run/zorsim.sock
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
"$BIN/zorsim" --socket "$ZOR_SIM_SOCKET" >/dev/null 2>&1 &
SIM=$!
for _ in $(seq 100); do [ -S "$ZOR_SIM_SOCKET" ] && break; sleep 0.05; done
[ -S "$ZOR_SIM_SOCKET" ] || { echo "zorsim did not start"; exit 1; }

COMMANDS=("apply" "apply --all" "apply --restore-defaults" "select-profile 0" "select-profile 3")

sizes() { (cd "$HOME" && find . -type f ! -name '*.tmp*' -printf '%s %p\n' | sort -k2); }
temporaries() { find "$HOME" -type f -name '*.tmp*' | wc -l; }
# "<md5> <part>" for each part of what zorctl show reads, and its exit code as a part of its own.
parts() {
    local out=$WORK/parts
    rm -rf "$out" && mkdir -p "$out"
    "$BIN/zorctl" show 2>&1 | awk -v d="$out" 'BEGIN { name = "HEAD" }
        /^PROFILE[1-5]/ { name = $1 }
        { line = $0; sub(/ \(current\)$/, "", line); sub(/  current  /, "  ", line)
          sub(/  current$/, "", line)
          print line > (d "/" name) }'
    echo "exit ${PIPESTATUS[0]}" >"$out/EXIT"
    (cd "$out" && md5sum -- *)
}

# What clean runs leave: the files with their sizes, and every state zorctl show reads.
declare -A DURATION_MS
for round in 1 2; do
    for command in "${COMMANDS[@]}"; do
        start=$(date +%s%N)
        # shellcheck disable=SC2086
        "$BIN/zorctl" $command >/dev/null 2>&1
        DURATION_MS[$command]=$((($(date +%s%N) - start) / 1000000))
        sizes >"$WORK/sizes.clean"
        parts >>"$WORK/parts.clean"
    done
done
sort -u -o "$WORK/parts.clean" "$WORK/parts.clean"

failures=0
max_temporaries=0
declare -A KILLED_AT
for i in $(seq "$KILLS"); do
    command=${COMMANDS[$((RANDOM % ${#COMMANDS[@]}))]}
    # A moment inside the command's clean duration, with a margin past its end.
    limit=$((DURATION_MS[$command] * 11 / 10 + 1))
    delay=$((RANDOM % limit))
    # shellcheck disable=SC2086
    "$BIN/zorctl" $command >/dev/null 2>&1 &
    pid=$!
    sleep "$(printf '%d.%03d' $((delay / 1000)) $((delay % 1000)))"
    kill -KILL "$pid" 2>/dev/null && KILLED_AT[$command]=$((${KILLED_AT[$command]:-0} + 1))
    wait "$pid" 2>/dev/null

    if ! diff -q <(sizes) "$WORK/sizes.clean" >/dev/null; then
        echo "kill $i ($command after ${delay} ms): stored files differ from a clean run:"
        diff <(sizes) "$WORK/sizes.clean" | head -5
        failures=$((failures + 1))
    fi
    unknown=$(parts | sort | comm -23 - "$WORK/parts.clean")
    if [ -n "$unknown" ]; then
        echo "kill $i ($command after ${delay} ms): zorctl reads what no clean run leaves in:"
        echo "$unknown" | awk '{ print "  " $2 }'
        cp -r "$WORK/parts" "$WORK/failed.$i"
        failures=$((failures + 1))
    fi
    t=$(temporaries)
    [ "$t" -gt "$max_temporaries" ] && max_temporaries=$t
done

echo "kills: $KILLS; per command killed while running:"
for command in "${COMMANDS[@]}"; do
    echo "  $command: ${KILLED_AT[$command]:-0} (clean run ${DURATION_MS[$command]} ms)"
done
echo "temporary files left by interrupted writes: at most $max_temporaries at a time"
echo "failures: $failures"
[ "$failures" -eq 0 ]
