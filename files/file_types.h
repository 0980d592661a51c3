// The file type set FileTypes1: the two records by whose names the open and save
// dialogs filter.
#pragma once

#include <string>
#include <string_view>

namespace mamedot::files {

struct FileType {
  std::string_view name;       // what a dialog filter names
  std::string_view extension;  // without the dot
  std::string_view macType;    // classic four-character type code
  std::string_view creator;    // none
  std::string_view mimeType;   // none
  bool imported;
  std::string_view conformsTo;  // nothing
};

// Constant data, complete before main runs: there is nothing to register at start-up.
struct FileTypes1 {
  static constexpr FileType pTXT{"TXT", "TXT", "TEXT", "", "", true, ""};
  static constexpr FileType pHTML{"HTML", "HTML", "TEXT", "", "", true, ""};

  // The record of that name (exact, case-sensitive), or nullptr.
  static const FileType* Find(std::string_view name);
};

// The dialog filter of a record, e.g. "TXT (*.TXT *.txt)": file systems here tell letter
// cases apart, so the extension is offered in both. An unknown name filters nothing out.
std::string DialogFilter(std::string_view fileTypeName);

}  // namespace mamedot::files
