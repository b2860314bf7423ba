// SPDX-License-Identifier: MIT
#include "hosts/headless/headless_files.h"

#include "console/fatal_error.h"
#include "hosts/posix/whole_file.h"

namespace console {
namespace {

constexpr char kRefused[] = ": refused by the test";

}  // namespace

void HeadlessFiles::Fail(Step step, bool fails) {
  if (fails) {
    // Steps are kept in a set, so failing one twice still takes a single call with false to make
    // it work again.
    failing_.insert(step);
  } else {
    failing_.erase(step);
  }
}

void HeadlessFiles::Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  if (Fails(Step::kWrite)) throw PlatformError("cannot write " + name + kRefused);
  WriteFileReplacing(name, bytes);
}

std::vector<std::uint8_t> HeadlessFiles::Read(const std::string& name, std::size_t limit) {
  if (Fails(Step::kRead)) throw PlatformError("cannot read " + name + kRefused);
  return ReadWholeFile(name, limit);
}

void HeadlessFiles::Delete(const std::string& name) {
  if (Fails(Step::kDelete)) throw PlatformError("cannot delete " + name + kRefused);
  DeleteWholeFile(name);
}

std::optional<int> HeadlessFiles::ReadRunMarker() {
  // Hides the marker without clearing it: a stored 7 reads as nullopt while this step fails and as
  // 7 again afterwards.
  if (Fails(Step::kMarkerRead)) return std::nullopt;
  return marker_;
}

bool HeadlessFiles::WriteRunMarker(int value) {
  // Returns before the assignment, so a refused write keeps the earlier marker.
  if (Fails(Step::kMarkerWrite)) return false;
  marker_ = value;
  return true;
}

}  // namespace console
