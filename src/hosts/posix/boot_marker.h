// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

namespace console {

// The once-per-boot marker byte: a value that outlives the program and is gone after the
// machine restarts, so the intro shows once per boot.
//
// Where the session has a runtime folder (a tmpfs emptied at boot), the marker is the file
// <runtime>/tarvo/intro-shown holding the one byte. Elsewhere it is <tmp_root>/tarvo-<uid>/
// intro-shown holding the machine's boot id, a line end and the byte; a file written under
// another boot id counts as no marker. The folder must be a real directory of ours with mode
// 0700 (it is created so), and the file is never reached through a symbolic link; anything
// else is refused with a reason in LastError(), never a crash.
class BootMarker {
 public:
  // `xdg_runtime_dir`: the value of XDG_RUNTIME_DIR, if set (an empty or relative value counts
  // as not set). `tmp_root`: where the per-user folder goes without it. `boot_id_file`: where
  // the machine's boot id is read.
  explicit BootMarker(std::optional<std::string> xdg_runtime_dir, std::string tmp_root = "/tmp",
                      std::string boot_id_file = "/proc/sys/kernel/random/boot_id");

  // The stored byte (0-255), or nullopt when none is stored since the machine started. A
  // marker that cannot be read safely also gives nullopt, with the reason in LastError().
  std::optional<int> Read();

  // Stores `value` (0-255), replacing the file in one step. False, with the reason in
  // LastError(), when it cannot be stored.
  bool Write(int value);

  // Why the last Read or Write failed; empty after one that succeeded.
  const std::string& LastError() const { return error_; }

  // The folder that holds the marker file.
  const std::string& Folder() const { return folder_; }

 private:
  // Creates the folder when missing and checks it; the open folder's descriptor, or -1.
  int OpenFolder(bool create);
  // The current boot id, when the marker needs one and it can be read.
  std::optional<std::string> BootId();
  bool Fail(const std::string& what, int error_number);
  bool Fail(const std::string& what);

  std::string folder_;
  bool with_boot_id_;
  std::string boot_id_file_;
  std::string error_;
};

}  // namespace console
