/*
 * Conversions to and from UTF-8 go through Qt's converters, and ASCII bytes widen one by one. The
 * display form is instead decoded in one pass over its little-endian units, which swaps spaces,
 * joins line ends, mends surrogates and measures lines as it writes.
 */
#include "text_qt/text_bridge.h"

#include <QStringDecoder>

#include <algorithm>

namespace mamedot {

QString ToQString(const Utf8Text& text) {
  QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
  return decoder(QByteArrayView(text.view()));
}

QString ToQString(const AsciiText& text) {
  return QString::fromLatin1(text.view().data(), static_cast<qsizetype>(text.size()));
}

Utf8Text ToUtf8Text(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  return Utf8Text(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

FieldText DisplayFormToQString(const Utf16Text& form, bool asciiSpace, bool lfLineEnds) {
  const auto* p = reinterpret_cast<const unsigned char*>(form.view().data());
  const std::size_t units = form.size() / 2;
  auto unitAt = [p](std::size_t i) -> char16_t {
    return static_cast<char16_t>(p[2 * i] | (p[2 * i + 1] << 8));
  };
  FieldText result;
  // No unit yields more than one QChar, so this size is enough for the raw writes below; the end
  // is cut to what was written.
  result.text.resize(static_cast<qsizetype>(units));
  QChar* const first = result.text.data();
  QChar* o = first;
  const QChar* lineStart = units > 0 && unitAt(0) == 0xFEFF ? first + 1 : first;
  for (std::size_t i = 0; i < units; ++i) {
    char16_t u = unitAt(i);
    if (u == 0x0120 && asciiSpace) {
      u = 0x20;
    } else if (u == 0x0D && lfLineEnds) {
      u = 0x0A;
      if (i + 1 < units && unitAt(i + 1) == 0x0A) ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      // At the end of the text low is 0, which fails the range test, so a final high surrogate
      // becomes U+FFFD.
      const char16_t low = i + 1 < units ? unitAt(i + 1) : char16_t{0};
      if (u <= 0xDBFF && low >= 0xDC00 && low <= 0xDFFF) {
        *o++ = QChar(u);
        u = low;
        ++i;
      } else {
        u = 0xFFFD;
      }
    }
    if (u == 0x0A) {
      result.longestLine = std::max(result.longestLine, static_cast<qsizetype>(o - lineStart));
      lineStart = o + 1;
    }
    *o++ = QChar(u);
  }
  // The last line may have no LF to measure it in the loop.
  result.longestLine = std::max(result.longestLine, static_cast<qsizetype>(o - lineStart));
  result.text.truncate(static_cast<qsizetype>(o - first));
  return result;
}

}  // namespace mamedot
