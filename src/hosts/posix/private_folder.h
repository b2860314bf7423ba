// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace console {

// Opens the folder at `path` as one private to this user: a real directory, not reached
// through a symbolic link, owned by the effective user, with mode 0700. With `create` a
// missing folder is made so (the umask cannot narrow it). Returns the open descriptor
// (O_CLOEXEC), which the caller closes, or -1 with the reason in `error`; `error` stays empty
// when the folder does not exist and `create` is false.
int OpenPrivateFolder(const std::string& path, bool create, std::string& error);

}  // namespace console
