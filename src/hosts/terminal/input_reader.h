// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>

#include "console/time_source.h"
#include "hosts/terminal/input_decoder.h"

namespace console {

// Reading the terminal's input as soon as it arrives, so that each byte carries the time it
// came (the decoder tells Esc alone from Alt with a key by those times), while a flood of
// input still cannot fill the memory: the host takes bytes only while it holds fewer than
// kKeysHeld decided keys; the rest waits unread in the terminal.
inline constexpr std::size_t kKeysHeld = 64;
// The most bytes one read takes.
inline constexpr std::size_t kReadSize = 256;

// Whether the host takes more of the terminal's input, holding `keys_held` decided keys and
// the bytes still undecided in `decoder`.
bool RoomForInput(std::size_t keys_held, const InputDecoder& decoder);

enum class ReadResult {
  kNothing,  // nothing had arrived
  kRead,     // bytes were fed to the decoder
  kGone,     // the terminal went away (end of file, hang-up or an error)
};

// One read of what has arrived on `fd`, without waiting, fed to `decoder` as arrived at `now`.
ReadResult ReadArrived(int fd, InputDecoder& decoder, Nanos now);

}  // namespace console
