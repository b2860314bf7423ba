// SPDX-License-Identifier: MIT
#include "hosts/terminal/input_reader.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace console {
namespace {

// Undecided bytes beyond a string reply's longest are a flood, not a sequence in the making.
constexpr std::size_t kUndecidedHeld = 8192;

}  // namespace

// The two limits bound different things: keys already decided, and bytes the decoder cannot yet
// decide. The check comes before a read, so 8191 waiting bytes still admit a full read of 256.
bool RoomForInput(std::size_t keys_held, const InputDecoder& decoder) {
  return keys_held < kKeysHeld && decoder.Waiting() < kUndecidedHeld;
}

ReadResult ReadArrived(int fd, InputDecoder& decoder, Nanos now) {
  pollfd input = {fd, POLLIN, 0};
  // A zero timeout makes this return at once; a failed poll counts as nothing arrived.
  if (poll(&input, 1, 0) <= 0) return ReadResult::kNothing;
  // Input is tested before hang-up, so bytes left by a closed line are read before kGone is
  // reported.
  if ((input.revents & POLLIN) == 0) {
    return (input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 ? ReadResult::kGone
                                                                 : ReadResult::kNothing;
  }
  char bytes[kReadSize];
  const ssize_t got = read(fd, bytes, sizeof bytes);
  if (got == 0) return ReadResult::kGone;
  if (got < 0) {
    return errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK ? ReadResult::kNothing
                                                                     : ReadResult::kGone;
  }
  decoder.Feed(std::string_view(bytes, static_cast<std::size_t>(got)), now);
  return ReadResult::kRead;
}

}  // namespace console
