// SPDX-License-Identifier: MIT
#include "hosts/posix/run_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

#include "console/fatal_error.h"
#include "hosts/posix/private_folder.h"
#include "hosts/posix/whole_file.h"

namespace console {
namespace {

constexpr char kPrefix[] = "run-";
constexpr int kMostTries = 100;

[[noreturn]] void Cannot(const char* what, const std::string& name, const std::string& reason) {
  throw PlatformError(std::string("cannot ") + what + " " + name + ": " + reason);
}

// A file name of the folder itself: no path, no "." or "..".
void RequirePlainName(const char* what, const std::string& name) {
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
    Cannot(what, name, "not a plain file name");
  }
}

// Empty text is refused, so names like "run--0" or "run-12-" count as no run folder.
bool AllDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The process id in a run folder's name "run-<pid>-<n>", or 0 when the name is none.
pid_t OwnerOf(std::string_view name) {
  if (!name.starts_with(kPrefix)) return 0;
  // sizeof counts the terminating zero too, so 5 - 1 = 4 characters go: "run-4711-0" becomes
  // "4711-0", the dash is at 4 and the owner is 4711.
  name.remove_prefix(sizeof kPrefix - 1);
  const std::size_t dash = name.find('-');
  if (dash > 9) return 0;  // no dash (npos), or more digits than the 9 that fit a pid
  if (!AllDigits(name.substr(0, dash)) || !AllDigits(name.substr(dash + 1))) return 0;
  return static_cast<pid_t>(std::stol(std::string(name.substr(0, dash))));
}

}  // namespace

RunFolder::RunFolder(std::string parent) : parent_(std::move(parent)) {}

// A negative descriptor means that no folder was made, so there is nothing to remove. Errors of
// the removal are dropped because a destructor must not throw.
RunFolder::~RunFolder() {
  if (fd_ < 0) return;
  close(fd_);
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

int RunFolder::Open(const char* what, const std::string& name, bool make) {
  // Once made, the folder serves each later call. Read and Delete pass `make` as false and get -1
  // before the first Write.
  if (fd_ >= 0 || !make) return fd_;
  std::string error;
  const int parent = OpenPrivateFolder(parent_, true, error);
  if (parent < 0) Cannot(what, name, error);
  RemoveLeftovers(parent);
  std::string folder;
  int made = -1;
  // A folder with this process id may be left from an earlier process that had the same id;
  // RemoveLeftovers keeps it, so the next number is tried. An error other than EEXIST ends the
  // tries at once.
  for (int n = 0; n < kMostTries && made != 0; ++n) {
    folder = kPrefix + std::to_string(getpid()) + "-" + std::to_string(n);
    made = mkdirat(parent, folder.c_str(), 0700);
    if (made != 0 && errno != EEXIST) break;
  }
  if (made != 0) {
    // Saved first, because close may change errno.
    const int error_number = errno;
    close(parent);
    Cannot(what, name, "cannot create a folder in " + parent_ + ": " + std::strerror(error_number));
  }
  fd_ = openat(parent, folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  const int error_number = errno;
  close(parent);
  if (fd_ < 0) {
    Cannot(what, name,
           "cannot open folder " + parent_ + "/" + folder + ": " + std::strerror(error_number));
  }
  // Set only after the open succeeded, so Path() stays empty when Open throws.
  path_ = parent_ + "/" + folder;
  fchmod(fd_, 0700);  // the umask may have narrowed it; it is ours alone either way
  return fd_;
}

void RunFolder::RemoveLeftovers(int parent_fd) const {
  // closedir also closes the descriptor it lists, so it gets a duplicate: Open still needs
  // `parent_fd` to make the new folder.
  const int listing = dup(parent_fd);
  if (listing < 0) return;
  DIR* entries = fdopendir(listing);
  if (entries == nullptr) {
    close(listing);
    return;
  }
  // Names are gathered first and removed after the listing is closed, so the directory does not
  // change while readdir walks it.
  std::vector<std::string> gone;
  while (const dirent* entry = readdir(entries)) {
    const pid_t owner = OwnerOf(entry->d_name);
    // Zero must not reach kill, which would take it as the caller's whole process group.
    if (owner == 0 || owner == getpid()) continue;
    // Only a game that no longer runs leaves its folder behind.
    if (kill(owner, 0) != 0 && errno == ESRCH) gone.emplace_back(entry->d_name);
  }
  closedir(entries);
  for (const std::string& name : gone) {
    std::error_code ignored;
    std::filesystem::remove_all(parent_ + "/" + name, ignored);
  }
}

void RunFolder::Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  RequirePlainName("write", name);
  WriteFileReplacingAt(Open("write", name, true), name, name, bytes);
}

std::vector<std::uint8_t> RunFolder::Read(const std::string& name, std::size_t limit) {
  RequirePlainName("read", name);
  const int folder = Open("read", name, false);
  // Without a folder nothing was written yet, so the caller hears the same reason as for a missing
  // file.
  if (folder < 0) Cannot("read", name, std::strerror(ENOENT));
  return ReadPlainFileAt(folder, name, name, limit);
}

void RunFolder::Delete(const std::string& name) {
  RequirePlainName("delete", name);
  const int folder = Open("delete", name, false);
  // As in Read, no folder is made just to find the file missing.
  if (folder < 0) Cannot("delete", name, std::strerror(ENOENT));
  DeleteFileAt(folder, name, name);
}

}  // namespace console
