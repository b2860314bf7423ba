#include "console/screen_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "console/fatal_error.h"

namespace console {

std::vector<std::uint8_t> EncodeScreenFile(const std::array<std::uint8_t, kImageBytes>& image) {
  constexpr std::array<std::uint8_t, kScreenFileHeader> kHeader = {0xFD, 0x00, 0xB8, 0x00,
                                                                   0x00, 0xA0, 0x0F};
  std::vector<std::uint8_t> bytes(kScreenFileHeader + kImageBytes);
  std::copy(kHeader.begin(), kHeader.end(), bytes.begin());
  std::copy(image.begin(), image.end(), bytes.begin() + kScreenFileHeader);
  return bytes;
}

void DecodeScreenFile(const std::vector<std::uint8_t>& bytes, const std::string& name,
                      std::array<std::uint8_t, kImageBytes>& image) {
  if (bytes.size() < kScreenFileHeader || bytes[0] != 0xFD) {
    Refuse("LoadTextScreen", name + " is not a screen file");
  }
  const std::size_t length = bytes[5] | (static_cast<std::size_t>(bytes[6]) << 8);
  // A length beyond the screen, or beyond the file, loads only what both hold.
  std::size_t count = std::min<std::size_t>(length, kImageBytes);
  count = std::min(count, bytes.size() - kScreenFileHeader);
  std::copy_n(bytes.begin() + kScreenFileHeader, count, image.begin());
}

void WriteFileReplacing(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  const std::filesystem::path folder =
      path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  std::string temp = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
  const int fd = mkstemp(temp.data());
  if (fd < 0) {
    Refuse("SaveTextScreen", "cannot write " + path.string() + ": " + std::strerror(errno));
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int error = errno;
      close(fd);
      unlink(temp.c_str());
      Refuse("SaveTextScreen", "cannot write " + path.string() + ": " + std::strerror(error));
    }
    done += static_cast<std::size_t>(n);
  }
  fchmod(fd, 0644);
  close(fd);
  // rename replaces a symbolic link of that name instead of writing through it.
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    const int error = errno;
    unlink(temp.c_str());
    Refuse("SaveTextScreen", "cannot write " + path.string() + ": " + std::strerror(error));
  }
}

std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Refuse("LoadTextScreen", "cannot read " + path.string() + ": " + std::strerror(errno));
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace console
