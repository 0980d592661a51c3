// Generated text of the kind the device really takes: short numbered BASIC lines of ASCII,
// now and then a string of kana (half-width, or hiragana and katakana that fold).
#pragma once

#include <cstddef>
#include <random>
#include <string>

namespace mamedot::benchdata {

inline std::string BasicText(std::size_t bytes) {
  static const char* const statements[] = {"PRINT \"HELLO\"",
                                           "A=A+1",
                                           "IF A>10 GOTO 100",
                                           "LED 1:WAIT 30",
                                           "CLS",
                                           "X=RND(32):Y=RND(24)",
                                           "LOCATE X,Y:PRINT \"*\"",
                                           "FOR I=1 TO 10:NEXT",
                                           "K=INKEY()",
                                           "IF K=28 X=X-1",
                                           "GOSUB 200",
                                           "RETURN",
                                           "S=S+10:BEEP",
                                           "WAIT 60:GOTO 20"};
  static const char* const kana[] = {
      "PRINT \"\xEF\xBD\xBA\xEF\xBE\x9D\xEF\xBE\x86\xEF\xBE\x81\xEF\xBE\x8A\"",  // ｺﾝﾆﾁﾊ
      "PRINT \"\xE3\x81\x93\xE3\x82\x93\xE3\x81\xAB\xE3\x81\xA1\xE3\x81\xAF\"",  // こんにちは
      // ゲーム オーバー
      "PRINT \"\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0 "
      "\xE3\x82\xAA\xE3\x83\xBC\xE3\x83\x90\xE3\x83\xBC\"",
      "PRINT \"\xEF\xBD\xBD\xEF\xBD\xBA\xEF\xBD\xB1:\";S"};  // ｽｺｱ:
  std::mt19937 rng(7);
  std::string out;
  out.reserve(bytes + 64);
  unsigned line = 10;
  while (out.size() < bytes) {
    out += std::to_string(line);
    out += ' ';
    out +=
        rng() % 6 == 0 ? kana[rng() % std::size(kana)] : statements[rng() % std::size(statements)];
    out += '\n';
    line = line >= 32760 ? 10 : line + 10;
  }
  out.resize(bytes);
  return out;
}

}  // namespace mamedot::benchdata
