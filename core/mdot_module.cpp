/*
 * Creates both converters and then fills the code tables, once however many threads ask for it.
 */
#include "mdot_module.h"

#include <mutex>

namespace MDOTModule {

void Init() {
  static std::once_flag once;
  std::call_once(once, [] {
    gU16toU8 = std::make_unique<const Utf16ToUtf8Converter>();
    gU8toU16 = std::make_unique<const Utf8ToUtf16Converter>();
    MakeKanaTable();
  });
}

}  // namespace MDOTModule
