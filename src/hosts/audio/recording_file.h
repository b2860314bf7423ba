// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace hosts::audio {

// Where a recording's bytes go: a file written at any place and cut short at will. On disk
// it is the file the player named; the recorder's tests keep one in memory with room for
// only so many bytes, a disk that fills up.
class RecordingFile {
 public:
  virtual ~RecordingFile() = default;
  // Writes all `size` bytes at `offset`: 0, or the errno of the failure (ENOSPC for a full
  // disk, EFBIG past the largest file allowed); how many of the bytes arrived then is
  // unknown.
  virtual int WriteAt(const void* data, std::size_t size, std::int64_t offset) = 0;
  // Makes the file `size` bytes long, cutting off what lies beyond it: 0 or the errno.
  virtual int Resize(std::int64_t size) = 0;
  // Closes the file for good: kept, or (`keep` false: nothing worth having went into it)
  // deleted when it was made for this recording. 0, or the errno of a close that failed.
  virtual int Close(bool keep) = 0;
};

// The file `path` on disk, opened as an OutputFile (a regular file, without blocking).
// Throws PlatformError "cannot write <path>: <reason>".
std::unique_ptr<RecordingFile> OpenRecordingFile(const std::string& path);

}  // namespace hosts::audio
