#include "mdot_module.h"

namespace MDOTModule {

void Init() {
  gU16toU8 = std::make_unique<const Utf16ToUtf8Converter>();
  gU8toU16 = std::make_unique<const Utf8ToUtf16Converter>();
  MakeKanaTable();
}

}  // namespace MDOTModule
