#include "port_names.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace mamedot::device {

namespace {

// What makes two names one device: a character device by its device number (links and
// bind mounts alike), anything else by its resolved path, a name that resolves to
// nothing by itself.
std::string Identity(const std::string& port) {
  struct stat st {};
  if (::stat(port.c_str(), &st) == 0 && S_ISCHR(st.st_mode))
    return "device " + std::to_string(static_cast<unsigned long long>(st.st_rdev));
  std::error_code error;
  const std::filesystem::path resolved = std::filesystem::weakly_canonical(port, error);
  return "path " + (error ? port : resolved.string());
}

}  // namespace

std::vector<std::string> DistinctPorts(const std::vector<std::string>& ports) {
  std::vector<std::string> out, seen;
  for (const std::string& port : ports) {
    std::string id = Identity(port);
    if (std::find(seen.begin(), seen.end(), id) != seen.end()) continue;
    seen.push_back(std::move(id));
    out.push_back(port);
  }
  return out;
}

std::string ProgramFileName(std::string_view port) {
  constexpr std::string_view kDev = "/dev/";
  std::string name;
  if (port.starts_with(kDev)) {
    name = port.substr(kDev.size());
    std::replace(name.begin(), name.end(), '/', '_');
  } else {
    const std::size_t slash = port.find_last_of('/');
    name = slash == std::string_view::npos ? port : port.substr(slash + 1);
  }
  // A name that is no file name ("", ".", "..") still gives one.
  if (name.empty() || name == "." || name == "..") name = "port" + name;
  return name + ".txt";
}

}  // namespace mamedot::device
