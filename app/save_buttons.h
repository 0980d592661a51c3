// The five save buttons, by index: the index is also the output form written.
#pragma once

#include <array>

namespace mamedot::app {

struct SaveButton {
  const char* fileTypeName;  // the save dialog's filter
  const char* proposedName;
};

inline constexpr std::array<SaveButton, 5> kSaveButtons = {{
    {"TXT", "SampleASCII(CR+LF).TXT"},  // 0: byte form, CR+LF
    {"TXT", "SampleUTF16.TXT"},         // 1: UTF-16 display form
    {"TXT", "SampleUTF8.TXT"},          // 2: UTF-8
    {"TXT", "SampleASCII(LF).TXT"},     // 3: byte form, LF
    {"HTML", "SampleWeb.html"},         // 4: sample web page
}};

}  // namespace mamedot::app
