#!/usr/bin/env bash
# mamedot-conv encode --form bytes-crlf against iconv and nkf on 64 MiB of mixed UTF-8
# text, side by side. Prints each tool's best of five wall times and the two ratios.
# Usage: bench/compare.sh [BUILD_DIR]   (default build/ci; builds it when missing)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/ci}

if ! command -v nkf >/dev/null; then
  if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends nkf
fi
if [ ! -x "$build/cli/mamedot-conv" ] || [ ! -x "$build/bench/mamedot-bench" ]; then
  cmake --preset ci >/dev/null
  cmake --build "$build" -j8 --target mamedot-conv mamedot-bench
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The same generator as the benchmarks (bench/mixed_text.h), written out once.
cat > "$work/gen.cpp" <<'CPP'
#include <cstdio>
#include "bench/mixed_text.h"
int main() {
  const std::string s = benchdata::MixedText(benchdata::kBenchBytes);
  return std::fwrite(s.data(), 1, s.size(), stdout) == s.size() ? 0 : 1;
}
CPP
c++ -O2 -std=c++20 -I. "$work/gen.cpp" -o "$work/gen"
"$work/gen" > "$work/in.txt"

# Best of five, in seconds; output to a file (not /dev/null), the same for every tool.
best() {
  local best=
  for _ in 1 2 3 4 5; do
    local start end t
    start=$(date +%s.%N)
    "$@" > "$work/out" 2>/dev/null || true
    end=$(date +%s.%N)
    t=$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')
    if [ -z "$best" ] || awk -v t="$t" -v b="$best" 'BEGIN { exit !(t < b) }'; then best=$t; fi
  done
  printf '%.4f' "$best"
}

conv=$(best "$build/cli/mamedot-conv" encode --form bytes-crlf "$work/in.txt")
iconv=$(best iconv -f UTF-8 -t UTF-16LE "$work/in.txt")
nkf=$(best nkf -Z4 -w "$work/in.txt")

echo "input: $(stat -c %s "$work/in.txt") bytes of mixed UTF-8 text"
echo "mamedot-conv encode --form bytes-crlf: ${conv} s"
echo "iconv -f UTF-8 -t UTF-16LE:            ${iconv} s"
echo "nkf -Z4 -w:                            ${nkf} s"
awk -v c="$conv" -v i="$iconv" -v n="$nkf" 'BEGIN {
  printf "ratio to iconv: %.3f (target at most 0.200)\n", c / i
  printf "ratio to nkf:   %.4f (target at most 0.020)\n", c / n
}'
