// SPDX-License-Identifier: MIT
#include "hosts/posix/private_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace console {
namespace {

// Opens a folder only if it is a real directory of the effective user with mode 0700. The name is
// examined first and then compared with what was opened; the caller must close the descriptor it
// gets. On failure the result is -1 with the reason in `error`, which stays empty when the folder
// is merely missing and `create` is false.
int Fail(std::string& error, const std::string& what) {
  error = what;
  return -1;
}

int Fail(std::string& error, const std::string& what, int error_number) {
  return Fail(error, what + ": " + std::strerror(error_number));
}

}  // namespace

int OpenPrivateFolder(const std::string& path, bool create, std::string& error) {
  error.clear();
  bool created = false;
  if (create) {
    if (mkdir(path.c_str(), 0700) == 0) {
      // Only a folder made by this call may have its mode changed below; one that existed must
      // already be 0700.
      created = true;
    } else if (errno != EEXIST) {
      return Fail(error, "cannot create folder " + path, errno);
    }
  }

  struct stat seen {};
  if (lstat(path.c_str(), &seen) != 0) {
    if (errno != ENOENT || create) return Fail(error, "cannot examine folder " + path, errno);
    return -1;
  }
  if (S_ISLNK(seen.st_mode)) {
    return Fail(error, "folder " + path + " is a symbolic link; not using it");
  }
  if (!S_ISDIR(seen.st_mode)) return Fail(error, path + " is not a folder; not using it");
  if (seen.st_uid != geteuid()) {
    return Fail(error, "folder " + path + " belongs to another user; not using it");
  }

  const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return Fail(error, "cannot open folder " + path, errno);
  // The folder we opened must be the one we examined.
  struct stat opened {};
  if (fstat(fd, &opened) != 0 || opened.st_dev != seen.st_dev || opened.st_ino != seen.st_ino) {
    close(fd);
    return Fail(error, "folder " + path + " changed while it was opened; not using it");
  }
  // The umask may have narrowed a folder we just made; widen it to 0700, never beyond.
  if (created && (opened.st_mode & 07777) != 0700 && fchmod(fd, 0700) == 0) {
    // Keeps the copy in step with fchmod for the test below; a umask of 0100 would have left 0600.
    opened.st_mode = (opened.st_mode & ~07777u) | 0700;
  }
  // The mask takes in the set-id and sticky bits, so 01700 is refused just as 0750 is.
  if ((opened.st_mode & 07777) != 0700) {
    close(fd);
    return Fail(error, "folder " + path + " is not private (mode 0700); not using it");
  }
  return fd;
}

}  // namespace console
