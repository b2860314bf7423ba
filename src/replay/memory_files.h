// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "console/file_store.h"

namespace replay {

// The files of a replayed game, kept in memory: the screen file's round trip of Help works as
// it did, and the replay leaves nothing on disk, not even the once-per-boot marker.
class MemoryFiles final : public console::FileStore {
 public:
  void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) override;
  std::vector<std::uint8_t> Read(const std::string& name, std::size_t limit) override;
  void Delete(const std::string& name) override;
  std::optional<int> ReadRunMarker() override { return marker_; }
  bool WriteRunMarker(int value) override {
    marker_ = value;
    return true;
  }

 private:
  std::map<std::string, std::vector<std::uint8_t>> files_;
  std::optional<int> marker_;
};

}  // namespace replay
