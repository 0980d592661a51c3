/*
 * Finds a file type by its name and turns it into the filter text of a dialog.
 */
#include "file_types.h"

#include <algorithm>
#include <cctype>

namespace mamedot::files {
namespace {

// The lambda takes unsigned char because toupper and tolower are undefined for negative values
// other than EOF, which a plain char may hold.
std::string Cased(std::string_view s, int (*change)(int)) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [change](unsigned char c) { return static_cast<char>(change(c)); });
  return out;
}

}  // namespace

const FileType* FileTypes1::Find(std::string_view name) {
  for (const FileType* type : {&pTXT, &pHTML}) {
    if (type->name == name) return type;
  }
  return nullptr;
}

std::string DialogFilter(std::string_view fileTypeName) {
  const FileType* type = FileTypes1::Find(fileTypeName);
  if (type == nullptr) return std::string(fileTypeName) + " (*)";
  const std::string upper = Cased(type->extension, ::toupper);
  const std::string lower = Cased(type->extension, ::tolower);
  std::string filter = std::string(type->name) + " (*." + upper;
  // An extension without letters is the same in both cases and is listed once.
  if (lower != upper) filter += " *." + lower;
  return filter + ")";
}

}  // namespace mamedot::files
