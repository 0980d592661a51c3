#!/usr/bin/env bash
# Installs what is missing, builds Mamedot and runs every test, in five stages:
#   format   every C++ file in the repository as clang-format would write it (.clang-format);
#   ci       the release build (warnings as errors) and its test suite;
#   asan     the whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer;
#   fuzz     every fuzz target for a short while (MAMEDOT_FUZZ_SECONDS, default 20);
#   package  the Debian packages, built twice by dpkg-buildpackage from a clean clone of the
#            committed tree, checked as a Debian developer would, installed and removed
#            (scripts/package-check.sh).
# Every stage runs even when an earlier one failed; the summary at the end names each, and
# the exit status is non-zero when any failed. Name stages to run only those:
#   bash scripts/test.sh package
# JOBS (default: every processor) caps the parallel build and test jobs.
set -uo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh || exit 1
jobs=${JOBS:-$(nproc)}
stages=("$@")
[ ${#stages[@]} -gt 0 ] || stages=(format ci asan fuzz package)
for name in "${stages[@]}"; do
  case $name in
    format | ci | asan | fuzz | package) ;;
    *) echo "unknown stage '$name' (format, ci, asan, fuzz, package)" >&2; exit 2 ;;
  esac
done
logs=build/test-logs
mkdir -p "$logs"

summary=()
failed=0
stage() {
  local name=$1
  shift
  local start=$SECONDS
  if "$@"; then
    summary+=("$(printf '%-7s passed  (%ds)' "$name" $((SECONDS - start)))")
  else
    summary+=("$(printf '%-7s FAILED  (%ds)' "$name" $((SECONDS - start)))")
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

package() {
  bash scripts/package-check.sh "$jobs" 2>&1 | tee "$logs/package.log"
}

# The suites and the package report their checks in ctest's words, counted below.
counted=()
for name in "${stages[@]}"; do
  case $name in
    format) stage format format_check ;;
    ci | asan)
      stage "$name" suite "$name"
      counted+=("$name:ctest-$name")
      ;;
    fuzz) stage fuzz env FUZZ_BUILD_JOBS="$jobs" bash fuzz/run.sh "${MAMEDOT_FUZZ_SECONDS:-20}" ;;
    package)
      stage package package
      counted+=("package:package")
      ;;
  esac
done

echo
echo "== Summary"
printf '%s\n' "${summary[@]}"
passed=0 failures=0
for entry in "${counted[@]}"; do
  name=${entry%%:*} log=${entry#*:}
  line=$(grep -E 'tests passed|tests failed' "$logs/$log.log" 2>/dev/null | tail -1)
  echo "$name: ${line:-no test results}"
  if [[ $line =~ ([0-9]+)\ tests\ failed\ out\ of\ ([0-9]+) ]]; then
    failures=$((failures + BASH_REMATCH[1]))
    passed=$((passed + BASH_REMATCH[2] - BASH_REMATCH[1]))
  else
    failed=1
  fi
done
# Every counted stage together, as the last line.
echo "tests: $passed passed, $failures failed"
exit $failed
