// The table's words in the user's language, through the translation installed at start.
#pragma once

#include <QString>

#include "reasons/reason_words.h"

namespace mamedot::reasons {

QString Translated(const Words& words);
inline QString TranslatedOf(const files::FileReason& reason) { return Translated(WordsOf(reason)); }

}  // namespace mamedot::reasons
