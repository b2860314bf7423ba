// SPDX-License-Identifier: MIT
#include "hosts/web/page_files.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstddef>

#include "console/fatal_error.h"

namespace hosts::web {
namespace {

// The page's fetched files (page.js keeps them by name): the size of one, or -1 when the
// page has none of that name, and its bytes copied into the module's memory.
EM_JS(int, tarvo_fetched_size, (const char* name), {
  var files = Module["tarvoFetched"];
  var bytes = files && files[UTF8ToString(name)];
  return bytes ? bytes.length : -1;
});

EM_JS(void, tarvo_fetched_copy, (const char* name, std::uint8_t* to),
      { HEAPU8.set(Module["tarvoFetched"][UTF8ToString(name)], to); });

}  // namespace

// Keeps files as byte vectors in a map by name, where writing an existing name replaces its
// contents and reading or deleting an unknown one throws PlatformError.
void PageFiles::Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  files_[name] = bytes;
}

std::vector<std::uint8_t> PageFiles::Read(const std::string& name, std::size_t limit) {
  auto file = files_.find(name);
  if (file == files_.end()) {
    const int size = tarvo_fetched_size(name.c_str());
    if (size >= 0) {
      std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
      if (size > 0) tarvo_fetched_copy(name.c_str(), bytes.data());
      file = files_.emplace(name, std::move(bytes)).first;
    }
  }
  if (file == files_.end()) throw console::PlatformError("cannot read " + name + ": no such file");
  const std::size_t size = std::min(limit, file->second.size());
  return {file->second.begin(), file->second.begin() + static_cast<std::ptrdiff_t>(size)};
}

void PageFiles::Delete(const std::string& name) {
  if (files_.erase(name) == 0)
    throw console::PlatformError("cannot delete " + name + ": no such file");
}

}  // namespace hosts::web
