// SaveMDOT and LoadMDOT: the save and load steps of the main window, with their dialogs.
#pragma once

#include <QString>

#include <cstdint>

#include "file_dialogs.h"
#include "file_types.h"
#include "save_load.h"

namespace mamedot::files {

// Saves text (the working field's text, any line ends) in form formType. With an empty
// file, asks for one first with the save dialog filtered by fileTypeName and proposing
// "Sample.TXT"; a cancelled dialog gives status Cancelled and touches nothing.
SaveResult SaveMDOT(const QString& file, const QString& text, const QString& fileTypeName,
                    int formType, bool asciiSpace, int fontIndex);

// Loads a file into the display form. With an empty file, asks for one with the open
// dialog filtered by "TXT". A cancelled dialog (Cancelled) or a file that cannot be read
// (CannotRead, TooLarge) gives a text of no bytes at all.
LoadResult LoadMDOT(const QString& file = QString(), std::uint64_t sizeLimit = kNoSizeLimit);

}  // namespace mamedot::files
