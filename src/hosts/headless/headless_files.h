// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "console/file_store.h"

namespace hosts::headless {

// The headless host's files: whole files on disk by the names given, in the current folder
// (the test's own scratch folder, where a test reads the screen file's bytes while the viewer
// runs or plants what a machine may hold there), and the once-per-boot marker in memory. A
// test can make any step fail as a machine refuses it, whoever runs the test, root included.
class HeadlessFiles final : public console::FileStore {
 public:
  // The steps a test can make fail.
  enum class Step { kWrite, kRead, kDelete, kMarkerRead, kMarkerWrite };

  // From now on the step fails (`fails`) or works again. A failing file step throws
  // PlatformError as the system's refusal would, and leaves the disk as it was; a failing
  // marker read gives no marker, a failing marker write stores nothing.
  void Fail(Step step, bool fails = true);

  void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) override;
  std::vector<std::uint8_t> Read(const std::string& name, std::size_t limit) override;
  void Delete(const std::string& name) override;
  std::optional<int> ReadRunMarker() override;
  bool WriteRunMarker(int value) override;

  // The marker as if stored on an earlier run since the machine started (nullopt: none).
  void SetMarker(std::optional<int> value) { marker_ = value; }

 private:
  bool Fails(Step step) const { return failing_.count(step) != 0; }

  std::set<Step> failing_;
  std::optional<int> marker_;
};

}  // namespace hosts::headless
