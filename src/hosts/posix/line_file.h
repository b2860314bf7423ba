// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include "hosts/posix/output_file.h"

namespace hosts::posix {

// A text file written as it goes, each piece straight to the system so that nothing waits in
// a buffer when the program ends unasked: the recording of --record. Opened and refused as
// OutputFile is; what was in an existing file is gone at once.
class LineFile {
 public:
  explicit LineFile(const std::string& path);

  // Writes `text` at the end. Throws PlatformError "cannot write <path>: <reason>".
  void Write(std::string_view text);
  // Closes the file: 0, or the errno of a close that failed.
  int Close() { return file_.Close(); }
  const std::string& Path() const { return file_.Path(); }

 private:
  OutputFile file_;
};

}  // namespace hosts::posix
