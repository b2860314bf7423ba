// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "console/file_store.h"
#include "hosts/web/session_marker.h"

namespace hosts::web {

// The page's files: the screen file lives in the page's memory for as long as the page runs
// (a page has no folder of its own to write to), and the once-per-boot marker in a session
// cookie, for the browser session (SessionMarker).
class PageFiles final : public console::FileStore {
 public:
  void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) override;
  std::vector<std::uint8_t> Read(const std::string& name, std::size_t limit) override;
  void Delete(const std::string& name) override;
  std::optional<int> ReadRunMarker() override { return marker_.Read(); }
  bool WriteRunMarker(int value) override { return marker_.Write(value); }

 private:
  std::map<std::string, std::vector<std::uint8_t>> files_;
  SessionMarker marker_;
};

}  // namespace hosts::web
