// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "hosts/audio/recording_file.h"

namespace testing_support {

// What a MemoryRecordingFile holds, kept by the test after the recorder took the file.
struct MemoryDisk {
  std::vector<std::uint8_t> bytes;
  // Bytes the disk has room for: a write past it stores what fits and fails with ENOSPC, as
  // a full disk does; a file made longer than it fails too. Cutting a file short always works.
  std::size_t room = std::numeric_limits<std::size_t>::max();
  bool closed = false;
  bool kept = false;  // closed with keep: false means the file was deleted
};

// A RecordingFile in memory on a disk of limited room.
class MemoryRecordingFile final : public hosts::audio::RecordingFile {
 public:
  explicit MemoryRecordingFile(std::shared_ptr<MemoryDisk> disk) : disk_(std::move(disk)) {}

  int WriteAt(const void* data, std::size_t size, std::int64_t offset) override {
    if (disk_->closed) return EBADF;
    const auto at = static_cast<std::size_t>(offset);
    const std::size_t end = at + size;
    const std::size_t fits = end <= disk_->room ? size : (at < disk_->room ? disk_->room - at : 0);
    if (at + fits > disk_->bytes.size()) disk_->bytes.resize(at + fits);
    if (fits > 0) std::memcpy(disk_->bytes.data() + at, data, fits);
    return fits == size ? 0 : ENOSPC;
  }

  int Resize(std::int64_t size) override {
    if (disk_->closed) return EBADF;
    const auto wanted = static_cast<std::size_t>(size);
    if (wanted > disk_->bytes.size() && wanted > disk_->room) return ENOSPC;
    disk_->bytes.resize(wanted);
    return 0;
  }

  int Close(bool keep) override {
    if (disk_->closed) return EBADF;
    disk_->closed = true;
    disk_->kept = keep;
    return 0;
  }

 private:
  std::shared_ptr<MemoryDisk> disk_;
};

}  // namespace testing_support
