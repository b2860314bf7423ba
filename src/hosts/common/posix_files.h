#pragma once

#include <functional>
#include <optional>
#include <string>

#include "console/file_store.h"
#include "hosts/common/boot_marker.h"

namespace console {

// The files of a real host: whole files on disk by their names (see whole_file.h), and the
// once-per-boot marker where BootMarker keeps it.
class PosixFiles final : public FileStore {
 public:
  // `xdg_runtime_dir` as for BootMarker. `note` is told why the marker could not be stored,
  // for the player to read once the game has ended.
  PosixFiles(std::optional<std::string> xdg_runtime_dir,
             std::function<void(const std::string&)> note);

  void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) override;
  std::vector<std::uint8_t> Read(const std::string& name) override;
  void Delete(const std::string& name) override;
  std::optional<int> ReadRunMarker() override { return marker_.Read(); }
  bool WriteRunMarker(int value) override;

 private:
  BootMarker marker_;
  std::function<void(const std::string&)> note_;
};

}  // namespace console
