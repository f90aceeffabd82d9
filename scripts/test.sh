#!/usr/bin/env bash
# Sets up, builds the programs as the run command does (with warnings as errors), builds the tests
# (plain with warnings as errors, and with address + undefined-behaviour sanitizers) and runs
# every test in both builds.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup-deps.sh --tests

# The optimised build a newcomer makes warns where the test builds do not.
echo "=== release: configure and build with warnings as errors"
cmake --preset release >/dev/null
cmake --build --preset release

status=0
passed=0
failed=0
skipped=0
for preset in ci asan; do
  echo "=== $preset: configure and build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  echo "=== $preset: test"
  log=$(mktemp)
  set +e
  ctest --preset "$preset" -j"$(nproc)" 2>&1 | tee "$log"
  rc=${PIPESTATUS[0]}
  set -e
  [[ $rc -eq 0 ]] || status=1
  line=$(grep -E '[0-9]+ tests failed out of [0-9]+' "$log" | tail -n 1 || true)
  skips=$(grep -cE '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .*\*\*\*Skipped' "$log" || true)
  rm -f "$log"
  if [[ $line =~ ([0-9]+)\ tests\ failed\ out\ of\ ([0-9]+) ]]; then
    failed=$((failed + BASH_REMATCH[1]))
    passed=$((passed + BASH_REMATCH[2] - BASH_REMATCH[1] - skips))
    skipped=$((skipped + skips))
  else
    echo "$preset: no test summary from ctest" >&2
    status=1
  fi
done

echo
echo "=== both builds (ci and asan)"
echo "tests: $passed passed, $failed failed, $skipped skipped"
exit $status
