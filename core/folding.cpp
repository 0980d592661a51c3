#include "folding.h"

#include <array>
#include <cstdint>
#include <string>

#include "utf8.h"

namespace MDOTModule {
namespace {

// Symbols and full-width forms (1-94), wo and the small kana (95-114), plain hiragana
// (115-159), the spacing sound marks (160-161), plain katakana (162-206), then the
// voiced and semi-voiced hiragana and katakana (207-257), and katakana vu (258), which
// the device writes as ｳ and the sound mark, as it does hiragana vu.
// Laid out as a table, four pairs a line with their indexes and glyphs.
// clang-format off
constexpr std::array<FoldPair, 258> kFoldingList = {{
    {0x3000, U" "}, {0xFF01, U"!"}, {0x201D, U"\""}, {0xFF03, U"#"},  // 1-4 　 ！ ” ＃
    {0xFF04, U"$"}, {0xFF05, U"%"}, {0xFF06, U"&"}, {0x2019, U"'"},  // 5-8 ＄ ％ ＆ ’
    {0xFF08, U"("}, {0xFF09, U")"}, {0xFF0A, U"*"}, {0xFF0B, U"+"},  // 9-12 （ ） ＊ ＋
    {0xFF0C, U","}, {0x30FC, U"-"}, {0xFF0E, U"."}, {0xFF0F, U"/"},  // 13-16 ， ー ． ／
    {0xFF10, U"0"}, {0xFF11, U"1"}, {0xFF12, U"2"}, {0xFF13, U"3"},  // 17-20 ０ １ ２ ３
    {0xFF14, U"4"}, {0xFF15, U"5"}, {0xFF16, U"6"}, {0xFF17, U"7"},  // 21-24 ４ ５ ６ ７
    {0xFF18, U"8"}, {0xFF19, U"9"}, {0xFF1A, U":"}, {0xFF1B, U";"},  // 25-28 ８ ９ ： ；
    {0xFF1C, U"<"}, {0xFF1D, U"="}, {0xFF1E, U">"}, {0xFF1F, U"?"},  // 29-32 ＜ ＝ ＞ ？
    {0xFF20, U"@"}, {0xFF21, U"A"}, {0xFF22, U"B"}, {0xFF23, U"C"},  // 33-36 ＠ Ａ Ｂ Ｃ
    {0xFF24, U"D"}, {0xFF25, U"E"}, {0xFF26, U"F"}, {0xFF27, U"G"},  // 37-40 Ｄ Ｅ Ｆ Ｇ
    {0xFF28, U"H"}, {0xFF29, U"I"}, {0xFF2A, U"J"}, {0xFF2B, U"K"},  // 41-44 Ｈ Ｉ Ｊ Ｋ
    {0xFF2C, U"L"}, {0xFF2D, U"M"}, {0xFF2E, U"N"}, {0xFF2F, U"O"},  // 45-48 Ｌ Ｍ Ｎ Ｏ
    {0xFF30, U"P"}, {0xFF31, U"Q"}, {0xFF32, U"R"}, {0xFF33, U"S"},  // 49-52 Ｐ Ｑ Ｒ Ｓ
    {0xFF34, U"T"}, {0xFF35, U"U"}, {0xFF36, U"V"}, {0xFF37, U"W"},  // 53-56 Ｔ Ｕ Ｖ Ｗ
    {0xFF38, U"X"}, {0xFF39, U"Y"}, {0xFF3A, U"Z"}, {0xFF3E, U"^"},  // 57-60 Ｘ Ｙ Ｚ ＾
    {0xFF3F, U"_"}, {0xFF40, U"`"}, {0xFF41, U"a"}, {0xFF42, U"b"},  // 61-64 ＿ ｀ ａ ｂ
    {0xFF43, U"c"}, {0xFF44, U"d"}, {0xFF45, U"e"}, {0xFF46, U"f"},  // 65-68 ｃ ｄ ｅ ｆ
    {0xFF47, U"g"}, {0xFF48, U"h"}, {0xFF49, U"i"}, {0xFF4A, U"j"},  // 69-72 ｇ ｈ ｉ ｊ
    {0xFF4B, U"k"}, {0xFF4C, U"l"}, {0xFF4D, U"m"}, {0xFF4E, U"n"},  // 73-76 ｋ ｌ ｍ ｎ
    {0xFF4F, U"o"}, {0xFF50, U"p"}, {0xFF51, U"q"}, {0xFF52, U"r"},  // 77-80 ｏ ｐ ｑ ｒ
    {0xFF53, U"s"}, {0xFF54, U"t"}, {0xFF55, U"u"}, {0xFF56, U"v"},  // 81-84 ｓ ｔ ｕ ｖ
    {0xFF57, U"w"}, {0xFF58, U"x"}, {0xFF59, U"y"}, {0xFF5A, U"z"},  // 85-88 ｗ ｘ ｙ ｚ
    {0x301C, U"~"}, {0x3002, U"｡"}, {0x300C, U"｢"}, {0x300D, U"｣"},  // 89-92 〜 。 「 」
    {0x3001, U"､"}, {0x30FB, U"･"}, {0x3092, U"ｦ"}, {0x30F2, U"ｦ"},  // 93-96 、 ・ を ヲ
    {0x3041, U"ｧ"}, {0x30A1, U"ｧ"}, {0x3043, U"ｨ"}, {0x30A3, U"ｨ"},  // 97-100 ぁ ァ ぃ ィ
    {0x3045, U"ｩ"}, {0x30A5, U"ｩ"}, {0x3047, U"ｪ"}, {0x30A7, U"ｪ"},  // 101-104 ぅ ゥ ぇ ェ
    {0x3049, U"ｫ"}, {0x30A9, U"ｫ"}, {0x3083, U"ｬ"}, {0x30E3, U"ｬ"},  // 105-108 ぉ ォ ゃ ャ
    {0x3085, U"ｭ"}, {0x30E5, U"ｭ"}, {0x3087, U"ｮ"}, {0x30E7, U"ｮ"},  // 109-112 ゅ ュ ょ ョ
    {0x3063, U"ｯ"}, {0x30C3, U"ｯ"}, {0x3042, U"ｱ"}, {0x3044, U"ｲ"},  // 113-116 っ ッ あ い
    {0x3046, U"ｳ"}, {0x3048, U"ｴ"}, {0x304A, U"ｵ"}, {0x304B, U"ｶ"},  // 117-120 う え お か
    {0x304D, U"ｷ"}, {0x304F, U"ｸ"}, {0x3051, U"ｹ"}, {0x3053, U"ｺ"},  // 121-124 き く け こ
    {0x3055, U"ｻ"}, {0x3057, U"ｼ"}, {0x3059, U"ｽ"}, {0x305B, U"ｾ"},  // 125-128 さ し す せ
    {0x305D, U"ｿ"}, {0x305F, U"ﾀ"}, {0x3061, U"ﾁ"}, {0x3064, U"ﾂ"},  // 129-132 そ た ち つ
    {0x3066, U"ﾃ"}, {0x3068, U"ﾄ"}, {0x306A, U"ﾅ"}, {0x306B, U"ﾆ"},  // 133-136 て と な に
    {0x306C, U"ﾇ"}, {0x306D, U"ﾈ"}, {0x306E, U"ﾉ"}, {0x306F, U"ﾊ"},  // 137-140 ぬ ね の は
    {0x3072, U"ﾋ"}, {0x3075, U"ﾌ"}, {0x3078, U"ﾍ"}, {0x307B, U"ﾎ"},  // 141-144 ひ ふ へ ほ
    {0x307E, U"ﾏ"}, {0x307F, U"ﾐ"}, {0x3080, U"ﾑ"}, {0x3081, U"ﾒ"},  // 145-148 ま み む め
    {0x3082, U"ﾓ"}, {0x3084, U"ﾔ"}, {0x3086, U"ﾕ"}, {0x3088, U"ﾖ"},  // 149-152 も や ゆ よ
    {0x3089, U"ﾗ"}, {0x308A, U"ﾘ"}, {0x308B, U"ﾙ"}, {0x308C, U"ﾚ"},  // 153-156 ら り る れ
    {0x308D, U"ﾛ"}, {0x308F, U"ﾜ"}, {0x3093, U"ﾝ"}, {0x309B, U"ﾞ"},  // 157-160 ろ わ ん ゛
    {0x309C, U"ﾟ"}, {0x30A2, U"ｱ"}, {0x30A4, U"ｲ"}, {0x30A6, U"ｳ"},  // 161-164 ゜ ア イ ウ
    {0x30A8, U"ｴ"}, {0x30AA, U"ｵ"}, {0x30AB, U"ｶ"}, {0x30AD, U"ｷ"},  // 165-168 エ オ カ キ
    {0x30AF, U"ｸ"}, {0x30B1, U"ｹ"}, {0x30B3, U"ｺ"}, {0x30B5, U"ｻ"},  // 169-172 ク ケ コ サ
    {0x30B7, U"ｼ"}, {0x30B9, U"ｽ"}, {0x30BB, U"ｾ"}, {0x30BD, U"ｿ"},  // 173-176 シ ス セ ソ
    {0x30BF, U"ﾀ"}, {0x30C1, U"ﾁ"}, {0x30C4, U"ﾂ"}, {0x30C6, U"ﾃ"},  // 177-180 タ チ ツ テ
    {0x30C8, U"ﾄ"}, {0x30CA, U"ﾅ"}, {0x30CB, U"ﾆ"}, {0x30CC, U"ﾇ"},  // 181-184 ト ナ ニ ヌ
    {0x30CD, U"ﾈ"}, {0x30CE, U"ﾉ"}, {0x30CF, U"ﾊ"}, {0x30D2, U"ﾋ"},  // 185-188 ネ ノ ハ ヒ
    {0x30D5, U"ﾌ"}, {0x30D8, U"ﾍ"}, {0x30DB, U"ﾎ"}, {0x30DE, U"ﾏ"},  // 189-192 フ ヘ ホ マ
    {0x30DF, U"ﾐ"}, {0x30E0, U"ﾑ"}, {0x30E1, U"ﾒ"}, {0x30E2, U"ﾓ"},  // 193-196 ミ ム メ モ
    {0x30E4, U"ﾔ"}, {0x30E6, U"ﾕ"}, {0x30E8, U"ﾖ"}, {0x30E9, U"ﾗ"},  // 197-200 ヤ ユ ヨ ラ
    {0x30EA, U"ﾘ"}, {0x30EB, U"ﾙ"}, {0x30EC, U"ﾚ"}, {0x30ED, U"ﾛ"},  // 201-204 リ ル レ ロ
    {0x30EF, U"ﾜ"}, {0x30F3, U"ﾝ"}, {0x3094, U"ｳﾞ"}, {0x304C, U"ｶﾞ"},  // 205-208 ワ ン ゔ が
    {0x304E, U"ｷﾞ"}, {0x3050, U"ｸﾞ"}, {0x3052, U"ｹﾞ"}, {0x3054, U"ｺﾞ"},  // 209-212 ぎ ぐ げ ご
    {0x3056, U"ｻﾞ"}, {0x3058, U"ｼﾞ"}, {0x305A, U"ｽﾞ"}, {0x305C, U"ｾﾞ"},  // 213-216 ざ じ ず ぜ
    {0x305E, U"ｿﾞ"}, {0x3060, U"ﾀﾞ"}, {0x3062, U"ﾁﾞ"}, {0x3065, U"ﾂﾞ"},  // 217-220 ぞ だ ぢ づ
    {0x3067, U"ﾃﾞ"}, {0x3069, U"ﾄﾞ"}, {0x3070, U"ﾊﾞ"}, {0x3073, U"ﾋﾞ"},  // 221-224 で ど ば び
    {0x3076, U"ﾌﾞ"}, {0x3079, U"ﾍﾞ"}, {0x307C, U"ﾎﾞ"}, {0x3071, U"ﾊﾟ"},  // 225-228 ぶ べ ぼ ぱ
    {0x3074, U"ﾋﾟ"}, {0x3077, U"ﾌﾟ"}, {0x307A, U"ﾍﾟ"}, {0x307D, U"ﾎﾟ"},  // 229-232 ぴ ぷ ぺ ぽ
    {0x30AC, U"ｶﾞ"}, {0x30AE, U"ｷﾞ"}, {0x30B0, U"ｸﾞ"}, {0x30B2, U"ｹﾞ"},  // 233-236 ガ ギ グ ゲ
    {0x30B4, U"ｺﾞ"}, {0x30B6, U"ｻﾞ"}, {0x30B8, U"ｼﾞ"}, {0x30BA, U"ｽﾞ"},  // 237-240 ゴ ザ ジ ズ
    {0x30BC, U"ｾﾞ"}, {0x30BE, U"ｿﾞ"}, {0x30C0, U"ﾀﾞ"}, {0x30C2, U"ﾁﾞ"},  // 241-244 ゼ ゾ ダ ヂ
    {0x30C5, U"ﾂﾞ"}, {0x30C7, U"ﾃﾞ"}, {0x30C9, U"ﾄﾞ"}, {0x30D0, U"ﾊﾞ"},  // 245-248 ヅ デ ド バ
    {0x30D3, U"ﾋﾞ"}, {0x30D6, U"ﾌﾞ"}, {0x30D9, U"ﾍﾞ"}, {0x30DC, U"ﾎﾞ"},  // 249-252 ビ ブ ベ ボ
    {0x30D1, U"ﾊﾟ"}, {0x30D4, U"ﾋﾟ"}, {0x30D7, U"ﾌﾟ"}, {0x30DA, U"ﾍﾟ"},  // 253-256 パ ピ プ ペ
    {0x30DD, U"ﾎﾟ"}, {0x30F4, U"ｳﾞ"},  // 257-258 ポ ヴ
}};
// clang-format on

// Every search text lies in the BMP; index + 1 of its pair, 0 for none.
struct FoldIndex {
  std::array<std::uint16_t, 0x10000> pairOf{};
  FoldIndex() {
    for (std::size_t i = 0; i < kFoldingList.size(); ++i) {
      pairOf[kFoldingList[i].search] = static_cast<std::uint16_t>(i + 1);
    }
  }
};

const FoldIndex& Index() {
  static const FoldIndex index;
  return index;
}

}  // namespace

std::span<const FoldPair> FoldingList() { return kFoldingList; }

const FoldPair* FindFoldPair(char32_t cp) {
  if (cp >= 0x10000) return nullptr;
  const std::uint16_t i = Index().pairOf[cp];
  return i == 0 ? nullptr : &kFoldingList[i - 1];
}

mamedot::Utf8Text ZenToHanU8(const mamedot::Utf8Text& text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.bytes().data());
  const auto* end = p + text.size();
  std::string out;
  out.reserve(text.size());
  while (p < end) {
    const mamedot::utf8::Step step = mamedot::utf8::Read(p, end);
    const FoldPair* pair = step.valid ? FindFoldPair(step.codePoint) : nullptr;
    if (pair == nullptr) {
      out.append(reinterpret_cast<const char*>(p), step.length);
    } else {
      for (char32_t c : pair->replacement) {
        unsigned char buf[4];
        out.append(reinterpret_cast<const char*>(buf), mamedot::utf8::Write(c, buf));
      }
    }
    p += step.length;
  }
  return mamedot::Utf8Text(std::move(out));
}

}  // namespace MDOTModule
