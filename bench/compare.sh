#!/usr/bin/env bash
# mamedot-conv encode side by side with cat, iconv and nkf, as medians of interleaved runs
# (bench/interleave.cpp), each with its output into a file:
#   - for every instruction set the processor has, forced in turn (MAMEDOT_ISA), one core:
#     BASIC-like text to /dev/null and into a file against cat, mixed text, and decode of
#     the byte form, against the goals, side by side in one run, beside the floor that one
#     copy of the bytes sets (bench/copy_floor.cpp: the file mapped, each piece copied once
#     and written);
#   - one core (taskset -c 0), 64 MiB of BASIC-like text: encode against cat, and MB/s;
#   - one core, 64 MiB of the mixed text: MB/s per core;
#   - a 4 KiB program: a whole encode process against a cat process, beside a C++ program
#     that does nothing, linked as mamedot-conv is to the shared C++ runtime: the floor
#     that loading the runtime sets;
#   - every core, 64 MiB of the mixed text: encode against iconv and nkf;
#   - with -o against standard output, where bench/write_back.sh is there to measure it.
# Usage: bench/compare.sh [BUILD_DIR]   (default build/ci; builds it when missing). A build
# without the GUI (-DMAMEDOT_BUILD_GUI=OFF) gives mamedot-conv as it is without Qt.
# ROUNDS (default 11) and SMALL_ROUNDS (default 201) set the number of rounds.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/ci}
rounds=${ROUNDS:-11}
small_rounds=${SMALL_ROUNDS:-201}

if ! command -v nkf >/dev/null; then
  if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends nkf
fi
. bench/bench_tools.sh
echo 'int main() { return 0; }' > "$work/nothing.cpp"
c++ -O2 "$work/nothing.cpp" -o "$work/nothing" -Wl,--no-as-needed -lstdc++ -Wl,-z,relro,-z,now
c++ -O2 -std=c++20 bench/copy_floor.cpp -o "$work/copy_floor"
"$work/gen" mixed $((64 << 20)) > "$work/mixed.txt"
"$work/gen" basic $((64 << 20)) > "$work/basic.txt"
"$work/gen" basic 4096 > "$work/small.txt"

# Medians of interleaved runs, one line each, in the order of the commands.
medians() { "$work/interleave" "$1" "$work/out" "${@:2}"; }
mbps() { awk -v b="$1" -v t="$2" 'BEGIN { printf "%.0f", b / t / 1e6 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
bytes=$((64 << 20))
enc=(encode --form bytes-crlf)

echo "load before: $(uptime)"

# Every instruction set this processor has, forced in turn (MAMEDOT_ISA), side by side in
# one interleaved run, one core: encode of the BASIC-like text to /dev/null and into a file
# (against cat into a file), of the mixed text to /dev/null and into a file, and decode of
# the BASIC-like text's byte form (CR LF) to /dev/null.
"$conv" encode -q "$work/basic.txt" > "$work/basic.bin"
paths=()
for isa in scalar sse2 avx2 avx512; do
  if MAMEDOT_ISA=$isa "$conv" encode "$work/small.txt" > /dev/null 2>&1; then paths+=("$isa"); fi
done
null_cmds=(-- taskset -c 0 "$work/copy_floor" "$work/basic.txt")
file_cmds=(-- taskset -c 0 cat "$work/basic.txt" -- taskset -c 0 "$work/copy_floor" "$work/basic.txt")
for isa in "${paths[@]}"; do
  null_cmds+=(-- taskset -c 0 env "MAMEDOT_ISA=$isa" "$conv" "${enc[@]}" "$work/basic.txt"
              -- taskset -c 0 env "MAMEDOT_ISA=$isa" "$conv" "${enc[@]}" "$work/mixed.txt"
              -- taskset -c 0 env "MAMEDOT_ISA=$isa" "$conv" decode "$work/basic.bin")
  file_cmds+=(-- taskset -c 0 env "MAMEDOT_ISA=$isa" "$conv" "${enc[@]}" "$work/basic.txt"
              -- taskset -c 0 env "MAMEDOT_ISA=$isa" "$conv" "${enc[@]}" "$work/mixed.txt")
done
mapfile -t tn < <("$work/interleave" "$rounds" /dev/null "${null_cmds[@]}")
mapfile -t tf < <(medians "$rounds" "${file_cmds[@]}")
decoded=$(stat -c %s "$work/basic.bin")
echo "instruction sets, one core, 64 MiB, medians of $rounds interleaved runs:"
printf '  %-7s %21s %21s %17s %17s %19s\n' path "BASIC to /dev/null" "BASIC into a file" \
  "mixed /dev/null" "mixed into file" "decode /dev/null"
printf '  %-7s %21s %21s %17s %17s %19s\n' goal ">= 3000 MB/s" "<= 1.3x cat" ">= 600 MB/s" "" \
  ">= 1500 MB/s"
for i in "${!paths[@]}"; do
  printf '  %-7s %16s MB/s %12s (%5sx cat) %12s MB/s %12s MB/s %14s MB/s\n' "${paths[$i]}" \
    "$(mbps $bytes "${tn[$((3 * i + 1))]}")" "${tf[$((2 * i + 2))]} s" \
    "$(ratio "${tf[$((2 * i + 2))]}" "${tf[0]}")" "$(mbps $bytes "${tn[$((3 * i + 2))]}")" \
    "$(mbps $bytes "${tf[$((2 * i + 3))]}")" "$(mbps "$decoded" "${tn[$((3 * i + 3))]}")"
done
printf '  %-7s %16s MB/s %12s (%5sx cat)   (one copy of the bytes, no other work)\n' floor \
  "$(mbps $bytes "${tn[0]}")" "${tf[1]} s" "$(ratio "${tf[1]}" "${tf[0]}")"
echo "  cat into a file: ${tf[0]} s ($(mbps $bytes "${tf[0]}") MB/s)"
mapfile -t t < <(medians "$rounds" -- taskset -c 0 "$conv" "${enc[@]}" "$work/basic.txt" \
  -- taskset -c 0 cat "$work/basic.txt" \
  -- taskset -c 0 "$conv" "${enc[@]}" "$work/mixed.txt" \
  -- taskset -c 0 cat "$work/mixed.txt")
echo "one core, 64 MiB BASIC-like: encode ${t[0]} s ($(mbps $bytes "${t[0]}") MB/s)," \
     "cat ${t[1]} s;" \
     "ratio to cat $(ratio "${t[0]}" "${t[1]}") (target at most 2, and at least 1000 MB/s)"
echo "one core, 64 MiB mixed:      encode ${t[2]} s ($(mbps $bytes "${t[2]}") MB/s per core)," \
     "cat ${t[3]} s (target at least 400 MB/s)"

mapfile -t t < <(medians "$small_rounds" -- "$conv" "${enc[@]}" "$work/small.txt" \
  -- cat "$work/small.txt" -- "$work/nothing")
echo "4 KiB program, whole process: encode ${t[0]} s, cat ${t[1]} s;" \
     "ratio $(ratio "${t[0]}" "${t[1]}") (target at most 1.5)"
echo "  a C++ program doing nothing, shared C++ runtime: ${t[2]} s;" \
     "ratio to cat $(ratio "${t[2]}" "${t[1]}")"

mapfile -t t < <(medians "$rounds" -- "$conv" "${enc[@]}" "$work/mixed.txt" \
  -- iconv -f UTF-8 -t UTF-16LE "$work/mixed.txt" -- nkf -Z4 -w "$work/mixed.txt")
echo "every core, 64 MiB mixed: encode ${t[0]} s, iconv -f UTF-8 -t UTF-16LE ${t[1]} s," \
     "nkf -Z4 -w ${t[2]} s"
echo "ratio to iconv: $(ratio "${t[0]}" "${t[1]}") (target at most 0.200)"
echo "ratio to nkf:   $(ratio "${t[0]}" "${t[2]}") (target at most 0.020)"

if [ -f bench/write_back.sh ]; then
  bash bench/write_back.sh "$build"
fi
echo "load after: $(uptime)"
