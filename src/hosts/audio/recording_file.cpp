// SPDX-License-Identifier: MIT
#include "hosts/audio/recording_file.h"

#include <unistd.h>

#include <cerrno>

#include "hosts/posix/output_file.h"

namespace console::audio {
namespace {

// Writes a recording to disk through the descriptor of an OutputFile, turning system call results
// into 0 or an errno.
class DiskRecordingFile final : public RecordingFile {
 public:
  explicit DiskRecordingFile(const std::string& path) : file_(path) {}

  int WriteAt(const void* data, std::size_t size, std::int64_t offset) override {
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (size > 0) {
      // pwrite may take only part of the data: of 1000 bytes with 600 written, the next round
      // writes 400 at `offset` + 600.
      const ssize_t done = ::pwrite(file_.Descriptor(), bytes, size, static_cast<off_t>(offset));
      if (done < 0 && errno == EINTR) continue;
      // A write that makes no progress sets no errno; counting it as a full disk keeps the loop
      // from spinning.
      if (done <= 0) return done < 0 ? errno : ENOSPC;
      bytes += done;
      size -= static_cast<std::size_t>(done);
      offset += done;
    }
    return 0;
  }

  int Resize(std::int64_t size) override {
    return ::ftruncate(file_.Descriptor(), static_cast<off_t>(size)) == 0 ? 0 : errno;
  }

  int Close(bool keep) override {
    // Keep has to come before Close, which settles the file's fate.
    if (keep) file_.Keep();
    return file_.Close();
  }

 private:
  OutputFile file_;
};

}  // namespace

std::unique_ptr<RecordingFile> OpenRecordingFile(const std::string& path) {
  return std::make_unique<DiskRecordingFile>(path);
}

}  // namespace console::audio
