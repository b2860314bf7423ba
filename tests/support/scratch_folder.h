// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

namespace testing_support {

// A fresh folder of the running test's own, under the system's folder for temporary files
// and named after `prefix`; with Enter::kYes it is the current folder while it lives (Help
// writes "scr.tmp" in the current folder). At the end the old current folder comes back and
// the folder goes, whatever its permissions were left as.
class ScratchFolder {
 public:
  enum class Enter { kYes, kNo };

  explicit ScratchFolder(const std::string& prefix, Enter enter = Enter::kYes) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) {
      ADD_FAILURE() << "cannot make a scratch folder from " << pattern;
      return;
    }
    path_ = pattern;
    if (enter == Enter::kYes) {
      home_ = std::filesystem::current_path();
      std::filesystem::current_path(path_);
    }
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (home_) std::filesystem::current_path(*home_, ignored);
    if (path_.empty()) return;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::optional<std::filesystem::path> home_;  // the current folder before, when entered
  std::filesystem::path path_;
};

}  // namespace testing_support
