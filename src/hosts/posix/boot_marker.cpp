// SPDX-License-Identifier: MIT
#include "hosts/posix/boot_marker.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <utility>

#include "hosts/posix/descriptor.h"
#include "hosts/posix/private_folder.h"
#include "hosts/posix/write_all.h"

namespace console {

namespace {

// Keeps one byte in a small file, tied to the current boot. The constructor settles the folder and
// whether a boot id must lead the file, and Read and Write both follow that choice, so they agree
// on the layout. Each clears `error_` first, then opens the folder and reaches the file relative
// to that descriptor, so a folder swapped in at the path later does not redirect them. Failures
// put their reason in `error_` through Fail.
constexpr const char* kFileName = "intro-shown";

// The limit is tested before each read, so the result can pass it by up to one buffer: with 256,
// full reads of 128 bytes stop at 384.
std::optional<std::string> ReadAll(int fd, std::size_t limit) {
  std::string data;
  char buffer[128];
  while (data.size() <= limit) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (n == 0) break;
    data.append(buffer, static_cast<std::size_t>(n));
  }
  return data;
}

}  // namespace

BootMarker::BootMarker(std::optional<std::string> xdg_runtime_dir, std::string tmp_root,
                       std::string boot_id_file)
    : boot_id_file_(std::move(boot_id_file)) {
  // A runtime folder only counts when it is an absolute path.
  with_boot_id_ = !xdg_runtime_dir || xdg_runtime_dir->empty() || (*xdg_runtime_dir)[0] != '/';
  if (with_boot_id_) {
    folder_ = std::move(tmp_root) + "/tarvo-" + std::to_string(geteuid());
  } else {
    folder_ = *xdg_runtime_dir + "/tarvo";
  }
}

bool BootMarker::Fail(const std::string& what, int error_number) {
  return Fail(what + ": " + std::strerror(error_number));
}

// Returns false so that Write can fail and give its reason in one statement.
bool BootMarker::Fail(const std::string& what) {
  error_ = "intro marker: " + what;
  return false;
}

int BootMarker::OpenFolder(bool create) {
  std::string error;
  const int fd = OpenPrivateFolder(folder_, create, error);
  // An empty `error` with -1 means that the folder does not exist yet, which leaves LastError()
  // empty.
  if (fd < 0 && !error.empty()) Fail(error);
  return fd;
}

std::optional<std::string> BootMarker::BootId() {
  std::ifstream in(boot_id_file_);
  std::string id;
  // An empty id is refused too: it would make the same header on every boot, and an old marker
  // would match.
  if (!in || !std::getline(in, id) || id.empty()) {
    Fail("cannot read the boot id from " + boot_id_file_);
    return std::nullopt;
  }
  return id;
}

std::optional<int> BootMarker::Read() {
  error_.clear();
  std::optional<std::string> boot_id;
  if (with_boot_id_) {
    boot_id = BootId();
    if (!boot_id) return std::nullopt;
  }

  const Descriptor folder(OpenFolder(false));
  if (folder.get() < 0) return std::nullopt;  // no folder yet is no marker, and no error

  // O_NONBLOCK keeps the open from waiting on a FIFO of this name; the S_ISREG check then refuses
  // it.
  const Descriptor file(
      openat(folder.get(), kFileName, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
  if (file.get() < 0) {
    if (errno != ENOENT) Fail("cannot open " + folder_ + "/" + kFileName, errno);
    return std::nullopt;
  }
  struct stat st {};
  if (fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
    Fail(folder_ + "/" + kFileName + " is not a plain file; not using it");
    return std::nullopt;
  }
  const std::optional<std::string> data = ReadAll(file.get(), 256);
  if (!data) {
    Fail("cannot read " + folder_ + "/" + kFileName, errno);
    return std::nullopt;
  }

  std::string byte = *data;
  if (boot_id) {
    const std::string header = *boot_id + "\n";
    // Written before the machine last started: no marker.
    if (data->compare(0, header.size(), header) != 0) return std::nullopt;
    // The match above proves that `data` is at least as long as the header, so substr cannot
    // throw. With the id "abc" and the value 7 the file has 5 bytes, and one is left here.
    byte = data->substr(header.size());
  }
  if (byte.size() != 1) {
    Fail(folder_ + "/" + kFileName + " does not hold one byte; ignoring it");
    return std::nullopt;
  }
  // Without the cast a stored 200 would come back as -56 where char is signed.
  return static_cast<unsigned char>(byte[0]);
}

bool BootMarker::Write(int value) {
  error_.clear();
  if (value < 0 || value > 255) return Fail("value " + std::to_string(value) + " is not a byte");

  std::string data;
  if (with_boot_id_) {
    const std::optional<std::string> boot_id = BootId();
    if (!boot_id) return false;
    data = *boot_id + "\n";
  }
  data += static_cast<char>(value);

  const Descriptor folder(OpenFolder(true));
  if (folder.get() < 0) return false;

  // Never replace something that is not a plain file (a symbolic link planted in its place).
  struct stat st {};
  if (fstatat(folder.get(), kFileName, &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode)) {
    return Fail(folder_ + "/" + kFileName + " is not a plain file; not replacing it");
  }

  // Write a new file beside it and rename it into place, so a reader sees the old or the new.
  const std::string temp = std::string(kFileName) + "." + std::to_string(getpid()) + ".tmp";
  // O_EXCL makes the open fail if the name is taken, so the bytes never go into a file that was
  // already there.
  const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  int fd = openat(folder.get(), temp.c_str(), flags, 0600);
  if (fd < 0 && errno == EEXIST) {
    // Left behind by an earlier run of the same process id.
    unlinkat(folder.get(), temp.c_str(), 0);
    fd = openat(folder.get(), temp.c_str(), flags, 0600);
  }
  if (fd < 0) return Fail("cannot create a file in " + folder_, errno);

  bool written = WriteAll(fd, data.data(), data.size());
  // Saved at once, since the close below may overwrite errno.
  int error_number = errno;
  // close comes first in the condition so that it runs even after a failed write; its own error
  // counts only if the write had succeeded.
  if (close(fd) != 0 && written) {
    written = false;
    error_number = errno;
  }
  if (!written) {
    unlinkat(folder.get(), temp.c_str(), 0);
    return Fail("cannot write in " + folder_, error_number);
  }
  if (renameat(folder.get(), temp.c_str(), folder.get(), kFileName) != 0) {
    error_number = errno;
    unlinkat(folder.get(), temp.c_str(), 0);
    return Fail("cannot store " + folder_ + "/" + kFileName, error_number);
  }
  return true;
}

}  // namespace console
