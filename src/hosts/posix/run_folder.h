// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace console {

// The running game's own folder for its short-lived files (the screen file), so that no file
// of the player's and no other game shares them: made on first use inside the private folder
// `parent` (made too when missing, and checked as OpenPrivateFolder checks it) as
// run-<pid>-<n> with mode 0700, and removed with everything in it when the object ends.
// Folders that earlier games left there because they were killed are removed when a new one
// is made. Files are named by plain names of the folder, never by paths. The operations
// throw PlatformError with the reason in words, as whole_file.h says.
class RunFolder {
 public:
  explicit RunFolder(std::string parent);
  ~RunFolder();  // removes the folder and all it holds
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;

  // Makes `bytes` the whole content of the file `name` in one step (see WriteFileReplacing).
  void Write(const std::string& name, const std::vector<std::uint8_t>& bytes);
  // The first `limit` bytes of the plain file `name`; never waits (see ReadWholeFile).
  std::vector<std::uint8_t> Read(const std::string& name, std::size_t limit);
  // Deletes the file `name`.
  void Delete(const std::string& name);

  // Where the folder is once made; empty before.
  const std::string& Path() const { return path_; }

 private:
  // The folder's descriptor, made first when `make`; -1 when it is not made. Throws
  // "cannot <what> <name>: <reason>" when it cannot be made.
  int Open(const char* what, const std::string& name, bool make);
  // Removes the run folders of games that no longer run.
  void RemoveLeftovers(int parent_fd) const;

  std::string parent_;
  std::string path_;
  int fd_ = -1;
};

}  // namespace console
