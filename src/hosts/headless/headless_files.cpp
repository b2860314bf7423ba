// SPDX-License-Identifier: MIT
#include "hosts/headless/headless_files.h"

#include "console/fatal_error.h"
#include "hosts/posix/whole_file.h"

namespace hosts::headless {
namespace {

constexpr char kRefused[] = ": refused by the test";

}  // namespace

void HeadlessFiles::Fail(Step step, bool fails) {
  if (fails) {
    failing_.insert(step);
  } else {
    failing_.erase(step);
  }
}

void HeadlessFiles::Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  if (Fails(Step::kWrite)) throw console::PlatformError("cannot write " + name + kRefused);
  hosts::posix::WriteFileReplacing(name, bytes);
}

std::vector<std::uint8_t> HeadlessFiles::Read(const std::string& name, std::size_t limit) {
  if (Fails(Step::kRead)) throw console::PlatformError("cannot read " + name + kRefused);
  return hosts::posix::ReadWholeFile(name, limit);
}

void HeadlessFiles::Delete(const std::string& name) {
  if (Fails(Step::kDelete)) throw console::PlatformError("cannot delete " + name + kRefused);
  hosts::posix::DeleteWholeFile(name);
}

std::optional<int> HeadlessFiles::ReadRunMarker() {
  if (Fails(Step::kMarkerRead)) return std::nullopt;
  return marker_;
}

bool HeadlessFiles::WriteRunMarker(int value) {
  if (Fails(Step::kMarkerWrite)) return false;
  marker_ = value;
  return true;
}

}  // namespace hosts::headless
