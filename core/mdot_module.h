// MDOTModule: the character-set conversion core. Standard C++ only.
#pragma once

#include "code_tables.h"
#include "converters.h"
#include "encoding.h"
#include "folding.h"
#include "form_encoding.h"
#include "labelled_text.h"
#include "transforms.h"

namespace MDOTModule {

// Creates gU16toU8, then gU8toU16, then fills the code tables (MakeKanaTable). Called once
// at start-up; everything after it only reads the module state.
void Init();

}  // namespace MDOTModule
