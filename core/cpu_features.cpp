#include "cpu_features.h"

#include <cstdlib>

#if defined(__x86_64__)
#include <cpuid.h>
#define MAMEDOT_CPU_X86 1
#endif

namespace mamedot::cpu {
namespace {

#ifdef MAMEDOT_CPU_X86
// The XCR0 register: which register states the system saves on a switch.
unsigned long long SavedStates() {
  unsigned low = 0, high = 0;
  __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
  return (static_cast<unsigned long long>(high) << 32) | low;
}

// AVX2 in the processor and its registers saved by the system. Asked only when a text is
// long enough to gain from it, or a path is forced: libgcc's own check asks the processor
// everything at every start.
bool AskAvx2() {
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (__get_cpuid(1, &a, &b, &c, &d) == 0) return false;
  constexpr unsigned kOsXsave = 1u << 27, kAvx = 1u << 28;
  if ((c & (kOsXsave | kAvx)) != (kOsXsave | kAvx)) return false;
  if ((SavedStates() & 6u) != 6u) return false;  // the XMM and YMM state
  if (__get_cpuid_count(7, 0, &a, &b, &c, &d) == 0) return false;
  return (b & (1u << 5)) != 0;
}

// AVX-512 with byte permutes and compression, BMI1 and BMI2, and the mask and ZMM state
// saved by the system, on top of AVX2.
bool AskAvx512() {
  if (!AskAvx2()) return false;
  if ((SavedStates() & 0xE0u) != 0xE0u) return false;
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (__get_cpuid_count(7, 0, &a, &b, &c, &d) == 0) return false;
  constexpr unsigned kBmi1 = 1u << 3, kBmi2 = 1u << 8, kF = 1u << 16, kBw = 1u << 30,
                     kVl = 1u << 31;
  constexpr unsigned kVbmi = 1u << 1, kVbmi2 = 1u << 6;
  return (b & (kBmi1 | kBmi2 | kF | kBw | kVl)) == (kBmi1 | kBmi2 | kF | kBw | kVl) &&
         (c & (kVbmi | kVbmi2)) == (kVbmi | kVbmi2);
}
#endif

Request ReadRequest() {
  Request request;
  const char* value = std::getenv(kForceVariable);
  if (value == nullptr || *value == '\0') return request;
  std::string prefix = kForceVariable;
  prefix.append("=").append(value).append(": ");
  const std::optional<Isa> isa = IsaNamed(value);
  if (!isa) {
    request.problem = prefix.append("no such instruction set; the names are");
    for (const Isa other : kAllIsas) request.problem.append(" ").append(NameOf(other));
  } else if (!Has(*isa)) {
    request.problem =
        prefix.append("this processor has no ").append(NameOf(*isa)).append("; it has");
    for (const Isa other : kAllIsas) {
      if (Has(other)) request.problem.append(" ").append(NameOf(other));
    }
  } else {
    request.forced = isa;
  }
  return request;
}

}  // namespace

std::string_view NameOf(Isa isa) {
  switch (isa) {
    case Isa::kScalar: return "scalar";
    case Isa::kSse2: return "sse2";
    case Isa::kAvx2: return "avx2";
    case Isa::kAvx512: return "avx512";
  }
  return "scalar";
}

std::optional<Isa> IsaNamed(std::string_view name) {
  for (const Isa isa : kAllIsas) {
    if (NameOf(isa) == name) return isa;
  }
  return std::nullopt;
}

bool Has(Isa isa) {
  switch (isa) {
    case Isa::kScalar: return true;
#ifdef MAMEDOT_CPU_X86
    case Isa::kSse2: return true;
    case Isa::kAvx2: {
      static const bool has = AskAvx2();
      return has;
    }
    case Isa::kAvx512: {
      static const bool has = AskAvx512();
      return has;
    }
#else
    default: return false;
#endif
  }
  return false;
}

Isa Best() {
  static const Isa best = Has(Isa::kAvx512) ? Isa::kAvx512
                          : Has(Isa::kAvx2) ? Isa::kAvx2
                          : Has(Isa::kSse2) ? Isa::kSse2
                                            : Isa::kScalar;
  return best;
}

const Request& Requested() {
  static const Request request = ReadRequest();
  return request;
}

Isa ForBytes(std::size_t bytes) {
  // Below this a text gains nothing measurable from a wider path.
  constexpr std::size_t kWideFrom = 64 * 1024;
  const Request& request = Requested();
  if (request.forced) return *request.forced;
  if (bytes < kWideFrom && Has(Isa::kSse2)) return Isa::kSse2;
  return Best();
}

}  // namespace mamedot::cpu
