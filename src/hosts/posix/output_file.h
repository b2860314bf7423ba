// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace console {

// A file the player named for the program to write: the recording of --wav, the picture of
// --screenshot. It is opened when the program starts, before the terminal is taken, so that
// a name that cannot be used is refused while the player can still read why; and it is
// opened without ever blocking, so a FIFO that nobody reads, a device or a folder is refused
// instead of waited on. Only a regular file is taken, a new one or an existing one.
class OutputFile {
 public:
  // Opens `path` for writing, creating it (mode 0644 less the umask) when there is none; an
  // existing file keeps its bytes until they are written over. Throws PlatformError
  // "cannot write <path>: <reason>", the reason naming what stands there instead of a file
  // ("it is a folder", "it is a FIFO, not a file", ...).
  explicit OutputFile(const std::string& path);
  // Close(); a file that this created and that was never kept is deleted again.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  const std::string& Path() const { return path_; }
  // The open descriptor, in blocking mode; -1 once closed.
  int Descriptor() const { return fd_; }
  // The file stays whatever comes after: something worth keeping went into it.
  void Keep() { keep_ = true; }
  // Closes the file, deleting it if this created it and it was not kept. 0, or the errno of
  // a close that failed (the last writes may not have arrived). Later calls return 0.
  int Close();

 private:
  std::string path_;
  int fd_ = -1;
  bool created_ = false;  // there was no file of that name before
  bool keep_ = false;
};

}  // namespace console
