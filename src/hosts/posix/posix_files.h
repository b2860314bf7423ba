// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "console/file_store.h"
#include "hosts/posix/boot_marker.h"
#include "hosts/posix/run_folder.h"

namespace console {

// The files of a real host: the once-per-boot marker where BootMarker keeps it, and the
// screen file in a folder of the running game's own beside it (see RunFolder), never in the
// current folder: a file of the player's of the same name is never touched, and two games
// never share one. Names are plain file names.
class PosixFiles final : public FileStore {
 public:
  // `xdg_runtime_dir` as for BootMarker. `note` is told why the marker could not be stored,
  // for the player to read once the game has ended.
  PosixFiles(std::optional<std::string> xdg_runtime_dir,
             std::function<void(const std::string&)> note);

  void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) override;
  std::vector<std::uint8_t> Read(const std::string& name, std::size_t limit) override;
  void Delete(const std::string& name) override;
  std::optional<int> ReadRunMarker() override { return marker_.Read(); }
  bool WriteRunMarker(int value) override;

  // Where the files are kept once the first was written; empty before.
  const std::string& RunFolderPath() const { return run_folder_.Path(); }

 private:
  BootMarker marker_;
  std::function<void(const std::string&)> note_;
  RunFolder run_folder_;
};

}  // namespace console
