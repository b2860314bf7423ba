// SPDX-License-Identifier: MIT
#include "hosts/terminal/input_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <variant>
#include <vector>

namespace console {
namespace {

using std::chrono::milliseconds;

// A pipe stands for the terminal: what is written to it has arrived.
class Pipe {
 public:
  Pipe() { EXPECT_EQ(pipe(fds_), 0); }
  ~Pipe() {
    CloseWriting();
    close(fds_[0]);
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  int Reading() const { return fds_[0]; }
  void Write(const std::string& bytes) {
    ASSERT_EQ(write(fds_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void CloseWriting() {
    if (fds_[1] >= 0) close(fds_[1]);
    fds_[1] = -1;
  }

 private:
  int fds_[2] = {-1, -1};
};

std::vector<InputEvent> Decided(InputDecoder& decoder, Nanos now) {
  std::vector<InputEvent> events;
  decoder.Take(now, events);
  return events;
}

// Each read is stamped with the moment it was made: Esc read at once and y read later stay
// Esc and y, however late they are decided.
TEST(InputReader, EachReadIsStampedWithItsMoment) {
  Pipe terminal;
  InputDecoder decoder;
  EXPECT_EQ(ReadArrived(terminal.Reading(), decoder, milliseconds(0)), ReadResult::kNothing);
  terminal.Write("\x1b");
  EXPECT_EQ(ReadArrived(terminal.Reading(), decoder, milliseconds(10)), ReadResult::kRead);
  terminal.Write("y");
  EXPECT_EQ(ReadArrived(terminal.Reading(), decoder, milliseconds(110)), ReadResult::kRead);
  EXPECT_EQ(Decided(decoder, milliseconds(2000)),
            (std::vector<InputEvent>{CharKey(27), CharKey('y')}));
}

// One read takes at most kReadSize bytes, and the host takes no more bytes once it holds
// kKeysHeld keys: a flood stays in the terminal.
TEST(InputReader, AFloodWaitsUnreadBeyondWhatTheHostHolds) {
  Pipe terminal;
  InputDecoder decoder;
  terminal.Write(std::string(3 * kReadSize, '7'));
  ASSERT_EQ(ReadArrived(terminal.Reading(), decoder, milliseconds(0)), ReadResult::kRead);
  EXPECT_EQ(decoder.Waiting(), kReadSize);
  EXPECT_TRUE(RoomForInput(kKeysHeld - 1, decoder));
  EXPECT_FALSE(RoomForInput(kKeysHeld, decoder));
  EXPECT_EQ(Decided(decoder, milliseconds(0)).size(), kReadSize);
  EXPECT_TRUE(RoomForInput(0, decoder));
}

TEST(InputReader, AClosedTerminalIsGone) {
  Pipe terminal;
  InputDecoder decoder;
  terminal.Write("1");
  terminal.CloseWriting();
  EXPECT_EQ(ReadArrived(terminal.Reading(), decoder, milliseconds(0)), ReadResult::kRead);
  EXPECT_EQ(ReadArrived(terminal.Reading(), decoder, milliseconds(1)), ReadResult::kGone);
  EXPECT_EQ(Decided(decoder, milliseconds(1)), std::vector<InputEvent>{CharKey('1')});
}

}  // namespace
}  // namespace console
