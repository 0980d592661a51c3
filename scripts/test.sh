#!/usr/bin/env bash
# Installs what is missing, builds Mamedot and runs every test, after a look at the style:
#   0. every C++ file in the repository as clang-format would write it (.clang-format);
#   1. the release build (warnings as errors) and its test suite;
#   2. the whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer;
#   3. every fuzz target for a short while (MAMEDOT_FUZZ_SECONDS, default 20).
# Every stage runs even when an earlier one failed; the summary at the end names each, and
# the exit status is non-zero when any failed.
set -uo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh || exit 1
jobs=$(nproc)
logs=build/test-logs
mkdir -p "$logs"

summary=()
failed=0
stage() {
  local name=$1
  shift
  local start=$SECONDS
  if "$@"; then
    summary+=("$(printf '%-6s passed  (%ds)' "$name" $((SECONDS - start)))")
  else
    summary+=("$(printf '%-6s FAILED  (%ds)' "$name" $((SECONDS - start)))")
    failed=1
  fi
}

suite() {
  local preset=$1
  cmake --preset "$preset" >/dev/null &&
    cmake --build --preset "$preset" -j "$jobs" &&
    ctest --preset "$preset" -j "$jobs" 2>&1 | tee "$logs/ctest-$preset.log"
}

# Names each file that clang-format would change; `clang-format -i FILE` mends it.
format_check() {
  local unformatted=0 file
  while IFS= read -r file; do
    if ! clang-format --dry-run --Werror "$file" >/dev/null 2>&1; then
      echo "not formatted: $file"
      unformatted=1
    fi
  done < <(git ls-files '*.cpp' '*.h')
  return $unformatted
}

stage format format_check
stage ci suite ci
stage asan suite asan
stage fuzz env FUZZ_BUILD_JOBS="$jobs" bash fuzz/run.sh "${MAMEDOT_FUZZ_SECONDS:-20}"

echo
echo "== Summary"
printf '%s\n' "${summary[@]}"
passed=0 failures=0
for preset in ci asan; do
  line=$(grep -E 'tests passed|tests failed' "$logs/ctest-$preset.log" 2>/dev/null | tail -1)
  echo "$preset: ${line:-no test results}"
  if [[ $line =~ ([0-9]+)\ tests\ failed\ out\ of\ ([0-9]+) ]]; then
    failures=$((failures + BASH_REMATCH[1]))
    passed=$((passed + BASH_REMATCH[2] - BASH_REMATCH[1]))
  else
    failed=1
  fi
done
# Both suites together, as the last line.
echo "tests: $passed passed, $failures failed"
exit $failed
