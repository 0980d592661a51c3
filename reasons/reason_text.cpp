#include "reasons/reason_text.h"

#include <QCoreApplication>

namespace mamedot::reasons {

QString Translated(const Words& words) {
  if (words.text == nullptr) return QString::fromStdString(words.value);
  const QString text = QCoreApplication::translate(kContext, words.text);
  // One pass, so that a detail that itself holds "%2" (a folder's name) stays as it is.
  QString out;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == QLatin1Char('%') && i + 1 < text.size() && text[i + 1] >= QLatin1Char('1') &&
        text[i + 1] <= QLatin1Char('9')) {
      const auto arg = static_cast<std::size_t>(text[i + 1].unicode() - '1');
      if (arg < words.args.size()) {
        out += Translated(words.args[arg]);
        ++i;
        continue;
      }
    }
    out += c;
  }
  return out;
}

}  // namespace mamedot::reasons
