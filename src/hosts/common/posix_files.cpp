#include "hosts/common/posix_files.h"

#include <utility>

#include "hosts/common/whole_file.h"

namespace console {

PosixFiles::PosixFiles(std::optional<std::string> xdg_runtime_dir,
                       std::function<void(const std::string&)> note)
    : marker_(std::move(xdg_runtime_dir)), note_(std::move(note)) {}

void PosixFiles::Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  WriteFileReplacing(name, bytes);
}

std::vector<std::uint8_t> PosixFiles::Read(const std::string& name) { return ReadWholeFile(name); }

void PosixFiles::Delete(const std::string& name) { DeleteWholeFile(name); }

bool PosixFiles::WriteRunMarker(int value) {
  if (marker_.Write(value)) return true;
  // The note is optional; calling an empty function would throw.
  if (note_) note_("the intro will show again next time: " + marker_.LastError());
  return false;
}

}  // namespace console
