/*
 * Copies text across the Qt boundary, keeping no state between calls.
 */
#include "app/text_bridge.h"

#include <QStringDecoder>

QString ToQString(const mdot::Utf8Text& text) {
  // By default the decoder swallows a leading EF BB BF; the flag keeps it.
  QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
  return decoder(QByteArrayView(text.view()));
}

QString ToQString(const mdot::AsciiText& text) {
  return QString::fromLatin1(text.view().data(), static_cast<qsizetype>(text.size()));
}

mdot::Utf8Text ToUtf8Text(const QString& text) {
  return mdot::Utf8Text(text.toUtf8().toStdString());
}
