// SPDX-License-Identifier: MIT
#include "hosts/posix/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "console/fatal_error.h"
#include "hosts/posix/descriptor.h"
#include "hosts/posix/write_all.h"

namespace console {
namespace {

// Writes, reads and deletes whole files, by path or by name inside an open folder, and turns a
// refusal by the system into a thrown PlatformError. Both writers fill a temporary file in the
// target's own folder through WriteAll and rename it over the target last. Reading by path is
// reading by name relative to the current folder, so both ways share the checks in
// ReadPlainFileAt.
[[noreturn]] void Cannot(const char* what, const std::string& name, const std::string& reason) {
  throw PlatformError(std::string("cannot ") + what + " " + name + ": " + reason);
}

[[noreturn]] void Cannot(const char* what, const std::string& name, int error_number) {
  Cannot(what, name, std::strerror(error_number));
}

}  // namespace

void WriteFileReplacing(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  const std::filesystem::path name(path);
  const std::filesystem::path folder =
      name.has_parent_path() ? name.parent_path() : std::filesystem::path(".");
  // The temporary file must lie in the target's folder because rename cannot cross file systems.
  // For saves/a.dat the template is saves/.a.dat.XXXXXX; mkstemp overwrites the X's in place, so
  // temp then holds the real name.
  std::string temp = (folder / ("." + name.filename().string() + ".XXXXXX")).string();
  const int fd = mkstemp(temp.data());
  if (fd < 0) Cannot("write", path, errno);
  if (!WriteAll(fd, bytes.data(), bytes.size())) {
    // Kept before the cleanup, since close and unlink may overwrite errno.
    const int error = errno;
    close(fd);
    unlink(temp.c_str());
    Cannot("write", path, error);
  }
  // mkstemp creates the file readable by its owner alone; fchmod sets the mode without regard to
  // the umask.
  fchmod(fd, 0644);
  close(fd);
  // rename replaces a symbolic link of that name instead of writing through it.
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    const int error = errno;
    unlink(temp.c_str());
    Cannot("write", path, error);
  }
}

std::vector<std::uint8_t> ReadWholeFile(const std::string& path, std::size_t limit) {
  return ReadPlainFileAt(AT_FDCWD, path, path, limit);
}

void DeleteWholeFile(const std::string& path) {
  std::error_code error;
  // remove returns false with no error set when nothing has that name, hence the two conditions
  // and the reason supplied by hand.
  if (!std::filesystem::remove(path, error) || error) {
    Cannot("delete", path, error ? error.message() : std::string("no such file"));
  }
}

void WriteFileReplacingAt(int folder, const std::string& name, const std::string& shown,
                          const std::vector<std::uint8_t>& bytes) {
  const std::string temp = "." + name + "." + std::to_string(getpid()) + ".new";
  const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  int fd = openat(folder, temp.c_str(), flags, 0600);
  // O_EXCL refuses a name that exists. The name holds the process number, so it is removed and
  // tried once more; a second refusal is thrown.
  if (fd < 0 && errno == EEXIST) {  // left behind by a write that failed half-way
    unlinkat(folder, temp.c_str(), 0);
    fd = openat(folder, temp.c_str(), flags, 0600);
  }
  if (fd < 0) Cannot("write", shown, errno);
  bool written = WriteAll(fd, bytes.data(), bytes.size());
  int error = errno;
  // close can report a write error that was held back. An earlier failure of WriteAll keeps its
  // own errno, which is the first cause.
  if (close(fd) != 0 && written) {
    written = false;
    error = errno;
  }
  if (written && renameat(folder, temp.c_str(), folder, name.c_str()) != 0) {
    written = false;
    error = errno;
  }
  if (!written) {
    unlinkat(folder, temp.c_str(), 0);
    Cannot("write", shown, error);
  }
}

std::vector<std::uint8_t> ReadPlainFileAt(int folder, const std::string& name,
                                          const std::string& shown, std::size_t limit) {
  // Only a plain file is opened: opening a FIFO waits for a writer, opening a device may do
  // anything the device does. What is opened is looked at again, in case it was swapped
  // meanwhile; the flags keep even that open from waiting or taking a terminal over.
  struct stat st {};
  // Without following links, a symbolic link is judged as itself and fails the plain file test.
  if (fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) Cannot("read", shown, errno);
  if (!S_ISREG(st.st_mode)) Cannot("read", shown, "not a plain file");
  const Descriptor file(
      openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.get() < 0) Cannot("read", shown, errno);
  if (fstat(file.get(), &st) != 0) Cannot("read", shown, errno);
  if (!S_ISREG(st.st_mode)) Cannot("read", shown, "not a plain file");
  std::vector<std::uint8_t> bytes(limit);
  std::size_t got = 0;
  // A read may return less than asked, so it goes on until the limit or the end of the file (n ==
  // 0).
  while (got < limit) {
    const ssize_t n = read(file.get(), bytes.data() + got, limit - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Cannot("read", shown, errno);
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  return bytes;
}

void DeleteFileAt(int folder, const std::string& name, const std::string& shown) {
  if (unlinkat(folder, name.c_str(), 0) != 0) Cannot("delete", shown, errno);
}

}  // namespace console
