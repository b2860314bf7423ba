/*
 * Replaces, reads and deletes whole files, reporting a refusal as a PlatformError that names the
 * path and the reason. New content is completed under a temporary name before it takes the final
 * one, so a write that fails leaves the old file untouched.
 */
#include "hosts/common/whole_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "console/fatal_error.h"
#include "hosts/common/write_all.h"

namespace console {
namespace {

[[noreturn]] void CannotWrite(const std::string& path, int error_number) {
  throw PlatformError("cannot write " + path + ": " + std::strerror(error_number));
}

}  // namespace

void WriteFileReplacing(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  const std::filesystem::path name(path);
  // A bare name has no parent path, so "." stands in. The temporary file must share the target's
  // folder because rename cannot cross file systems.
  const std::filesystem::path folder =
      name.has_parent_path() ? name.parent_path() : std::filesystem::path(".");
  std::string temp = (folder / ("." + name.filename().string() + ".XXXXXX")).string();
  const int fd = mkstemp(temp.data());
  if (fd < 0) CannotWrite(path, errno);
  if (!WriteAll(fd, bytes.data(), bytes.size())) {
    // Saved first, since close and unlink may overwrite errno before the message is built.
    const int error = errno;
    close(fd);
    unlink(temp.c_str());
    CannotWrite(path, error);
  }
  // mkstemp creates the file with mode 0600, which other users could not read.
  fchmod(fd, 0644);
  close(fd);
  // rename replaces a symbolic link of that name instead of writing through it.
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    const int error = errno;
    unlink(temp.c_str());
    CannotWrite(path, error);
  }
}

std::vector<std::uint8_t> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw PlatformError("cannot read " + path + ": " + std::strerror(errno));
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void DeleteWholeFile(const std::string& path) {
  std::error_code error;
  // remove returns false without setting an error when nothing has that name, so both results are
  // tested.
  if (!std::filesystem::remove(path, error) || error) {
    throw PlatformError("cannot delete " + path + ": " +
                        (error ? error.message() : std::string("no such file")));
  }
}

}  // namespace console
