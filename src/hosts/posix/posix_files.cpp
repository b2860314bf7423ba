// SPDX-License-Identifier: MIT
#include "hosts/posix/posix_files.h"

#include <utility>

namespace console {

// Routes named files to the run folder and the marker byte to BootMarker. `marker_` is declared
// before `run_folder_`, so its folder path is ready when the initializer list asks for it.
PosixFiles::PosixFiles(std::optional<std::string> xdg_runtime_dir,
                       std::function<void(const std::string&)> note)
    : marker_(std::move(xdg_runtime_dir)), note_(std::move(note)), run_folder_(marker_.Folder()) {}

void PosixFiles::Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  run_folder_.Write(name, bytes);
}

std::vector<std::uint8_t> PosixFiles::Read(const std::string& name, std::size_t limit) {
  return run_folder_.Read(name, limit);
}

void PosixFiles::Delete(const std::string& name) { run_folder_.Delete(name); }

bool PosixFiles::WriteRunMarker(int value) {
  if (marker_.Write(value)) return true;
  // `note_` may be empty, and calling an empty std::function would throw.
  if (note_) note_("the intro will show again next time: " + marker_.LastError());
  return false;
}

}  // namespace console
