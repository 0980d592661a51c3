// MDOTModule: the character-set conversion core. Standard C++ only.
#pragma once

#include "code_tables.h"
#include "converters.h"
#include "encoding.h"
#include "folding.h"
#include "form_encoding.h"
#include "labelled_text.h"
#include "left_out.h"
#include "text_cuts.h"
#include "transforms.h"

namespace MDOTModule {

// Creates gU16toU8, then gU8toU16, then fills the code tables (MakeKanaTable), the first
// time it is called; later calls, from any thread, wait for that one and do nothing more.
// Each program calls it where it starts; everything after it only reads the module state.
void Init();

}  // namespace MDOTModule
