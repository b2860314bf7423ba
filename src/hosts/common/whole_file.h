#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace console {

// Whole files on disk, as the real hosts keep the screen file. Each throws PlatformError with
// the reason in words when the system refuses.

// Makes `bytes` the whole content of `path` in one step: they go into a fresh file beside it
// (mode 0644), which is then renamed over the name, so a reader sees the old file or the new
// one and a symbolic link of that name is replaced, never written through. Throws
// "cannot write <path>: <reason>"; no fresh file is left behind.
void WriteFileReplacing(const std::string& path, const std::vector<std::uint8_t>& bytes);

// The whole content of `path`. Throws "cannot read <path>: <reason>".
std::vector<std::uint8_t> ReadWholeFile(const std::string& path);

// Deletes `path` (a symbolic link itself, not what it names). Throws
// "cannot delete <path>: <reason>", "no such file" among them.
void DeleteWholeFile(const std::string& path);

}  // namespace console
