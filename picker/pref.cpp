/*
 * Defines the one shared gPref, starting with the defaults in PickerPref.
 */
#include "picker/pref.h"

#include "picker/chr_win.h"

mamedot::picker::PickerPref gPref;
