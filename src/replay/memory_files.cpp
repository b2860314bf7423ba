// SPDX-License-Identifier: MIT
#include "replay/memory_files.h"

#include <algorithm>

#include "console/fatal_error.h"

namespace replay {

void MemoryFiles::Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  // Replaces whatever the name held before, so a shorter write leaves no old tail.
  files_[name] = bytes;
}

std::vector<std::uint8_t> MemoryFiles::Read(const std::string& name, std::size_t limit) {
  const auto found = files_.find(name);
  if (found == files_.end()) throw console::PlatformError("cannot read " + name + ": no such file");
  const std::vector<std::uint8_t>& bytes = found->second;
  // Copies at most `limit` bytes from the front: of 5 stored bytes, limit 3 gives the first 3 and
  // limit 8 gives all 5.
  return {bytes.begin(), bytes.begin() + static_cast<long>(std::min(limit, bytes.size()))};
}

void MemoryFiles::Delete(const std::string& name) {
  if (files_.erase(name) == 0) {
    throw console::PlatformError("cannot delete " + name + ": no such file");
  }
}

}  // namespace replay
