/*
 * Finds a text file among candidate places, reads it whole and turns its bytes into wide-character
 * lines ready for the terminal. HelpFolders feeds PlacesToLook, whose ordered list ReadFirstFound
 * tries until one place settles the outcome. DisplayLines then decodes the bytes with the current
 * locale, so the locale must be set before it runs.
 */
#include "kavro/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cwchar>
#include <cwctype>

namespace kavro {
namespace {

constexpr int kTabStop = 8;

// Reads the whole file at `place`; 0 or the errno of the failure.
int ReadWhole(const std::filesystem::path& place, std::string& bytes) {
  const int fd = open(place.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  struct stat info {};
  // A folder opens read-only without an error, so it is told apart here.
  if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    close(fd);
    return EISDIR;
  }
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Saved first, since close may overwrite errno.
      const int error = errno;
      close(fd);
      return error;
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  close(fd);
  return 0;
}

}  // namespace

std::vector<std::filesystem::path> HelpFolders(const std::filesystem::path& program_folder,
                                               const std::filesystem::path& installed_relative) {
  if (program_folder.empty()) return {};
  std::vector<std::filesystem::path> folders{program_folder};
  if (!installed_relative.empty()) {
    // Resolves ".." by text alone, without touching the disk: /opt/bin with ../share gives
    // /opt/share.
    folders.push_back((program_folder / installed_relative).lexically_normal());
  }
  return folders;
}

std::vector<std::filesystem::path> PlacesToLook(
    const std::string& name, const std::vector<std::filesystem::path>& help_folders) {
  const std::filesystem::path given(name);
  // A name with a folder in it skips the help folders; a bare one tries them before the current
  // directory.
  if (given.has_parent_path()) return {given};
  std::vector<std::filesystem::path> places;
  for (const auto& folder : help_folders) places.push_back(folder / given);
  places.push_back(given);
  return places;
}

TextFile ReadFirstFound(const std::vector<std::filesystem::path>& places) {
  TextFile file;
  for (const auto& place : places) {
    std::string bytes;
    const int error = ReadWhole(place, bytes);
    if (error == 0) return {std::move(bytes), place, 0};
    // Keeps the first failure, which is reported if no later place has the file.
    if (file.error == 0) file.error = error;
    // Only a file that is not there sends the search on; one that is there but cannot be
    // read is the answer.
    if (error != ENOENT && error != ENOTDIR) return {{}, place, error};
  }
  return file;
}

std::vector<std::wstring> DisplayLines(const std::string& bytes) {
  std::vector<std::wstring> lines;
  std::wstring line;
  std::mbstate_t state{};
  std::size_t i = 0;
  while (i < bytes.size()) {
    if (bytes[i] == '\n') {
      if (!line.empty() && line.back() == L'\r') line.pop_back();
      lines.push_back(std::move(line));
      // A moved-from string has no guaranteed content, so it is emptied before reuse.
      line.clear();
      ++i;
      continue;
    }
    wchar_t c = 0;
    const std::size_t used = std::mbrtowc(&c, bytes.data() + i, bytes.size() - i, &state);
    // Invalid, cut-short and NUL input each use up one byte, and the fresh state lets decoding
    // resume at the next.
    if (used == static_cast<std::size_t>(-1) || used == static_cast<std::size_t>(-2) || used == 0) {
      state = std::mbstate_t{};
      line += L'?';
      ++i;
      continue;
    }
    i += used;
    if (c == L'\t') {
      // At width 10 this adds 8 - 2 = 6 spaces; at width 8, a full 8.
      line.append(static_cast<std::size_t>(kTabStop - LineWidth(line) % kTabStop), L' ');
    } else if (c == L'\r') {
      line += c;  // kept until the line end shows whether it belongs to CR LF
    } else if (std::iswcntrl(static_cast<wint_t>(c))) {
      line += L'?';
    } else {
      line += c;
    }
  }
  // Text ending in LF gets no extra empty line.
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
  // wcwidth gives -1 for unprintable characters, counted here as 0.
  for (const wchar_t c : line) width += std::max(0, wcwidth(c));
  return width;
}

}  // namespace kavro
