// Programs for the sender and window tests.
#pragma once

#include <QByteArray>
#include <string>
#include <utility>

#include "device/device_rules.h"

#include "device/device_check.h"

namespace mamedot::devicetest {

// A numbered program of about `bytes` device bytes (as UTF-8), with kana in every line,
// lines of many lengths, and one longer than the key buffer.
inline std::string KanaProgram(std::size_t bytes) {
  static const char* kana[] = {"ア", "ガ", "ぱ", "ｲ", "ン", "ー", "ﾎﾟ", "ぢ"};
  std::string text;
  std::size_t size = 0;
  for (int no = 10, i = 0; size < bytes - 200; no += 10, ++i) {
    std::string line = std::to_string(no) + " PRINT \"";
    const int count = i == 3 ? 180 : 5 + (i * 37) % 110;
    for (int k = 0; k < count; ++k) line += kana[(k + i) % 8];
    line += "\"\n";
    const std::size_t lineBytes = mamedot::device::DeviceBytesOf(mamedot::Utf8Text(line)).size();
    if (lineBytes > mamedot::device::kLineBufferBytes) continue;
    text += line;
    size += lineBytes;
  }
  return text;
}

// A program of `lines` short lines as people write them (10 to 30 keys, kana in most).
inline std::string ShortLines(int lines) {
  static const char* kana[] = {"ア", "イチゴ", "ジャム", "ﾎﾟ", "ン"};
  std::string text;
  for (int no = 10, i = 0; i < lines; no += 10, ++i) {
    std::string line = std::to_string(no) + (i % 3 == 0 ? " A=A+1:?A" : " ?\"");
    if (i % 3 != 0) {
      for (int k = 0; k < 2 + i % 5; ++k) line += kana[(i + k) % 5];
      line += "\"";
    }
    text += line + "\n";
  }
  return text;
}

// A program of `lines` long lines, near the device's 200-byte line (180 keys and more).
inline std::string LongLines(int lines) {
  std::string text;
  for (int no = 10, i = 0; i < lines; no += 10, ++i) {
    std::string line = std::to_string(no) + " ?\"";
    for (int k = 0; k < 180; ++k) line += k % 3 ? "ｲ" : "ﾁ";
    text += line + "\"\n";
  }
  return text;
}

inline QByteArray DeviceBytes(const std::string& utf8);

// Two parts of a kana program, each as large as fits a program area of `area` bytes.
inline std::pair<QByteArray, QByteArray> KanaProgramParts(std::size_t area) {
  const QByteArray all = DeviceBytes(KanaProgram(3 * area));
  QByteArray parts[2];
  int part = 0;
  for (qsizetype at = 0; at < all.size() && part < 2;) {
    const qsizetype end = all.indexOf('\n', at) + 1;
    const QByteArray line = all.mid(at, end - at);
    const QByteArray grown = parts[part] + line;
    if (mamedot::device::ExpectedProgramBytes(
            std::string_view(grown.constData(), static_cast<std::size_t>(grown.size()))) > area) {
      ++part;
      continue;
    }
    parts[part] = grown;
    at = end;
  }
  return {parts[0], parts[1]};
}

inline QByteArray DeviceBytes(const std::string& utf8) {
  const auto bytes = mamedot::device::DeviceBytesOf(mamedot::Utf8Text(utf8));
  return QByteArray(bytes.bytes().data(), static_cast<qsizetype>(bytes.size()));
}

inline std::string Str(const QByteArray& b) {
  return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

}  // namespace mamedot::devicetest
