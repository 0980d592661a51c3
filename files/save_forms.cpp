#include "save_forms.h"

#include <utility>

#include "core/mdot_module.h"
#include "core/utf8.h"
#include "page_templates.h"

namespace mamedot::files {
namespace {

constexpr std::string_view kBlockStart = "<p class=\"mdot\">\n";
constexpr std::string_view kBlockEnd = "</p>\n<BR />\n";

}  // namespace

FormEncoder::FormEncoder(const SaveOptions& options) : options_(options) {
  // A bare mark is the display form of the empty text; what the form makes of it leads
  // every piece and is written once, at the head.
  std::string mark = Transform(mdot::Utf16Text("\xFF\xFE"));
  markBytes_ = mark.size();
  if (options_.formType != kFormWebPage) {
    head_ = std::move(mark);
    return;
  }
  const auto page = PageTemplate(options_.fontIndex);
  const std::size_t at = page ? page->find(kContentsPlaceholder) : std::string::npos;
  if (at != std::string::npos) {
    head_ = page->substr(0, at);
    tail_ = page->substr(at + kContentsPlaceholder.size());
  }
  head_ = head_ + std::string(kBlockStart) + mark;
  tail_ = std::string(kBlockEnd) + tail_;
}

std::string FormEncoder::Transform(mdot::Utf16Text form) const {
  using namespace MDOTModule;
  switch (options_.formType) {
    case kFormBytesCrLf: return U16toASCII(form, true).bytes();
    case kFormBytesLf: return U16toASCII(form, false).bytes();
    case kFormUtf16:
      return options_.asciiSpace ? toASCspace(form).bytes() : std::move(form).bytes();
    case kFormUtf8: return U16toU8(form, options_.asciiSpace).bytes();
    case kFormWebPage: return LineEndsToBreaks(U16toU8(form, options_.asciiSpace).view());
    default: return std::move(form).bytes();
  }
}

std::string FormEncoder::Piece(const mdot::Utf8Text& piece) const {
  std::string out = Transform(MDOTModule::U8toMDOT(piece));
  out.erase(0, markBytes_);
  return out;
}

std::string FormEncoder::Piece(std::string_view piece) const {
  return Piece(mdot::Utf8Text(piece));
}

std::string FormBytes(const mdot::Utf8Text& text, const SaveOptions& options) {
  const FormEncoder encoder(options);
  // Whole, the transformed display form already starts with the head's mark; only the
  // web page needs its template around it.
  std::string body = encoder.Transform(MDOTModule::U8toMDOT(text));
  if (options.formType != kFormWebPage) return body;
  const std::string_view mark = std::string_view(body).substr(0, encoder.markBytes_);
  std::string out;
  out.reserve(encoder.Head().size() + body.size() + encoder.Tail().size());
  out.append(encoder.Head(), 0, encoder.Head().size() - mark.size());
  out += body;
  out += encoder.Tail();
  return out;
}

std::string LineEndsToBreaks(std::string_view text) {
  constexpr std::string_view kBreak = "<BR />\n";
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n' || c == '\r') {
      out += kBreak;
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += c;
    }
  }
  return out;
}

Losses FindLosses(std::string_view text, std::size_t maxListed) {
  return FindLosses(text, 0, text.size(), maxListed);
}

Losses FindLosses(std::string_view text, std::size_t from, std::size_t to, std::size_t maxListed) {
  Losses result;
  const auto* const begin = reinterpret_cast<const unsigned char*>(text.data());
  const auto* const end = begin + to;
  const auto* p = begin + from;
  if (from == 0 && text.starts_with("\xEF\xBB\xBF")) p += 3;
  // Every ASCII character is a device code or a line end; ASCII runs are the bulk of
  // most programs.
  while ((p = mdot::utf8::SkipAscii(p, end)) < end) {
    const mdot::utf8::Step step = mdot::utf8::Read(p, end);
    if (!step.valid) {
      if (result.malformedBytes == 0) result.firstMalformed = static_cast<std::uint64_t>(p - begin);
      result.malformedBytes += step.length;
    } else if (MDOTModule::DeviceCodesOf(step.codePoint).count == 0) {
      ++result.leftOut.count;
      if (result.leftOut.first.size() < maxListed) result.leftOut.first.push_back(step.codePoint);
    }
    p += step.length;
  }
  return result;
}

void AddLosses(Losses& sum, const Losses& next, std::size_t maxListed) {
  sum.leftOut.count += next.leftOut.count;
  for (char32_t c : next.leftOut.first) {
    if (sum.leftOut.first.size() >= maxListed) break;
    sum.leftOut.first.push_back(c);
  }
  if (sum.malformedBytes == 0) sum.firstMalformed = next.firstMalformed;
  sum.malformedBytes += next.malformedBytes;
  sum.cutShort = sum.cutShort || next.cutShort;
}

}  // namespace mamedot::files
