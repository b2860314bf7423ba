// SPDX-License-Identifier: MIT
#include "hosts/web/page_files.h"

#include "console/fatal_error.h"

namespace console::web {

void PageFiles::Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  files_[name] = bytes;
}

std::vector<std::uint8_t> PageFiles::Read(const std::string& name) {
  const auto file = files_.find(name);
  if (file == files_.end()) throw PlatformError("cannot read " + name + ": no such file");
  return file->second;
}

void PageFiles::Delete(const std::string& name) {
  if (files_.erase(name) == 0) throw PlatformError("cannot delete " + name + ": no such file");
}

}  // namespace console::web
