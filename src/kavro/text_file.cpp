// SPDX-License-Identifier: MIT
#include "kavro/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cwchar>
#include <cwctype>

namespace kavro {
namespace {

constexpr int kTabStop = 8;

// What stands at a name instead of a regular file, in words; empty for a regular file.
std::string NotAFile(mode_t mode) {
  if (S_ISREG(mode)) return {};
  if (S_ISFIFO(mode)) return "it is a FIFO, not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a file";
  if (S_ISSOCK(mode)) return "it is a socket, not a file";
  return "it is not a file";
}

std::string TooLarge() {
  return "it is larger than " + std::to_string(kLargestFile >> 20) + " MiB, more than kavro shows";
}

// Reads the whole file at `place`; 0 or the errno of the failure, with the reason in words.
int ReadWhole(const std::filesystem::path& place, std::string& bytes, std::string& reason) {
  const auto failed = [&](int error, std::string why) {
    reason = why.empty() ? std::strerror(error) : std::move(why);
    return error;
  };
  // O_NONBLOCK: a FIFO opens at once instead of waiting for a writer; it is refused below.
  const int fd = open(place.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return failed(errno, "");
  struct stat info {};
  int error = 0;
  std::string why;
  if (fstat(fd, &info) != 0) {
    error = errno;
  } else if (S_ISDIR(info.st_mode)) {
    error = EISDIR;
  } else if (why = NotAFile(info.st_mode); !why.empty()) {
    error = ENODEV;
  } else if (info.st_size > static_cast<off_t>(kLargestFile)) {
    error = EFBIG;
    why = TooLarge();
  }
  if (error == 0) {
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) error = errno;
  }
  // One byte more than the largest file shows a file that grew meanwhile.
  char buffer[65536];
  while (error == 0) {
    const std::size_t room = kLargestFile + 1 - bytes.size();
    const ssize_t n = read(fd, buffer, std::min(sizeof buffer, room));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = errno;
    if (n <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
    if (bytes.size() > kLargestFile) {
      error = EFBIG;
      why = TooLarge();
    }
  }
  close(fd);
  if (error != 0) {
    bytes.clear();
    return failed(error, why);
  }
  return 0;
}

}  // namespace

std::vector<std::filesystem::path> HelpFolders(const std::filesystem::path& program_folder,
                                               const std::filesystem::path& installed_relative) {
  if (program_folder.empty()) return {};
  std::vector<std::filesystem::path> folders{program_folder};
  if (!installed_relative.empty()) {
    folders.push_back((program_folder / installed_relative).lexically_normal());
  }
  return folders;
}

std::vector<std::filesystem::path> PlacesToLook(
    const std::string& name, const std::vector<std::filesystem::path>& help_folders) {
  const std::filesystem::path given(name);
  if (given.has_parent_path()) return {given};
  std::vector<std::filesystem::path> places;
  places.reserve(help_folders.size() + 1);
  for (const auto& folder : help_folders) places.push_back(folder / given);
  places.push_back(given);
  return places;
}

TextFile ReadFirstFound(const std::vector<std::filesystem::path>& places) {
  TextFile file;
  for (const auto& place : places) {
    std::string bytes;
    std::string reason;
    const int error = ReadWhole(place, bytes, reason);
    if (error == 0) return {std::move(bytes), place, 0, {}};
    if (file.error == 0) {
      file.error = error;
      file.reason = reason;
    }
    // Only a file that is not there sends the search on; one that is there but cannot be
    // read is the answer.
    if (error != ENOENT && error != ENOTDIR) return {{}, place, error, reason};
  }
  return file;
}

std::vector<std::wstring> DisplayLines(const std::string& bytes) {
  std::vector<std::wstring> lines;
  std::wstring line;
  int width = 0;  // columns of `line` so far, so a tab costs no more than any character
  const auto add = [&](wchar_t c) {
    line += c;
    width += std::max(0, wcwidth(c));
  };
  std::mbstate_t state{};
  std::size_t i = 0;
  while (i < bytes.size()) {
    if (bytes[i] == '\n') {
      if (!line.empty() && line.back() == L'\r') line.pop_back();
      lines.push_back(std::move(line));
      line.clear();
      width = 0;
      ++i;
      continue;
    }
    wchar_t c = 0;
    const std::size_t used = std::mbrtowc(&c, bytes.data() + i, bytes.size() - i, &state);
    if (used == static_cast<std::size_t>(-1) || used == static_cast<std::size_t>(-2) || used == 0) {
      state = std::mbstate_t{};
      add(L'?');
      ++i;
      continue;
    }
    i += used;
    if (c == L'\t') {
      const int spaces = kTabStop - width % kTabStop;
      line.append(static_cast<std::size_t>(spaces), L' ');
      width += spaces;
    } else if (c == L'\r') {
      line += c;  // kept until the line end shows whether it belongs to CR LF, else a '?'
      ++width;
    } else if (std::iswcntrl(static_cast<wint_t>(c)) || wcwidth(c) < 0) {
      add(L'?');  // a control character, or one the terminal could not show
    } else {
      add(c);
    }
  }
  if (!line.empty()) lines.push_back(std::move(line));
  for (auto& shown : lines) {
    for (auto& c : shown) {
      if (c == L'\r') c = L'?';  // a CR that was not part of a line end
    }
  }
  return lines;
}

int LineWidth(const std::wstring& line) {
  int width = 0;
  for (const wchar_t c : line) width += std::max(0, wcwidth(c));
  return width;
}

}  // namespace kavro
