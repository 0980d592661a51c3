#include "tests/test_util.h"

using namespace mamedot::testutil;
using MDOTModule::U16toU8;
using MDOTModule::U8toMDOT;

namespace {

class RoundTrip : public CoreTest {};

// What the working field shows of a display form encodes back to the same display form,
// whatever the text was, malformed bytes included, and with either space choice.
TEST_F(RoundTrip, EncodeShowEncodeIsStable) {
  std::mt19937 rng(2024);
  for (int i = 0; i < 500; ++i) {
    const std::string text = RandomText(rng, 1 + i % 97, true);
    const auto form = U8toMDOT(mamedot::Utf8Text(text));
    for (bool asciiSpace : {false, true}) {
      ASSERT_EQ(U8toMDOT(U16toU8(form, asciiSpace)), form) << Hex(text) << " " << asciiSpace;
    }
  }
}

}  // namespace
