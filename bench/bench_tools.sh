# Sourced by the benchmark scripts, with $build set: mamedot-conv from that build (built
# when missing) as $conv, a scratch folder $work removed at exit, and in it the text
# generators of the benchmarks ($work/gen, bench/gen_text.cpp) and the interleaved
# timer ($work/interleave, bench/interleave.cpp).
if [ ! -x "$build/cli/mamedot-conv" ]; then
  cmake --preset ci >/dev/null
  cmake --build "$build" -j4 --target mamedot-conv
fi
conv=$build/cli/mamedot-conv

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
c++ -O2 -std=c++20 -I. bench/gen_text.cpp -o "$work/gen"
c++ -O2 -std=c++20 bench/interleave.cpp -o "$work/interleave"
