#!/usr/bin/env bash
# mamedot-conv with its input from a pipe against the same input by name, and decode
# --readable against plain decode, side by side in one run:
#   - peak memory and wall time of encode (BASIC-like and mixed text, the byte form and
#     UTF-16) and decode, each by name and through `cat IN |`; a pipe must stay within
#     1.3 times its input plus 32 MiB (the script fails otherwise);
#   - decode --readable against decode of the byte form: medians of interleaved runs
#     (bench/interleave.cpp) on one core (taskset -c 0) and on every core, in MB/s of
#     input, and their ratio (target: readable at least 0.8 of plain decode's throughput).
# Usage: bench/streams.sh [BUILD_DIR]   (default build/ci; builds it when missing).
# SIZE_MIB (default 256) sets the inputs' size, ROUNDS (default 11) the rounds.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/ci}
size_mib=${SIZE_MIB:-256}
rounds=${ROUNDS:-11}
. bench/bench_tools.sh
"$work/gen" basic $((size_mib << 20)) > "$work/basic.txt"
"$work/gen" mixed $((size_mib << 20)) > "$work/mixed.txt"
"$conv" encode -q -o "$work/basic.bin" "$work/basic.txt"
"$conv" encode -q -o "$work/mixed.bin" "$work/mixed.txt"

echo "load before: $(uptime)"
failed=0
printf '%-26s %9s %12s %12s %9s %9s %9s %9s\n' run 'in MiB' 'file peak' 'pipe peak' \
  'pipe/in' 'limit' 'file s' 'pipe s'
# measure NAME INPUT ARGS...: mamedot-conv ARGS by name, then through a pipe.
measure() {
  local name=$1 input=$2
  shift 2
  /usr/bin/time -f '%M %e' -o "$work/file.t" "$conv" "$@" "$input" > /dev/null
  cat "$input" | /usr/bin/time -f '%M %e' -o "$work/pipe.t" "$conv" "$@" > /dev/null
  local bytes fpeak fsec ppeak psec limit
  bytes=$(stat -c %s "$input")
  read -r fpeak fsec < "$work/file.t"
  read -r ppeak psec < "$work/pipe.t"
  limit=$(awk -v b="$bytes" 'BEGIN { printf "%d", (1.3 * b + 32 * 1048576) / 1024 }')
  printf '%-26s %9d %8d MiB %8d MiB %9s %5d MiB %9s %9s\n' "$name" $((bytes >> 20)) \
    $((fpeak >> 10)) $((ppeak >> 10)) \
    "$(awk -v p="$ppeak" -v b="$bytes" 'BEGIN { printf "%.2f", p * 1024 / b }')" \
    $((limit >> 10)) "$fsec" "$psec"
  [ "$ppeak" -le "$limit" ] || failed=1
}
measure "encode BASIC-like" "$work/basic.txt" encode -q
measure "encode mixed" "$work/mixed.txt" encode -q
measure "encode mixed, utf16" "$work/mixed.txt" encode -q --form utf16
measure "encode BASIC-like, strict" "$work/basic.txt" encode -q --strict
measure "decode byte form" "$work/mixed.bin" decode -q
measure "decode --readable" "$work/mixed.bin" decode -q --readable

medians() { "$work/interleave" "$1" "$work/out" "${@:2}"; }
mbps() { awk -v b="$1" -v t="$2" 'BEGIN { printf "%.0f", b / t / 1e6 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
for text in basic mixed; do
  in=$work/$text.bin
  bytes=$(stat -c %s "$in")
  mapfile -t t < <(medians "$rounds" -- taskset -c 0 "$conv" decode --readable "$in" \
    -- taskset -c 0 "$conv" decode "$in" -- "$conv" decode --readable "$in" \
    -- "$conv" decode "$in")
  echo "$text byte form, $((bytes >> 20)) MiB, one core: decode --readable ${t[0]} s" \
       "($(mbps "$bytes" "${t[0]}") MB/s), decode ${t[1]} s ($(mbps "$bytes" "${t[1]}") MB/s);" \
       "throughput ratio $(ratio "${t[1]}" "${t[0]}") (target at least 0.8)"
  echo "$text byte form, $((bytes >> 20)) MiB, every core: decode --readable ${t[2]} s" \
       "($(mbps "$bytes" "${t[2]}") MB/s), decode ${t[3]} s ($(mbps "$bytes" "${t[3]}") MB/s);" \
       "throughput ratio $(ratio "${t[3]}" "${t[2]}") (target at least 0.8)"
done
echo "load after: $(uptime)"
[ $failed -eq 0 ] || echo "a pipe took more than 1.3 times its input plus 32 MiB" >&2
exit $failed
