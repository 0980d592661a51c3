// The instruction sets the core's kernels are built for, which of them this processor has,
// and which one the encoder and the search for losses take. Standard C++ with the
// processor's own query; asked once, on first use.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace mamedot::cpu {

// In order: each path uses what the one before it has, and more.
enum class Isa : unsigned char {
  kScalar,  // 64-bit words, on any machine
  kSse2,    // 16 bytes a step; every x86-64 processor has it
  kAvx2,    // 32 bytes a step
  kAvx512,  // 64 bytes a step, with byte permutes and compression (VBMI, VBMI2)
};
inline constexpr std::array<Isa, 4> kAllIsas = {Isa::kScalar, Isa::kSse2, Isa::kAvx2, Isa::kAvx512};

// "scalar", "sse2", "avx2", "avx512": the names MAMEDOT_ISA takes and messages use.
std::string_view NameOf(Isa isa);
std::optional<Isa> IsaNamed(std::string_view name);

// Whether this build and this processor (with the system saving its registers) can run
// the path. Asks the processor only for AVX2 and AVX-512, once.
bool Has(Isa isa);
// The widest path this processor has.
Isa Best();

// The environment variable that forces one path, for users and benchmarks.
inline constexpr const char* kForceVariable = "MAMEDOT_ISA";

// What MAMEDOT_ISA asks for: nothing (unset or empty), a path this processor has, or a
// problem in the words of a message ("MAMEDOT_ISA=avx512: this processor has no avx512;
// it has scalar sse2 avx2"). Read once.
struct Request {
  std::optional<Isa> forced;
  std::string problem;  // empty when the request can be followed
};
const Request& Requested();

// The path for a text of this many bytes: the forced one if there is one; otherwise SSE2
// for short texts, whose run is too short to repay asking the processor (which under a
// hypervisor costs more than a small text's whole conversion), and the best path for the
// rest. A request with a problem is not followed (the programs refuse it at start).
Isa ForBytes(std::size_t bytes);

}  // namespace mamedot::cpu
