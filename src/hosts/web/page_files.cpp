// SPDX-License-Identifier: MIT
#include "hosts/web/page_files.h"

#include <algorithm>
#include <cstddef>

#include "console/fatal_error.h"

namespace hosts::web {

void PageFiles::Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  files_[name] = bytes;
}

std::vector<std::uint8_t> PageFiles::Read(const std::string& name, std::size_t limit) {
  const auto file = files_.find(name);
  if (file == files_.end()) throw console::PlatformError("cannot read " + name + ": no such file");
  const std::size_t size = std::min(limit, file->second.size());
  return {file->second.begin(), file->second.begin() + static_cast<std::ptrdiff_t>(size)};
}

void PageFiles::Delete(const std::string& name) {
  if (files_.erase(name) == 0)
    throw console::PlatformError("cannot delete " + name + ": no such file");
}

}  // namespace hosts::web
