#!/usr/bin/env bash
# mamedot-conv encode of 64 MiB of mixed text (the benchmarks' generator) with -o OUT,
# against the same run with standard output redirected into a file in the same folder.
# Runs alternate, with the disk flushed before each, so that both see the same machine;
# prints the median wall time of each and their ratio. -o flushes its file to disk before
# it takes the name, standard output does not: the ratio is what that safety costs.
#
#   bash bench/write_back.sh [BUILD_DIR] [RUNS]   (default build/ci, 11 runs of each)
#   FORM=utf16 WORKDIR=/some/disk bash bench/write_back.sh
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/ci}
runs=${2:-11}
form=${FORM:-bytes-crlf}
if [ ! -x "$build/cli/mamedot-conv" ]; then
  cmake --preset ci >/dev/null
  cmake --build "$build" -j4 --target mamedot-conv
fi
conv=$build/cli/mamedot-conv

work=$(mktemp -d "${WORKDIR:-/tmp}/mamedot-write-back.XXXXXX")
trap 'rm -rf "$work"' EXIT
# The same generator as the benchmarks (bench/gen_text.cpp), at their size.
c++ -O2 -std=c++20 -I. bench/gen_text.cpp -o "$work/gen"
"$work/gen" mixed $((64 << 20)) > "$work/in.txt"

now() { date +%s.%N; }
stdout_times=() file_times=()
for ((i = 0; i < runs; i++)); do
  rm -f "$work/out.stdout" "$work/out.file"
  sync
  start=$(now)
  "$conv" encode -q --form "$form" "$work/in.txt" > "$work/out.stdout"
  end=$(now)
  stdout_times+=("$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')")
  sync
  start=$(now)
  "$conv" encode -q --form "$form" -o "$work/out.file" "$work/in.txt"
  end=$(now)
  file_times+=("$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')")
done
cmp "$work/out.stdout" "$work/out.file"

median() { printf '%s\n' "$@" | sort -g | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }'; }
out=$(median "${stdout_times[@]}")
file=$(median "${file_times[@]}")
echo "input: $(stat -c %s "$work/in.txt") bytes of mixed UTF-8 text, form $form, $runs runs each"
printf 'mamedot-conv encode > file:  %.4f s (median)\n' "$out"
printf 'mamedot-conv encode -o file: %.4f s (median)\n' "$file"
awk -v f="$file" -v o="$out" 'BEGIN { printf "ratio -o to standard output: %.3f (target at most 1.300)\n", f / o }'
