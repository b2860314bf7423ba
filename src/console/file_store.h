// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace console {

// Where the console's files are kept: whole files by name (the screen file) and the
// once-per-boot marker. The console knows only what the bytes mean; a store knows only where
// they go (a real host keeps the screen file in a folder of the running game's own). The file
// operations throw PlatformError with the reason in words ("cannot write scr.tmp: Permission
// denied"), and only that.
class FileStore {
 public:
  virtual ~FileStore() = default;

  // Makes `bytes` the whole content of the file `name` in one step, so a reader sees the old
  // file or the new one; a symbolic link of that name is replaced, never written through.
  virtual void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) = 0;
  // The first `limit` bytes of the file `name` (all of it when shorter). Never waits: what is
  // no plain file (a folder, a FIFO, a device, a link to one) cannot be read.
  virtual std::vector<std::uint8_t> Read(const std::string& name, std::size_t limit) = 0;
  // Deletes the file `name`; one that does not exist cannot be deleted either.
  virtual void Delete(const std::string& name) = 0;

  // The once-per-boot marker byte: nullopt when none is stored since the machine started, or
  // when it cannot be read.
  virtual std::optional<int> ReadRunMarker() = 0;
  // Stores it; false when it cannot be stored (the store tells the player why, if it can).
  virtual bool WriteRunMarker(int value) = 0;
};

}  // namespace console
