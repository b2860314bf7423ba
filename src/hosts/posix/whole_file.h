// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace console {

// Whole files on disk, as the hosts keep the screen file. Each throws PlatformError with the
// reason in words when the system refuses.

// Makes `bytes` the whole content of `path` in one step: they go into a fresh file beside it
// (mode 0644), which is then renamed over the name, so a reader sees the old file or the new
// one and a symbolic link of that name is replaced, never written through. Throws
// "cannot write <path>: <reason>"; no fresh file is left behind.
void WriteFileReplacing(const std::string& path, const std::vector<std::uint8_t>& bytes);

// The first `limit` bytes of the plain file at `path` (all of it when it is shorter). Never
// waits and never reads further: a folder, a FIFO, a device or a symbolic link in its place
// is refused without being read. Throws "cannot read <path>: <reason>".
std::vector<std::uint8_t> ReadWholeFile(const std::string& path, std::size_t limit);

// Deletes `path` (a symbolic link itself, not what it names). Throws
// "cannot delete <path>: <reason>", "no such file" among them.
void DeleteWholeFile(const std::string& path);

// The same three inside the open folder `folder` (a descriptor), for a file `name` of it;
// `shown` is how the messages name the file.
void WriteFileReplacingAt(int folder, const std::string& name, const std::string& shown,
                          const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> ReadPlainFileAt(int folder, const std::string& name,
                                          const std::string& shown, std::size_t limit);
void DeleteFileAt(int folder, const std::string& name, const std::string& shown);

}  // namespace console
