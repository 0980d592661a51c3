// The firmware editions of the device, in the order of the main window's popup, and the
// member of the display font family each one is shown in.
#pragma once

#include <array>

struct FirmwareEdition {
  const char* item;
  const char* family;
};

inline constexpr std::array<FirmwareEdition, 5> kFirmwareEditions = {{
    {"Japanese v1.1 firm", "Mamedot"},
    {"Mongolian v1.1 firm", "Mamedot-MN"},
    {"Japanese v1.2 firm", "Mamedot-1.2"},
    {"Mongolian v1.2 firm", "Mamedot-MN-1.2"},
    {"Vietnamese v1.2 firm", "Mamedot-VI-1.2"},
}};

// Every display field starts in the first member; a load goes back to it.
inline constexpr const char* kDisplayFamily = kFirmwareEditions[0].family;
