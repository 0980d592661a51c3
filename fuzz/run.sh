#!/usr/bin/env bash
# Builds the fuzz targets (preset "fuzz": clang, libFuzzer, ASan and UBSan) and runs every
# one of them for SECONDS, all at once, FUZZ_WORKERS processes each (default 1) sharing the
# target's corpus. Prints the executions each target reached, all its processes together;
# exits non-zero when a target found a crash, a sanitizer report or a broken invariant (the
# input is kept in build/fuzz/findings/).
#
#   bash fuzz/run.sh SECONDS [TARGET...]     e.g.  bash fuzz/run.sh 20 encode loader
#   FUZZ_WORKERS=6 bash fuzz/run.sh 1800 initchar fontbuild
#
# The seeds in fuzz/corpus/<target>/ are only read; what the fuzzer learns goes to
# build/fuzz/corpus/<target>/ and is reused by the next run.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:?usage: fuzz/run.sh SECONDS [TARGET...]}
shift

mkdir -p build
if ! { cmake --preset fuzz && cmake --build --preset fuzz -j "${FUZZ_BUILD_JOBS:-$(nproc)}"; } \
    >build/fuzz-build.log 2>&1; then
  cat build/fuzz-build.log
  exit 1
fi

bin=build/fuzz/fuzz
if [ $# -eq 0 ]; then
  targets=()
  for f in "$bin"/fuzz_*; do
    [ -x "$f" ] && targets+=("${f##*/fuzz_}")
  done
else
  targets=("$@")
fi

# Inputs as long as a whole glyph data text (2048 numbers) for the text readers.
max_len() {
  case $1 in
    initchar|fontbuild) echo 20000 ;;
    *) echo 4096 ;;
  esac
}

logs=build/fuzz/logs
mkdir -p "$logs" build/fuzz/findings
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
[ -f fuzz/lsan.supp ] && export LSAN_OPTIONS=suppressions=$PWD/fuzz/lsan.supp

workers=${FUZZ_WORKERS:-1}
pids=()
for t in "${targets[@]}"; do
  mkdir -p "build/fuzz/corpus/$t"
  seeds="fuzz/corpus/$t"
  [ -d "$seeds" ] || seeds=
  rm -f "$logs/$t".*log
  for ((k = 0; k < workers; ++k)); do
    log="$logs/$t.log"
    [ "$workers" -gt 1 ] && log="$logs/$t.$k.log"
    "$bin/fuzz_$t" -max_total_time="$seconds" -timeout=30 -max_len="$(max_len "$t")" \
      -print_final_stats=1 -artifact_prefix="build/fuzz/findings/$t-" \
      "build/fuzz/corpus/$t" $seeds >"$log" 2>&1 &
    pids+=("$t:$!:$log")
  done
done

declare -A failedTarget
for entry in "${pids[@]}"; do
  IFS=: read -r t pid log <<<"$entry"
  wait "$pid" || failedTarget[$t]="$log"
done

failed=0
printf '%-12s %14s  %s\n' target executions result
for t in "${targets[@]}"; do
  execs=0
  for log in "$logs/$t".*log; do
    n=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    execs=$((execs + ${n:-0}))
  done
  result=ok
  if [ -n "${failedTarget[$t]:-}" ]; then result="FAILED (see ${failedTarget[$t]})"; failed=1; fi
  printf '%-12s %14s  %s\n' "$t" "$execs" "$result"
done
exit $failed
