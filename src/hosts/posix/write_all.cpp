// SPDX-License-Identifier: MIT
#include "hosts/posix/write_all.h"

#include <unistd.h>

#include <cerrno>

namespace console {

// Hands the data to write piece by piece, moving on by what each call took, until nothing is left;
// size 0 succeeds without a call.
bool WriteAll(int fd, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  while (size > 0) {
    const ssize_t n = write(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace console
