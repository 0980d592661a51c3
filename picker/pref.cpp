#include "picker/pref.h"

#include "picker/chr_win.h"

PickerPref gPref;
