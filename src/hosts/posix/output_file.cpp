// SPDX-License-Identifier: MIT
#include "hosts/posix/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "console/fatal_error.h"

namespace console {
namespace {

// What stands at a name instead of a regular file, in words; empty for a regular file.
std::string NotAFile(mode_t mode) {
  if (S_ISREG(mode)) return {};
  if (S_ISDIR(mode)) return "it is a folder";
  if (S_ISFIFO(mode)) return "it is a FIFO, not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a file";
  if (S_ISSOCK(mode)) return "it is a socket, not a file";
  return "it is not a file";
}

[[noreturn]] void Refused(const std::string& path, const std::string& reason) {
  throw PlatformError("cannot write " + path + ": " + reason);
}

}  // namespace

OutputFile::OutputFile(const std::string& path) : path_(path) {
  if (path.empty()) Refused(path, std::strerror(ENOENT));
  struct stat before {};
  const bool existed = ::stat(path.c_str(), &before) == 0;
  if (existed) {
    if (const std::string what = NotAFile(before.st_mode); !what.empty()) Refused(path, what);
  }
  // O_NONBLOCK: should a FIFO or a device have taken the name meanwhile, opening it returns
  // at once and the check below refuses it.
  const int flags = O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
  if (!existed) {
    fd_ = ::open(path.c_str(), flags | O_CREAT | O_EXCL, 0644);
    created_ = fd_ >= 0;
  }
  if (fd_ < 0 && (existed || errno == EEXIST)) fd_ = ::open(path.c_str(), flags);
  if (fd_ < 0) {
    const int error = errno;
    Refused(path, error == ENXIO ? "it is a FIFO, not a file" : std::strerror(error));
  }
  struct stat info {};
  std::string what;
  if (::fstat(fd_, &info) != 0) {
    what = std::strerror(errno);
  } else {
    what = NotAFile(info.st_mode);
  }
  if (what.empty()) {
    const int status = ::fcntl(fd_, F_GETFL);
    if (status < 0 || ::fcntl(fd_, F_SETFL, status & ~O_NONBLOCK) != 0) {
      what = std::strerror(errno);
    }
  }
  if (!what.empty()) {
    Close();
    Refused(path, what);
  }
}

OutputFile::~OutputFile() { Close(); }

int OutputFile::Close() {
  if (fd_ < 0) return 0;
  if (created_ && !keep_) {
    // Only the file this made goes, not one that took its name since.
    struct stat opened {};
    struct stat named {};
    if (::fstat(fd_, &opened) == 0 && ::lstat(path_.c_str(), &named) == 0 &&
        opened.st_dev == named.st_dev && opened.st_ino == named.st_ino) {
      ::unlink(path_.c_str());
    }
  }
  const int result = ::close(fd_) == 0 ? 0 : errno;
  fd_ = -1;
  return result;
}

}  // namespace console
