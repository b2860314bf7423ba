// SPDX-License-Identifier: MIT
#include "hosts/posix/line_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "console/fatal_error.h"
#include "hosts/posix/write_all.h"

namespace hosts::posix {

LineFile::LineFile(const std::string& path) : file_(path) {
  if (::ftruncate(file_.Descriptor(), 0) != 0) {
    throw console::PlatformError("cannot write " + path + ": " + std::strerror(errno));
  }
  file_.Keep();  // the game goes into it from the start: whatever came is worth keeping
}

void LineFile::Write(std::string_view text) {
  if (file_.Descriptor() < 0 || !WriteAll(file_.Descriptor(), text.data(), text.size())) {
    const int error = file_.Descriptor() < 0 ? EBADF : errno;
    throw console::PlatformError("cannot write " + file_.Path() + ": " + std::strerror(error));
  }
}

}  // namespace hosts::posix
